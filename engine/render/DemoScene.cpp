/*
 * Fills a world with a fixed scene in code: environment and sun first, then track, obstacles,
 * backdrop, optional props, the rider with optional dust, and finally the camera, which is
 * returned. Nearly everything visible goes through one helper that creates an object, places it
 * and gives it a mesh and a shared lit material. Meshes come from MeshLibrary or are built once
 * here and reused. The layout runs the track along x, with the camera looking across it from
 * negative z.
 */
#include "engine/render/DemoScene.h"

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"

namespace qv {
namespace {

// Splits 0xRRGGBB into channels from 0 to 1 with alpha 1: 0xFF7A1A gives about (1.0, 0.48, 0.10,
// 1).
glm::vec4 Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, 1.0f};
}

// Position, scale and angles are local, so they are relative to the parent when one is given and
// to the world otherwise. The material is looked up by shader and colour with no texture, so
// recolouring it through one object would affect whatever else shares it.
GameObject* Shape(World& world, const char* name, std::shared_ptr<Mesh> mesh, glm::vec3 pos, glm::vec3 scale,
                  glm::vec4 color, GameObject* parent = nullptr, glm::vec3 euler = glm::vec3(0.0f)) {
    GameObject* o = world.CreateObject(name, parent);
    o->GetTransform().SetLocalPosition(pos);
    o->GetTransform().SetLocalScale(scale);
    o->GetTransform().SetLocalEulerAngles(euler);
    auto* r = o->AddComponent<MeshRenderer>();
    r->SetMesh(std::move(mesh));
    r->SetSharedMaterial(MeshRenderer::SharedFor("Quorvex/Lit", color, ""));
    return o;
}

// The rider: one mesh in vertex colours (a body capsule, head, helmet) on a bike of wheels and frame.
std::shared_ptr<Mesh> RiderMesh() {
    MeshBuilder b;
    b.Color(Hex(0xFF7A1A)).Capsule({0, 1.55f, 0}, 0.32f, 1.1f, 10, 2);
    b.Color(Hex(0xF2C9A0)).Sphere({0, 2.35f, 0}, 0.26f, 10, 6);
    b.Color(Hex(0x2E86FF)).Sphere({0.02f, 2.45f, 0}, 0.29f, 10, 6);
    b.Color(Hex(0x2B2B33)).Box({0.15f, 1.05f, 0}, {1.1f, 0.12f, 0.12f});
    b.Color(Hex(0x2B2B33)).Box({0.45f, 1.45f, 0}, {0.1f, 0.7f, 0.1f});
    // The quarter turn about x lays the cylinder's axis along z, across the bike. It stands on the
    // right of the product so that the wheel turns about its own centre before it is moved; with
    // centre height and radius both 0.45, the wheels touch y = 0.
    const glm::mat4 wheelTurn = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
    b.Color(Hex(0x1E1E24));
    b.Transform(glm::translate(glm::mat4(1.0f), {-0.55f, 0.45f, 0}) * wheelTurn)
        .Cylinder({}, 0.45f, 0.12f, 14);
    b.Transform(glm::translate(glm::mat4(1.0f), {0.75f, 0.45f, 0}) * wheelTurn)
        .Cylinder({}, 0.45f, 0.12f, 14);
    return b.Build("DemoRider");
}

}  // namespace

Camera* DemoScene::Build(World& world, const Options& options) {
    GameObject* envObj = world.CreateObject("Environment");
    auto* env = envObj->AddComponent<RenderEnvironment>();
    env->skyTopColor = Hex(0x3F8CF0);
    env->skyHorizonColor = Hex(0xCDEBFF);
    // The same colour as the sky's horizon, so that distant objects fade into the sky without a
    // visible edge.
    env->fogColor = Hex(0xCDEBFF);
    env->fogStart = 50.0f;
    env->fogEnd = 170.0f;

    GameObject* sun = world.CreateObject("Sun");
    sun->GetTransform().SetEulerAngles({48.0f, 35.0f, 0.0f});
    auto* light = sun->AddComponent<Light>();
    light->shadows = LightShadows::Soft;

    auto box = MeshLibrary::Find("Box");
    auto cylinder = MeshLibrary::Find("Cylinder");
    // Ground, road and its kerbs.
    Shape(world, "Grass", box, {0, -0.6f, 5}, {160, 1, 110}, Hex(0x7BD35A));
    // The slabs are staggered so their tops do not flicker against each other: with a box one unit
    // high, the grass ends at −0.1, the road at 0 and the kerb at 0.05. The kerb spans z −2.8 to
    // −2.5, meeting the road's edge.
    Shape(world, "Road", box, {0, -0.5f, 0}, {120, 1.0f, 5}, Hex(0x8A8F9E));
    Shape(world, "Kerb", box, {0, -0.45f, -2.65f}, {120, 1.0f, 0.3f}, Hex(0xF4F4F4));
    // Obstacles in the game's colour families.
    Shape(world, "Crate", box, {-5, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Hex(0xFF4D5E));
    Shape(world, "Step", box, {4, 0.5f, 0}, {2.0f, 1.0f, 2.0f}, Hex(0xFFC83D));
    Shape(world, "Tower", box, {7, 2.0f, 0.5f}, {1.2f, 4.0f, 1.2f}, Hex(0x4D7CFF));
    Shape(world, "Ramp", box, {-8.5f, 0.6f, 0}, {3.0f, 0.3f, 2.0f}, Hex(0xB65CFF), nullptr, {0, 0, 18});
    Shape(world, "Pole", cylinder, {2.2f, 2.5f, 1.2f}, {0.3f, 2.5f, 0.3f}, Hex(0xFFFFFF));
    // Distance: hills and trees that fade into the fog.
    auto hill = MeshBuilder().Sphere({}, 1.0f, 10, 6).Build("DemoHill");
    // The unit sphere is stretched and sunk, so only a dome shows: centre −4 plus half-height 14
    // puts this top at y = 10. Its centre lies 88 units beyond the camera in z, between fogStart
    // and fogEnd.
    Shape(world, "Hill A", hill, {-25, -4, 55}, {22, 14, 10}, Hex(0x5DBE64));
    Shape(world, "Hill B", hill, {12, -5, 70}, {30, 16, 12}, Hex(0x4FAE5C));
    auto tree = MeshBuilder()
                    .Color(Hex(0x8A5A3C))
                    .Cylinder({0, 0.6f, 0}, 0.18f, 1.2f, 6)
                    .Color(Hex(0x3FA34D))
                    .Cone({0, 1.0f, 0}, 0.9f, 2.2f, 7)
                    .Build("DemoTree");
    // Spreads the trees from x = −16 to 16.2 while z cycles through 9, 11.5 and 14, which breaks
    // up the row. The white material leaves the mesh's own trunk and leaf colours unchanged.
    for (int i = 0; i < 8; ++i) {
        const float x = -16.0f + static_cast<float>(i) * 4.6f;
        Shape(world, "Tree", tree, {x, 0, 9.0f + static_cast<float>(i % 3) * 2.5f}, glm::vec3(1.4f),
              glm::vec4(1.0f));
    }
    // The fixed seed repeats the same props on each run, which keeps benchmark runs comparable.
    // Drawing another number before or inside the loop would change the props that follow.
    RandomGenerator rng(7);
    for (int i = 0; i < options.extraProps; ++i) {
        const glm::vec3 p(rng.Range(-30.0f, 30.0f), 0.0f, rng.Range(6.0f, 40.0f));
        const glm::vec3 s(rng.Range(0.6f, 2.5f), rng.Range(0.6f, 4.0f), rng.Range(0.6f, 2.5f));
        // A level's pieces come in a handful of colours, so props share materials (and draw calls).
        static const unsigned palette[] = {0xFF4D5E, 0xFFC83D, 0x4D7CFF, 0xB65CFF, 0x3FA34D, 0xF4F4F4};
        // The 6 must match the palette's length. Since i also picks the mesh by parity, each
        // colour stays with one shape: i = 7 takes entry 1 and a cylinder, as i = 1 did.
        const glm::vec4 c = Hex(palette[i % 6]);
        Shape(world, "Prop", i % 2 ? cylinder : box, p + glm::vec3(0, s.y * 0.5f, 0),
              s * glm::vec3(1, 0.5f, 1), c);
    }

    // The rider.
    GameObject* rider = Shape(world, "Rider", RiderMesh(), {0, 0, 0}, glm::vec3(1.0f), glm::vec4(1.0f));
    if (options.particles) {
        // As a child of the rider, the emitter follows it. It sits just behind the wheel centred
        // at x = −0.55, and the turn points its +z towards −x, away from the bike.
        GameObject* dust = world.CreateObject("Dust", rider);
        dust->GetTransform().SetLocalPosition({-0.7f, 0.15f, 0});
        dust->GetTransform().SetLocalEulerAngles({0, -90, 0});
        auto* ps = dust->AddComponent<ParticleSystem>();
        ps->rateOverTime = 40;
        ps->startLifetimeMin = 0.5f;
        ps->startLifetimeMax = 0.9f;
        ps->startSpeedMin = 1.0f;
        ps->startSpeedMax = 2.2f;
        ps->startSizeMin = 0.35f;
        ps->startSizeMax = 0.6f;
        ps->startColor = glm::vec4(1.0f, 0.95f, 0.85f, 0.8f);
        ps->startColor2 = glm::vec4(0.9f, 0.85f, 0.75f, 0.6f);
        ps->endSize = 2.2f;
        ps->gravityModifier = -0.05f;
        ps->coneAngle = 30;
        // Leaves headroom: 40 particles a second living at most 0.9 seconds make about 36 alive at
        // once.
        ps->maxParticles = 60;
        // Runs after the settings above so that they apply, and for longer than the longest
        // lifetime, so the first picture already shows a full trail.
        ps->Simulate(1.0f);
    }

    GameObject* camObj = world.CreateObject("Main Camera");
    camObj->GetTransform().SetPosition({0, 7.5f, -33});
    // Tilts the view down: over the 33 units to the rider it drops about 4.6, so the centre of the
    // picture passes near y = 2.9, just above the helmet.
    camObj->GetTransform().SetEulerAngles({8, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->fieldOfView = 50.0f;
    cam->farClipPlane = 300.0f;
    cam->isMain = true;
    return cam;
}

}  // namespace qv
