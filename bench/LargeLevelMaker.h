// Makes stress levels: a shipped level with thousands of extra objects that take no part in the
// race, in a throw-away copy of the asset root. The extra objects are the kinds a crowded level
// holds: scenery props, solid blocks with a collider, trigger volumes and spinning coins (a
// component that runs every frame). They stand behind the riding plane (z from -40 to -8, where no
// racer's body reaches) and the blocks are not on the riding-ground layer, so the racers' paths,
// the navigation mesh and every race decision stay what they are on the shipped level; only the
// cost of carrying the objects shows.
//
// Not committed as an asset: a 30,000-object level is megabytes of JSON. Header-only because each
// bench/*.cpp is its own program.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

namespace quorvex::bench {

class LargeLevelMaker {
  public:
    /// `assetRoot`: the asset root to copy (normally the build's). `folder`: where the copy goes;
    /// it is replaced.
    LargeLevelMaker(std::filesystem::path assetRoot, std::filesystem::path folder)
        : source(std::move(assetRoot)), root(std::move(folder)) {}

    /// Copies the asset root into the folder. False, with `error` set, when that fails.
    bool CopyAssets(std::string& error) {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        std::filesystem::create_directories(root, ec);
        std::filesystem::copy(source, root, std::filesystem::copy_options::recursive, ec);
        if (ec) {
            error = "cannot copy " + source.string() + " to " + root.string() + ": " + ec.message();
            return false;
        }
        return true;
    }

    /// Writes Prefabs/Levels/<name>.json below the copy: level `base` (a shipped level's name) with
    /// `extra` more objects, placed by a generator seeded with `seed`. Returns the level's name
    /// (its resource path is "Prefabs/Levels/" + the name), or an empty text with `error` set.
    std::string WriteLevel(const std::string& base, int extra, std::uint32_t seed, std::string& error) const {
        const std::filesystem::path from = root / "Prefabs" / "Levels" / (base + ".json");
        std::ifstream in(from);
        nlohmann::json level = nlohmann::json::parse(in, nullptr, false);
        if (level.is_discarded() || !level.contains("children") || !level["children"].is_array()) {
            error = "cannot read the level " + from.string();
            return {};
        }
        float minX = 0.0f, maxX = 0.0f;
        Extent(level["children"], minX, maxX);

        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> x(minX, maxX), y(0.0f, 30.0f), z(-40.0f, -8.0f),
            turn(0.0f, 360.0f), size(0.5f, 4.0f);
        static const char* const kProps[] = {"Pine",   "Tree",     "Rock",  "Bush",       "Crate",
                                             "Cactus", "Mushroom", "Cloud", "StreetLamp", "Tent"};
        for (int i = 0; i < extra; ++i) {
            nlohmann::json o;
            o["name"] = "Extra " + std::to_string(i);
            const float px = x(rng), py = y(rng), pz = z(rng);
            o["transform"]["position"] = {Round(px), Round(py), Round(pz)};
            switch (i % 10) {
                case 0:
                case 1:
                case 2:
                case 3:  // scenery: a mesh and nothing else
                    o["template"] = std::string("Prefabs/Props/") + kProps[(i / 10) % 10];
                    o["transform"]["rotation"] = {0, Round(turn(rng)), 0};
                    break;
                case 4:
                case 5:
                case 6:  // a solid block, off the riding-ground layer
                    o["template"] = "Prefabs/Pieces/Wall";
                    o["layer"] = 0;
                    o["transform"]["scale"] = {Round(size(rng)), Round(size(rng)), 1};
                    break;
                case 7:
                case 8:  // a trigger volume nobody rides through
                    o["components"] = nlohmann::json::array(
                        {{{"type", "BoxCollider"},
                          {"fields",
                           {{"isTrigger", true}, {"size", {Round(size(rng)), Round(size(rng)), 2}}}}}});
                    break;
                default:  // a spinning coin: a component that works every frame
                    o["template"] = "Prefabs/Props/SpinningCoin";
                    break;
            }
            level["children"].push_back(std::move(o));
        }
        const std::string name = base + "_x" + std::to_string(extra);
        level["name"] = name;
        std::ofstream out(root / "Prefabs" / "Levels" / (name + ".json"), std::ios::trunc);
        out << level.dump();
        if (!out) {
            error = "cannot write the level " + name;
            return {};
        }
        return name;
    }

    /// The copy's folder.
    const std::filesystem::path& Root() const { return root; }

  private:
    // The course's x range: the positions of the level's own children.
    static void Extent(const nlohmann::json& children, float& minX, float& maxX) {
        bool any = false;
        for (const auto& c : children) {
            if (!c.contains("transform") || !c["transform"].contains("position"))
                continue;
            const float px = c["transform"]["position"][0].get<float>();
            minX = any ? std::min(minX, px) : px;
            maxX = any ? std::max(maxX, px) : px;
            any = true;
        }
        if (!any || maxX <= minX)
            maxX = minX + 100.0f;
    }
    static double Round(float v) { return std::round(double(v) * 100.0) / 100.0; }

    std::filesystem::path source;
    std::filesystem::path root;
};

}  // namespace quorvex::bench
