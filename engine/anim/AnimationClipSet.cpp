/*
 * Turns clip JSON into read-only clip sets that players share. Load goes by resource path and
 * keeps its result in a process-wide cache; Parse takes text directly and leaves the cache alone.
 * Both pass the parsed object to AnimationClipSetParser::Build, which drops unusable clips one by
 * one and refuses the whole set when there is no list or no clip is left. Find maps a name to a
 * position in the clip list, which Animation also uses to address its own per-clip state.
 */
#include "engine/anim/AnimationClipSet.h"

#include <unordered_map>

#include "engine/anim/AnimDataReader.h"

namespace qv {

int AnimationClipSet::Find(std::string_view name) const {
    auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}

/// Builds an AnimationClipSet from parsed JSON; every fault is one line through the reader.
class AnimationClipSetParser {
  public:
    static std::shared_ptr<const AnimationClipSet> Build(const AnimDataReader& reader,
                                                         const nlohmann::json& root, std::string source) {
        auto set = std::make_shared<AnimationClipSet>();
        set->source = std::move(source);
        reader.CheckKeys(root, "", {"name", "clips"});
        auto clips = root.find("clips");
        if (clips == root.end() || !clips->is_array() || clips->empty()) {
            reader.Error("", "no 'clips' list; nothing loaded");
            return nullptr;
        }
        int n = 0;
        for (const auto& c : *clips) {
            // Log lines give an entry's position in the file until its name is known, and the name
            // from then on.
            std::string where = "clip " + std::to_string(n++);
            if (!c.is_object()) {
                reader.Warn(where, "not an object; dropped");
                continue;
            }
            auto name = c.find("name");
            if (name == c.end() || !name->is_string() || name->get<std::string>().empty()) {
                reader.Warn(where, "no 'name'; dropped");
                continue;
            }
            AnimationClipInfo info;
            info.name = name->get<std::string>();
            where = "clip '" + info.name + "'";
            // The first clip of a name wins. This comes before the other fields are read, so a
            // dropped duplicate costs one line.
            if (set->index.count(info.name)) {
                reader.Warn(where, "a second clip of that name; dropped");
                continue;
            }
            reader.CheckKeys(c, where, {"name", "length", "wrap", "events"});
            info.length = reader.Number(c, "length", where, 1.0f, 1e-3f, 3600.0f);
            const std::string wrap = reader.Text(c, "wrap", where, "once");
            if (wrap == "once")
                info.wrap = WrapMode::Once;
            else if (wrap == "loop")
                info.wrap = WrapMode::Loop;
            else if (wrap == "pingPong")
                info.wrap = WrapMode::PingPong;
            else if (wrap == "clampForever")
                info.wrap = WrapMode::ClampForever;
            else
                reader.Warn(where, "'wrap' must be once, loop, pingPong or clampForever; once used");
            info.events = reader.Events(c, where);
            // Must come before the push, while size() is still the new clip's position and info
            // has not been moved from. Positions count kept clips only: if the second of three
            // entries is dropped, the third gets 1.
            set->index.emplace(info.name, int(set->clips.size()));
            set->clips.push_back(std::move(info));
        }
        // Animation::Play() takes the first clip without checking that there is one, so an empty
        // set must not get out.
        if (set->clips.empty()) {
            reader.Error("", "no usable clip; nothing loaded");
            return nullptr;
        }
        return set;
    }
};

namespace {
std::unordered_map<std::string, std::shared_ptr<const AnimationClipSet>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClipSet>> cache;
    return cache;
}
}  // namespace

std::shared_ptr<const AnimationClipSet> AnimationClipSet::Load(std::string_view resourcePath) {
    std::string key(resourcePath);
    auto& cache = Cache();
    // A hit may be null: a failed load is remembered as well, so a file added later is not seen
    // until ClearCache.
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    AnimDataReader reader("Animation clips", key);
    std::shared_ptr<const AnimationClipSet> result;
    if (auto json = reader.LoadFile(resourcePath))
        result = AnimationClipSetParser::Build(reader, *json, key);
    cache.emplace(key, result);
    return result;
}

std::shared_ptr<const AnimationClipSet> AnimationClipSet::Parse(std::string_view jsonText,
                                                                std::string_view source) {
    AnimDataReader reader("Animation clips", std::string(source));
    auto json = reader.ParseText(jsonText);
    if (!json)
        return nullptr;
    return AnimationClipSetParser::Build(reader, *json, std::string(source));
}

void AnimationClipSet::ClearCache() {
    // Sets still held by players live on through their shared_ptr; only later loads parse again.
    Cache().clear();
}

}  // namespace qv
