#pragma once
#include <cstddef>
#include <memory>
#include <string_view>

#include "engine/assets/Template.h"

namespace qv {

class GameObject;
class World;

/// Loads templates (prefabs) by resource path and instantiates them: "Prefabs/Levels/level_01"
/// reads <asset root>/Prefabs/Levels/level_01.json (qv::Resources, confined to the asset root).
/// Parsed templates are cached by file; nested templates are expanded when their includer
/// loads. Main thread only. The format and the rules for bad input are in docs/templates.md.
///
/// Every fault costs one log line naming the file (and the object, when there is one): a
/// missing, refused, oversized or malformed file loads nothing; a bad item inside a file
/// (unknown component or field, wrong value, absurd number, unresolved reference, missing or
/// self-including nested template) is dropped and the rest loads.
class TemplateLoader {
  public:
    /// Files larger than this are refused unread.
    static constexpr std::size_t kMaxFileBytes = std::size_t(4) << 20;
    /// Nested templates may include each other this deep.
    static constexpr int kMaxNesting = 16;

    /// The template at `resourcePath` (".json" added when the name has no such file), from the
    /// cache when it was loaded before. Null, after one error line, when it cannot load.
    /// Register every component type before the first load: a template that loaded while a type
    /// was missing is parsed again once new types are registered.
    static std::shared_ptr<const Template> Load(std::string_view resourcePath);

    /// Parses a template from text that is not a file (tests, tools, the fuzzer). `sourceName`
    /// names it in log lines. Nested templates still load from the asset root. Not cached.
    static std::shared_ptr<const Template> Parse(std::string_view jsonText, std::string_view sourceName);

    /// Loads and instantiates in `world` under `parent` (or as a root); every field and reference is
    /// set before any Awake. Returns the root, or null (after one line) when nothing loads.
    static GameObject* Instantiate(World& world, std::string_view resourcePath, GameObject* parent = nullptr);
    /// Same, in the parent's world, or else the active world (null with an error line when none).
    static GameObject* Instantiate(std::string_view resourcePath, GameObject* parent = nullptr);

    /// True when a template file exists at `resourcePath` (no parse, no log line). Lets callers
    /// pick a fallback without an error being logged for the first choice.
    static bool Exists(std::string_view resourcePath);

    /// Forgets every cached template (tests, asset reloads). Templates already handed out stay valid.
    static void ClearCache();
};

}  // namespace qv
