#pragma once
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace qv {
class MeshBuilder;
}

namespace quorvex {

/// Low-poly scenery shapes added into a MeshBuilder at a ground point (`at` is where the shape
/// stands), sized by `s` (1 = the prop's usual size). Props register one shape per mesh;
/// backgrounds merge hundreds into one mesh per layer so that a whole layer is one draw.
/// `seed` varies the details. Every shape leaves the builder's transform at identity.
class SceneryShapes {
  public:
    /// A round-crowned tree, about 3.6 × s high.
    static void Tree(qv::MeshBuilder& b, glm::vec3 at, float s, int seed);
    /// A pine of three tiers, about 4 × s high; `snowy` whitens its top.
    static void Pine(qv::MeshBuilder& b, glm::vec3 at, float s, int seed, bool snowy = false);
    /// A bush of three balls in `colour`.
    static void Bush(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour);
    /// A flattened boulder in `colour`.
    static void Rock(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour);
    /// A cloud of puffs, about 8 × s wide (its centre at `at`, not on the ground).
    static void Cloud(qv::MeshBuilder& b, glm::vec3 at, float s);
    /// A cactus with one arm and a flower, about 3 × s high.
    static void Cactus(qv::MeshBuilder& b, glm::vec3 at, float s, int seed);
    /// A building of width w, height h, depth d (front face toward −z) with windows.
    static void Building(qv::MeshBuilder& b, glm::vec3 at, float w, float h, float d, const glm::vec4& wall,
                         const glm::vec4& window, int seed);
    /// A flat-topped rock table (mesa) of width w and height h.
    static void Mesa(qv::MeshBuilder& b, glm::vec3 at, float w, float h, const glm::vec4& colour);
    /// A mountain of radius r and height h, optionally with a cap of `cap` colour on its top third.
    static void Mountain(qv::MeshBuilder& b, glm::vec3 at, float r, float h, const glm::vec4& colour,
                         const glm::vec4* cap, int seed);
    /// A flattened dome (hill or dune) of half-width r, height h, half-depth d.
    static void Hill(qv::MeshBuilder& b, glm::vec3 at, float r, float h, float d, const glm::vec4& colour);
    /// A street lamp 4 × s high with a glowing globe.
    static void StreetLamp(qv::MeshBuilder& b, glm::vec3 at, float s);
    /// A striped carnival tent of radius r.
    static void Tent(qv::MeshBuilder& b, glm::vec3 at, float r, const glm::vec4& a, const glm::vec4& c);
    /// A balloon on a string, the balloon about 3 × s up.
    static void Balloon(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour);
    /// Two crystal spikes in `colour`, about 2.4 × s high.
    static void Crystal(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& colour);
    /// A snowman with a carrot nose and a scarf, about 2.2 × s high.
    static void Snowman(qv::MeshBuilder& b, glm::vec3 at, float s);
    /// A volcano of radius r and height h with a glowing crater.
    static void Volcano(qv::MeshBuilder& b, glm::vec3 at, float r, float h);
    /// A sailing boat about 5.3 × s long with its `hull` colour.
    static void Boat(qv::MeshBuilder& b, glm::vec3 at, float s, const glm::vec4& hull);
    /// A red and white lighthouse about 14 × s high.
    static void Lighthouse(qv::MeshBuilder& b, glm::vec3 at, float s);
    /// A harbour crane about 16 × s high.
    static void Crane(qv::MeshBuilder& b, glm::vec3 at, float s);
    /// A windmill's tower (its sails are separate: Sails).
    static void Windmill(qv::MeshBuilder& b, glm::vec3 at, float s);
    /// Windmill sails or a wheel's spokes, centred on the origin, turning about z.
    static void Sails(qv::MeshBuilder& b, float s);
    /// A ferris wheel of radius r with cabins, centred on the origin, turning about z.
    static void FerrisWheel(qv::MeshBuilder& b, float r);
    /// A fence `length` long along +x.
    static void Fence(qv::MeshBuilder& b, glm::vec3 at, float length, const glm::vec4& colour);
    /// A wooden crate 1.2 × s wide.
    static void Crate(qv::MeshBuilder& b, glm::vec3 at, float s);
    /// A red toadstool about 1.2 × s high.
    static void Mushroom(qv::MeshBuilder& b, glm::vec3 at, float s);
};

}  // namespace quorvex
