#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationEvent.h"

namespace qv {

/// Shared reading of the animation data files (controllers and clip sets): loading through
/// Resources, strict JSON, and one log line per fault in one wording:
///   <kind> '<source>', <item>: <what>; <consequence>
/// Internal to the animation module.
class AnimDataReader {
  public:
    /// `kind` names the file type in log lines ("Animator controller", "Animation clips").
    AnimDataReader(std::string kind, std::string source) : kind(std::move(kind)), source(std::move(source)) {}

    /// Reads and parses `resourcePath` + ".json" below the asset root. Nothing (one error line)
    /// when the name is refused, the file is missing or too large, or the JSON is malformed.
    std::optional<nlohmann::json> LoadFile(std::string_view resourcePath) const;
    /// Parses `text` strictly. Nothing (one error line) when malformed.
    std::optional<nlohmann::json> ParseText(std::string_view text) const;

    /// Logs a warning about `item` (may be empty for the file as a whole).
    void Warn(std::string_view item, std::string_view text) const;
    /// Logs an error about `item`.
    void Error(std::string_view item, std::string_view text) const;

    /// Warns once for every key of `object` not in `known` (keys starting with "//" are comments).
    void CheckKeys(const nlohmann::json& object, std::string_view item,
                   std::initializer_list<std::string_view> known) const;
    /// A finite number at `key`, or `fallback` (with a warning when present but not a finite
    /// number, or outside [min, max]).
    float Number(const nlohmann::json& object, const char* key, std::string_view item, float fallback,
                 float min, float max) const;
    /// A bool at `key`, or `fallback` (with a warning when present but not a bool).
    bool Bool(const nlohmann::json& object, const char* key, std::string_view item, bool fallback) const;
    /// A text at `key`, or `fallback` (with a warning when present but not a text).
    std::string Text(const nlohmann::json& object, const char* key, std::string_view item,
                     std::string fallback) const;
    /// The "events" list of a clip: each {"time": 0..1, "function": text, "string", "float",
    /// "int"}; bad entries are dropped with a warning. Sorted by time (stable).
    std::vector<AnimationEvent> Events(const nlohmann::json& object, std::string_view item) const;

  private:
    std::string Prefix(std::string_view item) const;
    std::string kind;
    std::string source;
};

}  // namespace qv
