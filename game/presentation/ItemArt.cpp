#include "game/presentation/ItemArt.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "game/presentation/ArtKit.h"
#include "game/presentation/ArtPalette.h"

namespace quorvex {

namespace {

using P = ArtPalette;
glm::vec4 C(unsigned rgb) {
    return ArtKit::Hex(rgb);
}

// A gold key in the xy plane (facing the camera), about 2 long, centred on the origin.
std::shared_ptr<qv::Mesh> Key() {
    qv::MeshBuilder b;
    b.Color(C(P::Gold));
    // Bow: an octagon ring of beams.
    const glm::vec3 centre(-0.55f, 0, 0);
    for (int i = 0; i < 8; ++i) {
        const float a0 = glm::radians(22.5f + 45.0f * float(i)),
                    a1 = glm::radians(22.5f + 45.0f * float(i + 1));
        ArtKit::Beam(b, centre + 0.45f * glm::vec3(std::cos(a0), std::sin(a0), 0),
                     centre + 0.45f * glm::vec3(std::cos(a1), std::sin(a1), 0), 0.2f);
    }
    b.Color(C(P::GoldLight)).Sphere(centre, 0.16f, 8, 5);
    b.Color(C(P::Gold));
    ArtKit::BoxBetween(b, {-0.12f, -0.1f, -0.1f}, {1.1f, 0.1f, 0.1f});
    b.Color(C(P::GoldDark));
    ArtKit::BoxBetween(b, {0.7f, -0.42f, -0.08f}, {0.82f, -0.1f, 0.08f});
    ArtKit::BoxBetween(b, {0.95f, -0.32f, -0.08f}, {1.1f, -0.1f, 0.08f});
    return b.Build("Item/Key");
}

// A coin standing upright, facing the camera: rim, face and a raised star.
std::shared_ptr<qv::Mesh> Coin() {
    qv::MeshBuilder b;
    const glm::mat4 face = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
    b.Transform(face);
    b.Color(C(P::GoldDark)).Cylinder({0, 0, 0}, 0.6f, 0.16f, 16);
    b.Color(C(P::Gold)).Cylinder({0, 0, 0}, 0.48f, 0.22f, 16);
    b.Transform(glm::mat4(1.0f));
    b.Color(C(P::GoldLight));
    // A five-pointed star on both faces.
    for (float z : {-0.112f, 0.112f}) {
        const float out = z < 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 5; ++i) {
            const float a = glm::radians(90.0f + 72.0f * float(i));
            const float l = a - glm::radians(36.0f), r = a + glm::radians(36.0f);
            const glm::vec3 tip(0.34f * std::cos(a), 0.34f * std::sin(a), z);
            const glm::vec3 pl(0.14f * std::cos(l), 0.14f * std::sin(l), z),
                pr(0.14f * std::cos(r), 0.14f * std::sin(r), z);
            const glm::vec3 o(0, 0, z);
            ArtKit::Face(b, o, pr, tip, pl, {0, 0, out});
        }
    }
    return b.Build("Item/Coin");
}

// Gift box body (origin: bottom centre) with ribbon bands.
std::shared_ptr<qv::Mesh> GiftBody() {
    qv::MeshBuilder b;
    b.Color(C(0xFF4D6D));
    ArtKit::BoxBetween(b, {-0.8f, 0, -0.8f}, {0.8f, 1.3f, 0.8f});
    b.Color(C(P::LaunchLight));
    ArtKit::BoxBetween(b, {-0.2f, -0.01f, -0.82f}, {0.2f, 1.31f, 0.82f});
    ArtKit::BoxBetween(b, {-0.82f, -0.01f, -0.2f}, {0.82f, 1.31f, 0.2f});
    return b.Build("Item/GiftBoxBody");
}

// Gift box lid (origin: its hinge at the back of the body's top) with a bow.
std::shared_ptr<qv::Mesh> GiftLid() {
    qv::MeshBuilder b;
    b.Color(C(0xFF6F8A));
    ArtKit::BoxBetween(b, {-0.9f, 0, -1.75f}, {0.9f, 0.4f, 0.05f});
    b.Color(C(P::LaunchLight));
    ArtKit::BoxBetween(b, {-0.2f, -0.01f, -1.77f}, {0.2f, 0.41f, 0.07f});
    ArtKit::BoxBetween(b, {-0.92f, -0.01f, -1.05f}, {0.92f, 0.41f, -0.65f});
    const glm::vec3 top(0, 0.45f, -0.85f);
    b.Color(C(0xFFE066));
    b.Transform(glm::translate(glm::mat4(1.0f), top + glm::vec3(-0.3f, 0.18f, 0)) *
                glm::rotate(glm::mat4(1.0f), glm::radians(35.0f), glm::vec3(0, 0, 1)))
        .Box({}, {0.6f, 0.3f, 0.25f});
    b.Transform(glm::translate(glm::mat4(1.0f), top + glm::vec3(0.3f, 0.18f, 0)) *
                glm::rotate(glm::mat4(1.0f), glm::radians(-35.0f), glm::vec3(0, 0, 1)))
        .Box({}, {0.6f, 0.3f, 0.25f});
    b.Transform(glm::mat4(1.0f));
    b.Color(C(P::LaunchLight)).Sphere(top + glm::vec3(0, 0.12f, 0), 0.16f, 8, 5);
    return b.Build("Item/GiftBoxLid");
}

// Chest body (origin: bottom centre): wood with gold bands and a lock plate in front (−z).
std::shared_ptr<qv::Mesh> ChestBody() {
    qv::MeshBuilder b;
    b.Color(C(0xB8743A));
    ArtKit::BoxBetween(b, {-1.0f, 0, -0.65f}, {1.0f, 1.0f, 0.65f});
    b.Color(C(0x8C5227));
    ArtKit::BoxBetween(b, {-1.02f, 0.9f, -0.67f}, {1.02f, 1.0f, 0.67f});
    b.Color(C(P::Gold));
    for (float x : {-0.75f, 0.75f})
        ArtKit::BoxBetween(b, {x - 0.1f, -0.01f, -0.68f}, {x + 0.1f, 1.0f, 0.68f});
    ArtKit::BoxBetween(b, {-0.2f, 0.55f, -0.72f}, {0.2f, 1.0f, -0.66f});
    b.Color(C(P::Ink));
    ArtKit::BoxBetween(b, {-0.05f, 0.68f, -0.74f}, {0.05f, 0.85f, -0.72f});
    return b.Build("Item/ChestBody");
}

// Chest lid (origin: hinge at the back top edge), a rounded top of three facets.
std::shared_ptr<qv::Mesh> ChestLid() {
    qv::MeshBuilder b;
    b.Color(C(0xC7834A));
    // Profile in z–y from the back (hinge, z = 0) to the front (z = −1.3).
    const glm::vec2 prof[] = {{0, 0},         {0.05f, 0.35f},  {-0.35f, 0.6f},
                              {-0.95f, 0.6f}, {-1.35f, 0.35f}, {-1.3f, 0}};
    for (int i = 0; i + 1 < 6; ++i) {
        const glm::vec2 p = prof[i], q = prof[i + 1];
        const glm::vec2 mid = (p + q) * 0.5f - glm::vec2(-0.65f, 0.15f);
        ArtKit::Face(b, {-1.02f, p.y, p.x}, {1.02f, p.y, p.x}, {1.02f, q.y, q.x}, {-1.02f, q.y, q.x},
                     {0, mid.y, mid.x});
    }
    for (float x : {-1.02f, 1.02f})
        for (int i = 1; i + 1 < 6; ++i)
            ArtKit::Tri(b, {x, prof[0].y, prof[0].x}, {x, prof[i].y, prof[i].x},
                        {x, prof[i + 1].y, prof[i + 1].x}, {x, 0, 0});
    b.Color(C(P::Gold));
    for (float x : {-0.75f, 0.75f})
        ArtKit::BoxBetween(b, {x - 0.11f, 0.58f, -1.0f}, {x + 0.11f, 0.64f, -0.3f});
    ArtKit::BoxBetween(b, {-0.2f, 0.0f, -1.37f}, {0.2f, 0.3f, -1.3f});
    return b.Build("Item/ChestLid");
}

}  // namespace

void ItemArt::Register() {
    qv::MeshLibrary::Register("Item/Key", Key());
    qv::MeshLibrary::Register("Item/Coin", Coin());
    qv::MeshLibrary::Register("Item/GiftBoxBody", GiftBody());
    qv::MeshLibrary::Register("Item/GiftBoxLid", GiftLid());
    qv::MeshLibrary::Register("Item/ChestBody", ChestBody());
    qv::MeshLibrary::Register("Item/ChestLid", ChestLid());
}

}  // namespace quorvex
