/*
 * Builds one mesh per named prop and stores it in the mesh library. A single table pairs each name
 * with the function that draws it, and both the name list and the registration walk that table, so
 * they agree in content and order. To add a prop, add a row.
 */
#include "game/presentation/PropArt.h"

#include <functional>
#include <utility>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "game/presentation/ArtKit.h"
#include "game/presentation/ArtPalette.h"
#include "game/presentation/SceneryShapes.h"

namespace quorvex {

namespace {

using S = SceneryShapes;
glm::vec4 C(unsigned rgb) {
    return ArtKit::Hex(rgb);
}

const std::vector<std::pair<std::string, std::function<void(qv::MeshBuilder&)>>>& Makers() {
    // Filled on first use, so it does not depend on the start-up order of other statics. The
    // functions run only during registration; asking for the names builds no geometry. Names must
    // be unique, since the name becomes the library key and a later row would replace an earlier
    // one.
    static const std::vector<std::pair<std::string, std::function<void(qv::MeshBuilder&)>>> makers{
        {"Tree", [](qv::MeshBuilder& b) { S::Tree(b, {}, 1.0f, 1); }},
        {"Pine", [](qv::MeshBuilder& b) { S::Pine(b, {}, 1.0f, 1); }},
        {"SnowyPine", [](qv::MeshBuilder& b) { S::Pine(b, {}, 1.0f, 2, true); }},
        {"Bush", [](qv::MeshBuilder& b) { S::Bush(b, {}, 1.0f, C(0x57C26A)); }},
        {"Rock", [](qv::MeshBuilder& b) { S::Rock(b, {}, 1.0f, C(0x9AA5B1)); }},
        {"Cloud", [](qv::MeshBuilder& b) { S::Cloud(b, {}, 1.0f); }},
        {"Cactus", [](qv::MeshBuilder& b) { S::Cactus(b, {}, 1.0f, 1); }},
        {"StreetLamp", [](qv::MeshBuilder& b) { S::StreetLamp(b, {}, 1.0f); }},
        {"Balloon", [](qv::MeshBuilder& b) { S::Balloon(b, {}, 1.0f, C(0xFF4D6D)); }},
        {"Crystal", [](qv::MeshBuilder& b) { S::Crystal(b, {}, 1.0f, C(0x9FE3FF)); }},
        {"Snowman", [](qv::MeshBuilder& b) { S::Snowman(b, {}, 1.0f); }},
        {"Crate", [](qv::MeshBuilder& b) { S::Crate(b, {}, 1.0f); }},
        {"Mushroom", [](qv::MeshBuilder& b) { S::Mushroom(b, {}, 1.0f); }},
        {"Tent", [](qv::MeshBuilder& b) { S::Tent(b, {}, 3.0f, C(0xFF4D8D), C(0xFFFFFF)); }},
        {"Lighthouse", [](qv::MeshBuilder& b) { S::Lighthouse(b, {}, 1.0f); }},
        {"Boat", [](qv::MeshBuilder& b) { S::Boat(b, {}, 1.0f, C(0x2F8CFF)); }},
        {"Windmill", [](qv::MeshBuilder& b) { S::Windmill(b, {}, 1.0f); }},
        {"WindmillSails", [](qv::MeshBuilder& b) { S::Sails(b, 1.0f); }},
        {"FerrisWheel", [](qv::MeshBuilder& b) { S::FerrisWheel(b, 9.0f); }},
        {"FerrisStand",
         [](qv::MeshBuilder& b) {
             b.Color(C(0xFFFFFF));
             // One A-shaped frame on each side of z = 0: the feet stand at x = -5 and x = 5 and
             // the beams meet at height 10, leaving the space between z = -1 and z = 1 open.
             for (float z : {-1.0f, 1.0f}) {
                 ArtKit::Beam(b, {-5.0f, 0, z}, {0, 10.0f, z}, 0.4f);
                 ArtKit::Beam(b, {5.0f, 0, z}, {0, 10.0f, z}, 0.4f);
             }
         }},
        {"Sun", [](qv::MeshBuilder& b) { b.Color(C(0xFFF3B0)).Sphere({}, 1.0f, 14, 8); }},
        {"SwingBeam",
         [](qv::MeshBuilder& b) {
             // A frame a swing can hang from: its origin is the swing's pivot, legs behind the track.
             b.Color(C(ArtPalette::ClimbDark));
             // All parts start at z = 0.9 or further back, which keeps the space around the pivot
             // free. The legs reach down to y = -13, so this prop is placed by its pivot, about 13
             // units above its feet, and not by its foot.
             ArtKit::BoxBetween(b, {-0.3f, -0.3f, 0.9f}, {0.3f, 0.3f, 2.1f});
             ArtKit::Beam(b, {-4.0f, -13.0f, 1.9f}, {0, 0.3f, 1.9f}, 0.45f);
             ArtKit::Beam(b, {4.0f, -13.0f, 1.9f}, {0, 0.3f, 1.9f}, 0.45f);
             b.Color(C(ArtPalette::ClimbLight)).Sphere({0, 0.4f, 1.9f}, 0.5f, 8, 5);
         }},
    };
    return makers;
}

}  // namespace

const std::vector<std::string>& PropArt::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, make] : Makers())
            n.push_back(name);
        return n;
    }();
    return names;
}

void PropArt::Register() {
    for (const auto& [name, make] : Makers()) {
        // A fresh builder for each prop, so that shapes and the current colour do not carry over
        // from the one before.
        qv::MeshBuilder b;
        make(b);
        qv::MeshLibrary::Register("Prop/" + name, b.Build("Prop/" + name));
    }
}

}  // namespace quorvex
