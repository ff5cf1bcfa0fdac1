/*
 * Turns JSON text into checked values and reports faults as log lines that name the file and the
 * item. Loading stops at the first failure and yields nothing, while the field readers are
 * lenient: they warn and go on with a fallback, or drop the entry. LoadFile hands the file's text
 * to ParseText, so both ways in pass the same syntax and object checks. Callers then walk the
 * object with CheckKeys and the typed readers, which keep no state between calls.
 */
#include "engine/anim/AnimDataReader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/assets/Resources.h"
#include "engine/assets/StrictJson.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
// 4 << 20 is 4194304 bytes, the 4 MiB quoted in LoadFile's error text, so change both together.
// ParseText applies the same limit to text that never was a file.
constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;
}

// Kind "Animation clips", source "Animations/GiftBox" and item "clip 0" give "Animation clips
// 'Animations/GiftBox', clip 0: ". An empty item leaves out the comma part, for faults of the
// whole file.
std::string AnimDataReader::Prefix(std::string_view item) const {
    std::string s = kind + " '" + source + "'";
    if (!item.empty()) {
        s += ", ";
        s += item;
    }
    s += ": ";
    return s;
}

void AnimDataReader::Warn(std::string_view item, std::string_view text) const {
    Log::Warning(Log::Printable(Prefix(item) + std::string(text)));
}

void AnimDataReader::Error(std::string_view item, std::string_view text) const {
    Log::Error(Log::Printable(Prefix(item) + std::string(text)));
}

std::optional<nlohmann::json> AnimDataReader::LoadFile(std::string_view resourcePath) const {
    if (!Resources::IsSafeName(resourcePath)) {
        Error("", "resource name refused (outside the asset root); nothing loaded");
        return std::nullopt;
    }
    auto path = Resources::Resolve(resourcePath, {".json"});
    if (!path) {
        Error("", "file not found; nothing loaded");
        return std::nullopt;
    }
    auto bytes = Resources::ReadFile(*path, kMaxFileBytes);
    if (!bytes) {
        Error("", "file unreadable or over 4 MiB; nothing loaded");
        return std::nullopt;
    }
    return ParseText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::optional<nlohmann::json> AnimDataReader::ParseText(std::string_view text) const {
    std::string error;
    auto json = StrictJson::Parse(text, &error, kMaxFileBytes);
    if (!json) {
        Error("", error + "; nothing loaded");
        return std::nullopt;
    }
    // Callers look up members by key, so a list or a bare number at the top is refused here even
    // though it is valid JSON.
    if (!json->is_object()) {
        Error("", "the top level is not an object; nothing loaded");
        return std::nullopt;
    }
    return json;
}

void AnimDataReader::CheckKeys(const nlohmann::json& object, std::string_view item,
                               std::initializer_list<std::string_view> known) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        // rfind with position 0 tests only the start of the key: "//note" is skipped, "a//b" is
        // reported unless known.
        if (key.rfind("//", 0) == 0)
            continue;
        if (std::find(known.begin(), known.end(), key) == known.end())
            Warn(item, "unknown key '" + key + "'; ignored");
    }
}

float AnimDataReader::Number(const nlohmann::json& object, const char* key, std::string_view item,
                             float fallback, float min, float max) const {
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_number()) {
        Warn(item, std::string("'") + key + "' is not a number; " + std::to_string(fallback) + " used");
        return fallback;
    }
    double v = it->get<double>();
    // The range test runs on the double, so a value such as 1e300 is compared with max before it
    // could overflow a float. NaN compares false with both limits, hence the separate isfinite
    // test. The fallback itself is not checked against the range.
    if (!std::isfinite(v) || v < min || v > max) {
        Warn(item, std::string("'") + key + "' is outside " + std::to_string(min) + " .. " +
                       std::to_string(max) + "; " + std::to_string(fallback) + " used");
        return fallback;
    }
    return float(v);
}

bool AnimDataReader::Bool(const nlohmann::json& object, const char* key, std::string_view item,
                          bool fallback) const {
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_boolean()) {
        Warn(item,
             std::string("'") + key + "' is not true or false; " + (fallback ? "true" : "false") + " used");
        return fallback;
    }
    return it->get<bool>();
}

std::string AnimDataReader::Text(const nlohmann::json& object, const char* key, std::string_view item,
                                 std::string fallback) const {
    auto it = object.find(key);
    if (it == object.end())
        return fallback;
    if (!it->is_string()) {
        Warn(item, std::string("'") + key + "' is not a text; ignored");
        return fallback;
    }
    return it->get<std::string>();
}

std::vector<AnimationEvent> AnimDataReader::Events(const nlohmann::json& object,
                                                   std::string_view item) const {
    std::vector<AnimationEvent> out;
    auto it = object.find("events");
    if (it == object.end())
        return out;
    if (!it->is_array()) {
        Warn(item, "'events' is not a list; ignored");
        return out;
    }
    int n = 0;
    for (const auto& e : *it) {
        // n also counts dropped entries, so the number is the entry's position in the file, from
        // 0.
        std::string where = std::string(item) + ", event " + std::to_string(n++);
        if (!e.is_object()) {
            Warn(where, "not an object; dropped");
            continue;
        }
        CheckKeys(e, where, {"time", "function", "string", "float", "int"});
        auto fn = e.find("function");
        if (fn == e.end() || !fn->is_string() || fn->get<std::string>().empty()) {
            Warn(where, "no 'function' name; dropped");
            continue;
        }
        auto t = e.find("time");
        // Written as a negated in-range test so that NaN, which fails both comparisons, is dropped
        // too.
        if (t == e.end() || !t->is_number() || !(t->get<double>() >= 0.0 && t->get<double>() <= 1.0)) {
            Warn(where, "'time' must be a number from 0 to 1; dropped");
            continue;
        }
        AnimationEvent ev;
        ev.function = fn->get<std::string>();
        ev.time = float(t->get<double>());
        ev.stringParameter = Text(e, "string", where, "");
        ev.floatParameter = Number(e, "float", where, 0.0f, -1e9f, 1e9f);
        if (auto i = e.find("int"); i != e.end()) {
            if (i->is_number_integer() && i->get<std::int64_t>() >= INT32_MIN &&
                i->get<std::int64_t>() <= INT32_MAX)
                ev.intParameter = int(i->get<std::int64_t>());
            else
                Warn(where, "'int' is not a 32-bit integer; 0 used");
        }
        out.push_back(std::move(ev));
    }
    // Files may list events in any order. Times 0.5, 0.2, 0.5 come out as 0.2 and then the two at
    // 0.5, still in the order written.
    std::stable_sort(out.begin(), out.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return out;
}

}  // namespace qv
