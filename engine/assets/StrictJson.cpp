/*
 * Parses JSON through nlohmann with a callback that watches each event and stops at the first
 * breach of the stricter rules. The callback keeps a stack with one frame per open object, used to
 * spot repeated keys and to name where they occur. Faults from the callback and from the library
 * both end up in the same error string, so no parse exception reaches the caller.
 */
#include "engine/assets/StrictJson.h"

#include <cmath>
#include <set>
#include <vector>

namespace qv {
namespace {
// Thrown from the parser callback to stop at the first fault; caught in Parse, never beyond.
struct Refusal {
    std::string text;
};

// State of one open object: the keys seen so far and the latest one. Arrays get no frame, so error
// paths carry no array indices.
struct Frame {
    std::set<std::string, std::less<>> keys;
    std::string current;
};

// Joins the current keys of the enclosing objects and leaves out the innermost frame, whose
// current is still the previous key. For {"a":{"b":1,"b":2}} the frames hold "a" and "b", and the
// result is "a/b".
std::string KeyPath(const std::vector<Frame>& frames, const std::string& last) {
    std::string path;
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        if (frames[i].current.empty())
            continue;
        path += frames[i].current;
        path += '/';
    }
    return path + last;
}

std::string StripPrefix(std::string what) {
    // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
    if (!what.empty() && what.front() == '[') {
        std::size_t close = what.find("] ");
        if (close != std::string::npos)
            what.erase(0, close + 2);
    }
    return what;
}
}  // namespace

std::optional<nlohmann::json> StrictJson::Parse(std::string_view text, std::string* error,
                                                std::size_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<nlohmann::json> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (text.size() > maxBytes)
        return fail("too large (" + std::to_string(text.size()) + " bytes, the limit is " +
                    std::to_string(maxBytes) + ")");

    std::vector<Frame> frames;
    auto callback = [&frames](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using E = nlohmann::json::parse_event_t;
        if (depth > kMaxDepth)
            throw Refusal{"nested deeper than " + std::to_string(kMaxDepth) + " levels"};
        switch (event) {
            case E::object_start:
                frames.emplace_back();
                break;
            case E::object_end:
                if (!frames.empty())
                    frames.pop_back();
                break;
            case E::key: {
                if (frames.empty())
                    break;
                const std::string& key = parsed.get_ref<const std::string&>();
                Frame& top = frames.back();
                // Each object has its own set, so siblings may share key names; insert reports
                // false only for a repeat within the same object.
                if (!top.keys.insert(key).second)
                    throw Refusal{"duplicate key \"" + key + "\" at " + KeyPath(frames, key)};
                top.current = key;
                break;
            }
            case E::value:
                if (parsed.is_number_float() && !std::isfinite(parsed.get<double>()))
                    throw Refusal{"a number is not finite"};
                break;
            default:
                break;
        }
        // Returning true keeps the element; false would make nlohmann drop it silently.
        return true;
    };
    try {
        // The last two arguments turn exceptions on and leave comments in the text as syntax
        // errors.
        return nlohmann::json::parse(text.begin(), text.end(), callback, true, false);
    } catch (const Refusal& r) {
        return fail(r.text);
    } catch (const nlohmann::json::exception& e) {
        return fail(StripPrefix(e.what()));
    } catch (const std::exception& e) {
        return fail(std::string("unreadable: ") + e.what());
    }
}

}  // namespace qv
