#include "game/presentation/PieceArt.h"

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

constexpr float kLift = 0.02f;  // decals above the surface they lie on

// Monkey bars 12 long on the bar line (y = 0), held by two posts behind the racers' plane.
std::shared_ptr<qv::Mesh> Ladder() {
    qv::MeshBuilder b;
    b.Color(C(P::ClimbMain));
    ArtKit::BoxBetween(b, {-0.3f, -0.15f, -1.1f}, {12.3f, 0.35f, -0.75f});
    ArtKit::BoxBetween(b, {-0.3f, -0.15f, 0.75f}, {12.3f, 0.35f, 1.1f});
    b.Color(C(P::White));
    for (int i = 0; i <= 12; ++i)
        ArtKit::Rod(b, {float(i), 0.0f, -0.8f}, {float(i), 0.0f, 0.8f}, 0.12f, 6);
    for (float x : {0.0f, 12.0f}) {
        b.Color(C(P::ClimbDark));
        ArtKit::BoxBetween(b, {x - 0.25f, -7.5f, 1.45f}, {x + 0.25f, 0.7f, 1.95f});
        ArtKit::BoxBetween(b, {x - 0.18f, 0.35f, -1.1f}, {x + 0.18f, 0.7f, 1.95f});
        b.Color(C(P::ClimbLight));
        ArtKit::BoxBetween(b, {x - 0.4f, 0.7f, 1.3f}, {x + 0.4f, 0.95f, 2.1f});
        ArtKit::BoxBetween(b, {x - 0.45f, -7.5f, 1.25f}, {x + 0.45f, -7.15f, 2.15f});
    }
    return b.Build("Piece/Ladder");
}

// A 14-high pole in blue and white bands on a round foot.
std::shared_ptr<qv::Mesh> Pole() {
    qv::MeshBuilder b;
    for (int i = 0; i < 14; ++i) {
        b.Color(C(i % 2 ? P::White : P::ClimbMain));
        b.Cylinder({0, float(i) + 0.5f, 0}, 0.22f, 1.0f, 10);
    }
    b.Color(C(P::ClimbDark)).Cylinder({0, 0.1f, 0}, 0.7f, 0.2f, 14);
    b.Color(C(P::ClimbLight)).Sphere({0, 14.1f, 0}, 0.38f, 10, 6);
    return b.Build("Piece/Pole");
}

// One rope segment (1.5 long, origin in its middle) in braided bands.
std::shared_ptr<qv::Mesh> RopeSegment() {
    qv::MeshBuilder b;
    const unsigned bands[] = {P::ClimbMain, P::ClimbLight, P::ClimbMain};
    for (int i = 0; i < 3; ++i)
        b.Color(C(bands[i])).Cylinder({0, -0.5f + 0.5f * float(i), 0}, 0.17f, 0.5f, 8);
    b.Color(C(P::ClimbDark)).Cylinder({0, -0.72f, 0}, 0.21f, 0.08f, 8);
    return b.Build("Piece/RopeSegment");
}

// The rope's anchor: a beam out of the scenery with a ring.
std::shared_ptr<qv::Mesh> RopeAnchor() {
    qv::MeshBuilder b;
    b.Color(C(P::ClimbDark));
    ArtKit::BoxBetween(b, {-0.25f, 0.1f, -0.4f}, {0.25f, 0.5f, 2.0f});
    ArtKit::BoxBetween(b, {-0.6f, -0.6f, 1.8f}, {0.6f, 1.2f, 2.1f});
    b.Color(C(P::ClimbLight)).Cylinder({0, 0.05f, 0}, 0.3f, 0.2f, 10);
    return b.Build("Piece/RopeAnchor");
}

// The swinging part of a swing: hub on the pivot, two arms and the seat 8 below.
std::shared_ptr<qv::Mesh> SwingArm() {
    qv::MeshBuilder b;
    b.Color(C(P::ClimbDark));
    b.Transform(glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0)))
        .Cylinder({0, 0, 0}, 0.45f, 2.0f, 10);
    b.Transform(glm::mat4(1.0f));
    b.Color(C(P::ClimbLight)).Sphere({0, 0, -1.0f}, 0.3f, 8, 5);
    b.Color(C(P::ClimbMain));
    // The arms spread a little toward the seat, so they read as two from the side.
    ArtKit::Beam(b, {-0.15f, 0, -0.8f}, {-0.7f, -7.5f, -0.8f}, 0.22f);
    ArtKit::Beam(b, {0.15f, 0, -0.8f}, {0.7f, -7.5f, -0.8f}, 0.22f);
    ArtKit::Beam(b, {-0.15f, 0, 0.8f}, {-0.7f, -7.5f, 0.8f}, 0.22f);
    ArtKit::Beam(b, {0.15f, 0, 0.8f}, {0.7f, -7.5f, 0.8f}, 0.22f);
    b.Color(C(P::ClimbMain));
    ArtKit::BoxBetween(b, {-1.0f, -8.0f, -1.0f}, {1.0f, -7.45f, 1.0f});
    b.Color(C(P::White));
    ArtKit::BoxBetween(b, {-1.05f, -7.45f, -1.05f}, {1.05f, -7.3f, 1.05f});
    return b.Build("Piece/SwingArm");
}

// The fixed beam the swing hangs from (behind the racers' plane; does not swing).
std::shared_ptr<qv::Mesh> SwingBeam() {
    qv::MeshBuilder b;
    b.Color(C(P::ClimbDark));
    ArtKit::BoxBetween(b, {-0.3f, -0.3f, 0.9f}, {0.3f, 0.3f, 2.1f});
    ArtKit::BoxBetween(b, {-0.35f, -13.0f, 1.7f}, {0.35f, 0.6f, 2.2f});
    b.Color(C(P::ClimbLight));
    ArtKit::BoxBetween(b, {-0.6f, 0.6f, 1.5f}, {0.6f, 0.9f, 2.4f});
    return b.Build("Piece/SwingBeam");
}

// Cable 30 long along +x, at the height of a riding racer's raised hand above the line (the
// racer's feet ride the line itself), with two masts behind the racers' plane.
std::shared_ptr<qv::Mesh> Zipline() {
    constexpr float kCable = 3.2f;
    qv::MeshBuilder b;
    b.Color(C(P::Ink));
    ArtKit::Rod(b, {-0.3f, kCable, 0}, {30.3f, kCable, 0}, 0.08f, 6);
    for (float x : {-0.3f, 30.3f}) {
        b.Color(C(P::ClimbDark));
        ArtKit::BoxBetween(b, {x - 0.2f, -3.0f, 1.6f}, {x + 0.2f, kCable + 0.6f, 2.0f});
        b.Color(C(P::ClimbMain));
        ArtKit::BoxBetween(b, {x - 0.15f, kCable + 0.15f, -0.15f}, {x + 0.15f, kCable + 0.45f, 2.0f});
        b.Color(C(P::ClimbLight)).Cylinder({x, kCable, 0}, 0.24f, 0.34f, 8);
    }
    return b.Build("Piece/Zipline");
}

// A wedge under the 20-degree surface, chevrons up the slope.
std::shared_ptr<qv::Mesh> Ramp() {
    qv::MeshBuilder b;
    const glm::vec2 lip(11.28f, 4.10f);
    b.Color(C(P::LaunchMain));
    ArtKit::Prism(b, {0, 0}, lip, {lip.x, 0}, -2.0f, 2.0f);
    b.Color(C(P::LaunchDark));
    ArtKit::BoxBetween(b, {lip.x - 0.01f, 0.0f, -2.0f}, {lip.x + 0.4f, lip.y, 2.0f});
    const glm::vec2 along = glm::normalize(lip), up(-along.y, along.x);
    b.Color(C(P::LaunchLight));
    for (float s = 1.2f; s < 11.0f; s += 2.2f) {
        const glm::vec2 a = along * s + up * kLift, c = along * (s + 0.9f) + up * kLift;
        ArtKit::Face(b, {a, -1.8f}, {c, -1.8f}, {c, 1.8f}, {a, 1.8f}, {up, 0});
    }
    // Arrow stripes on the face toward the camera.
    for (float x = 3.0f; x < 11.0f; x += 2.6f) {
        const float h = x * std::tan(glm::radians(20.0f));
        ArtKit::Tri(b, {x - 0.5f, h * 0.25f, -2.0f - kLift}, {x - 0.5f, h * 0.75f, -2.0f - kLift},
                    {x + 0.4f, h * 0.5f, -2.0f - kLift}, {0, 0, -1});
    }
    return b.Build("Piece/Ramp");
}

// A round trampoline: legs, orange rim, yellow mat (origin: centre on the ground).
std::shared_ptr<qv::Mesh> Trampoline() {
    qv::MeshBuilder b;
    b.Color(C(P::LaunchDark));
    for (float x : {-0.8f, 0.8f})
        for (float z : {-0.8f, 0.8f})
            ArtKit::Rod(b, {x, 0, z}, {x, 0.45f, z}, 0.09f, 6);
    b.Color(C(P::LaunchMain)).Cylinder({0, 0.5f, 0}, 1.25f, 0.22f, 16);
    b.Color(C(P::LaunchLight)).Cylinder({0, 0.62f, 0}, 1.0f, 0.06f, 16);
    b.Color(C(P::White)).Cylinder({0, 0.655f, 0}, 0.35f, 0.02f, 12);
    return b.Build("Piece/Trampoline");
}

// A chevron pointing +x on a horizontal surface at height y.
void ChevronTop(qv::MeshBuilder& b, float cx, float y, float halfDepth) {
    const float w = 0.45f;
    ArtKit::Face(b, {cx - 0.6f, y, -halfDepth}, {cx - 0.6f + w, y, -halfDepth}, {cx + 0.3f + w, y, 0},
                 {cx + 0.3f, y, 0}, {0, 1, 0});
    ArtKit::Face(b, {cx + 0.3f, y, 0}, {cx + 0.3f + w, y, 0}, {cx - 0.6f + w, y, halfDepth},
                 {cx - 0.6f, y, halfDepth}, {0, 1, 0});
}

// The speed platform, 8 long: orange slab with arrows along +x.
std::shared_ptr<qv::Mesh> FlipPlatform() {
    qv::MeshBuilder b;
    b.Color(C(P::LaunchMain));
    ArtKit::BoxBetween(b, {0, -0.75f, -2.0f}, {8.0f, 0.0f, 2.0f});
    b.Color(C(P::LaunchDark));
    ArtKit::BoxBetween(b, {0, -1.0f, -2.0f}, {8.0f, -0.75f, 2.0f});
    b.Color(C(P::LaunchLight));
    for (float x = 1.0f; x < 7.5f; x += 1.6f) {
        ChevronTop(b, x, kLift, 1.5f);
        ArtKit::Tri(b, {x - 0.3f, -0.65f, -2.0f - kLift}, {x - 0.3f, -0.1f, -2.0f - kLift},
                    {x + 0.35f, -0.375f, -2.0f - kLift}, {0, 0, -1});
    }
    return b.Build("Piece/FlipPlatform");
}

// The teleport's door (origin: entrance centre on the ground): a frame facing the camera just
// behind the racers' plane, so a racer is seen riding into it.
std::shared_ptr<qv::Mesh> TeleportArch() {
    qv::MeshBuilder b;
    const float z0 = 1.5f, z1 = 2.1f;
    b.Color(C(P::LaunchMain));
    ArtKit::BoxBetween(b, {-1.7f, 0, z0}, {-1.2f, 5.4f, z1});
    ArtKit::BoxBetween(b, {1.2f, 0, z0}, {1.7f, 5.4f, z1});
    // A pointed top of two beams.
    ArtKit::Beam(b, {-1.45f, 5.3f, 1.8f}, {0.1f, 6.8f, 1.8f}, 0.5f);
    ArtKit::Beam(b, {1.45f, 5.3f, 1.8f}, {-0.1f, 6.8f, 1.8f}, 0.5f);
    b.Color(C(P::LaunchDark));
    ArtKit::BoxBetween(b, {-2.0f, 0, 1.3f}, {2.0f, 0.3f, 2.3f});
    b.Color(C(P::LaunchLight));
    b.Sphere({0, 7.0f, 1.8f}, 0.45f, 10, 6);
    for (float y = 1.0f; y < 5.0f; y += 1.3f) {
        b.Sphere({-1.45f, y, 1.45f}, 0.16f, 6, 4);
        b.Sphere({1.45f, y, 1.45f}, 0.16f, 6, 4);
    }
    return b.Build("Piece/TeleportArch");
}

// The glowing face inside the door (drawn transparent).
std::shared_ptr<qv::Mesh> TeleportField() {
    qv::MeshBuilder b;
    b.Color(glm::vec4(1.0f));
    ArtKit::BoxBetween(b, {-1.2f, 0.3f, 1.7f}, {1.2f, 5.6f, 1.9f});
    ArtKit::Prism(b, {-1.2f, 5.6f}, {1.2f, 5.6f}, {0.0f, 6.6f}, 1.7f, 1.9f);
    return b.Build("Piece/TeleportField");
}

// Where a teleport puts a racer down: a pad on the ground.
std::shared_ptr<qv::Mesh> TeleportPad() {
    qv::MeshBuilder b;
    b.Color(C(P::LaunchMain)).Cylinder({0, 0.04f, 0}, 1.4f, 0.08f, 16);
    b.Color(C(P::LaunchLight)).Cylinder({0, 0.09f, 0}, 0.9f, 0.04f, 16);
    return b.Build("Piece/TeleportPad");
}

// Striped post of height h at (x, z).
void HazardPost(qv::MeshBuilder& b, float x, float z, float h) {
    const int n = int(std::ceil(h / 0.7f));
    for (int i = 0; i < n; ++i) {
        const float y0 = float(i) * h / float(n), y1 = float(i + 1) * h / float(n);
        b.Color(C(i % 2 ? P::White : P::HazardMain));
        ArtKit::BoxBetween(b, {x - 0.2f, y0, z - 0.2f}, {x + 0.2f, y1, z + 0.2f});
    }
}

// Slow zone frame, 10 long: sticky mat, two striped posts and a banner behind the racers.
std::shared_ptr<qv::Mesh> ForceArea() {
    qv::MeshBuilder b;
    for (int i = 0; i < 10; ++i) {
        b.Color(C(i % 2 ? P::HazardDark : P::HazardMain));
        ArtKit::BoxBetween(b, {float(i), 0, -2.0f}, {float(i + 1), 0.06f, 2.0f});
    }
    HazardPost(b, 0.2f, 1.8f, 6.2f);
    HazardPost(b, 9.8f, 1.8f, 6.2f);
    b.Color(C(P::HazardMain));
    ArtKit::BoxBetween(b, {0.0f, 5.6f, 1.65f}, {10.0f, 6.4f, 1.95f});
    b.Color(C(P::White));
    for (float x = 0.8f; x < 9.5f; x += 1.2f)
        ArtKit::BoxBetween(b, {x, 5.75f, 1.6f}, {x + 0.5f, 6.25f, 1.65f});
    return b.Build("Piece/ForceArea");
}

// The slow zone's volume (drawn transparent).
std::shared_ptr<qv::Mesh> ForceField() {
    qv::MeshBuilder b;
    b.Color(glm::vec4(1.0f));
    ArtKit::BoxBetween(b, {0.05f, 0.06f, -1.95f}, {9.95f, 6.0f, 1.95f});
    return b.Build("Piece/ForceField");
}

// Brake: a striped barrier board and a stop sign behind the racers, a red strip on the ground.
std::shared_ptr<qv::Mesh> Brake() {
    qv::MeshBuilder b;
    const float z0 = 1.6f, z1 = 1.9f;
    HazardPost(b, -1.1f, 1.75f, 2.6f);
    HazardPost(b, 1.1f, 1.75f, 2.6f);
    for (int i = 0; i < 6; ++i) {
        b.Color(C(i % 2 ? P::White : P::HazardMain));
        const float x0 = -1.5f + float(i) * 0.5f;
        ArtKit::BoxBetween(b, {x0, 1.9f, z0}, {x0 + 0.5f, 2.6f, z1});
    }
    // The stop sign: an octagon facing the camera.
    const glm::vec3 c0(0, 3.7f, z0 - 0.01f);
    for (int i = 0; i < 8; ++i) {
        const float a0 = glm::radians(22.5f + 45.0f * float(i)),
                    a1 = glm::radians(22.5f + 45.0f * float(i + 1));
        b.Color(C(P::White));
        ArtKit::Tri(b, c0, c0 + 0.95f * glm::vec3(std::cos(a0), std::sin(a0), 0),
                    c0 + 0.95f * glm::vec3(std::cos(a1), std::sin(a1), 0), {0, 0, -1});
        b.Color(C(P::HazardMain));
        const glm::vec3 in(0, 0, -0.01f);
        ArtKit::Tri(b, c0 + in, c0 + in + 0.8f * glm::vec3(std::cos(a0), std::sin(a0), 0),
                    c0 + in + 0.8f * glm::vec3(std::cos(a1), std::sin(a1), 0), {0, 0, -1});
    }
    b.Color(C(P::White));
    ArtKit::BoxBetween(b, {-0.5f, 3.58f, z0 - 0.04f}, {0.5f, 3.82f, z0 - 0.02f});
    b.Color(C(P::Steel));
    ArtKit::BoxBetween(b, {-0.08f, 2.6f, z0 + 0.05f}, {0.08f, 3.0f, z1});
    b.Color(C(P::HazardDark));
    ArtKit::BoxBetween(b, {-0.5f, 0, -2.0f}, {0.5f, kLift * 2, 2.0f});
    return b.Build("Piece/Brake");
}

// The finish: a checkered tower with a flag behind the racers and a checkered strip across the
// road (origin: centre on the ground).
std::shared_ptr<qv::Mesh> FinishLine() {
    qv::MeshBuilder b;
    const float z0 = 1.5f, z1 = 2.2f;
    for (int row = 0; row < 16; ++row)
        for (int col = 0; col < 2; ++col) {
            b.Color(C((row + col) % 2 ? P::Ink : P::White));
            const float x0 = -0.6f + 0.6f * float(col), y0 = 0.6f * float(row);
            ArtKit::BoxBetween(b, {x0, y0, z0}, {x0 + 0.6f, y0 + 0.6f, z1});
        }
    b.Color(C(P::Go));
    ArtKit::BoxBetween(b, {-0.8f, 9.6f, z0 - 0.1f}, {0.8f, 9.9f, z1 + 0.1f});
    b.Color(C(P::White));
    ArtKit::Rod(b, {0, 9.9f, 1.85f}, {0, 12.6f, 1.85f}, 0.07f, 6);
    // The flag: checks facing the camera, streaming toward +x.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            b.Color(C((row + col) % 2 ? P::Ink : P::White));
            const float x0 = 0.07f + 0.45f * float(col), y0 = 11.2f + 0.45f * float(row) - 0.06f * float(col);
            ArtKit::BoxBetween(b, {x0, y0, 1.8f}, {x0 + 0.45f, y0 + 0.45f, 1.9f});
        }
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i) {
            b.Color(C((i + row) % 2 ? P::Ink : P::White));
            const float z = -2.0f + float(i) * 0.5f;
            ArtKit::BoxBetween(b, {-0.5f + 0.5f * float(row), 0, z},
                               {0.5f * float(row), kLift * 2, z + 0.5f});
        }
    return b.Build("Piece/FinishLine");
}

// Start line across the road in the start marker's space (its +z is the riding direction, its x
// runs across the road: with the default turn (0, 90, 0) local −x is the far side). A tall green
// flag on the far side, a low bollard on the near side, so nothing stands in front of the racers.
std::shared_ptr<qv::Mesh> StartLine() {
    qv::MeshBuilder b;
    for (int i = 0; i < 8; ++i) {
        b.Color(C(i % 2 ? P::Go : P::White));
        const float x0 = -2.0f + float(i) * 0.5f;
        ArtKit::BoxBetween(b, {x0, 0, -0.3f}, {x0 + 0.5f, kLift * 2, 0.3f});
    }
    b.Color(C(P::White));
    ArtKit::Rod(b, {-2.4f, 0, 0}, {-2.4f, 4.2f, 0}, 0.08f, 6);
    b.Color(C(P::Go));
    ArtKit::BoxBetween(b, {-2.43f, 3.0f, 0.0f}, {-2.37f, 4.1f, 1.5f});
    b.Color(C(P::LaunchLight)).Sphere({-2.4f, 4.3f, 0}, 0.16f, 6, 4);
    b.Color(C(P::Go)).Cylinder({2.4f, 0.25f, 0}, 0.22f, 0.5f, 8);
    b.Color(C(P::White)).Cylinder({2.4f, 0.55f, 0}, 0.24f, 0.1f, 8);
    return b.Build("Piece/StartLine");
}

// A green sign behind the racers with an arrow pointing -x (turned for +x by DirectionSign).
std::shared_ptr<qv::Mesh> DirectionSign() {
    qv::MeshBuilder b;
    b.Color(C(P::Steel));
    ArtKit::BoxBetween(b, {-0.12f, 0, 1.75f}, {0.12f, 3.2f, 1.99f});
    b.Color(C(P::Go));
    ArtKit::BoxBetween(b, {-1.3f, 3.0f, 1.7f}, {1.3f, 4.4f, 1.9f});
    b.Color(C(P::White));
    const float z = 1.7f - kLift;
    ArtKit::Face(b, {-0.2f, 3.5f, z}, {0.9f, 3.5f, z}, {0.9f, 3.9f, z}, {-0.2f, 3.9f, z}, {0, 0, -1});
    ArtKit::Tri(b, {-0.9f, 3.7f, z}, {-0.2f, 3.25f, z}, {-0.2f, 4.15f, z}, {0, 0, -1});
    return b.Build("Piece/DirectionSign");
}

// The tutorial's stop: a yellow board with an exclamation mark behind the racers.
std::shared_ptr<qv::Mesh> TutorialSign() {
    qv::MeshBuilder b;
    b.Color(C(P::Steel));
    ArtKit::BoxBetween(b, {-0.12f, 0, 1.75f}, {0.12f, 3.0f, 1.99f});
    b.Color(C(P::LaunchLight));
    ArtKit::BoxBetween(b, {-0.9f, 2.8f, 1.7f}, {0.9f, 4.6f, 1.9f});
    b.Color(C(P::Ink));
    const float z = 1.7f - kLift;
    ArtKit::Face(b, {-0.14f, 3.55f, z}, {0.14f, 3.55f, z}, {0.14f, 4.35f, z}, {-0.14f, 4.35f, z}, {0, 0, -1});
    ArtKit::Face(b, {-0.14f, 3.05f, z}, {0.14f, 3.05f, z}, {0.14f, 3.33f, z}, {-0.14f, 3.33f, z}, {0, 0, -1});
    return b.Build("Piece/TutorialSign");
}

}  // namespace

void PieceArt::Register() {
    qv::MeshLibrary::Register("Piece/Ladder", Ladder());
    qv::MeshLibrary::Register("Piece/Pole", Pole());
    qv::MeshLibrary::Register("Piece/RopeSegment", RopeSegment());
    qv::MeshLibrary::Register("Piece/RopeAnchor", RopeAnchor());
    qv::MeshLibrary::Register("Piece/SwingArm", SwingArm());
    qv::MeshLibrary::Register("Piece/SwingBeam", SwingBeam());
    qv::MeshLibrary::Register("Piece/Zipline", Zipline());
    qv::MeshLibrary::Register("Piece/Ramp", Ramp());
    qv::MeshLibrary::Register("Piece/Trampoline", Trampoline());
    qv::MeshLibrary::Register("Piece/FlipPlatform", FlipPlatform());
    qv::MeshLibrary::Register("Piece/TeleportArch", TeleportArch());
    qv::MeshLibrary::Register("Piece/TeleportField", TeleportField());
    qv::MeshLibrary::Register("Piece/TeleportPad", TeleportPad());
    qv::MeshLibrary::Register("Piece/ForceArea", ForceArea());
    qv::MeshLibrary::Register("Piece/ForceField", ForceField());
    qv::MeshLibrary::Register("Piece/Brake", Brake());
    qv::MeshLibrary::Register("Piece/FinishLine", FinishLine());
    qv::MeshLibrary::Register("Piece/StartLine", StartLine());
    qv::MeshLibrary::Register("Piece/DirectionSign", DirectionSign());
    qv::MeshLibrary::Register("Piece/TutorialSign", TutorialSign());
}

}  // namespace quorvex
