#pragma once
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace qv {

class Template;

/// Turns a parsed template or scene document into a checked, fully expanded Template (the format
/// is in docs/templates.md). Every fault in the document costs one log line naming the file and
/// the object, and only the faulty item is dropped; everything else still loads.
/// Stateless; TemplateLoader is the usual way in (it adds files, caching and cycle checks).
class TemplateCompiler {
  public:
    /// Loads a nested template that an object of the document names. `context` starts each log
    /// line the loader writes ("Template 'A', object 'A/B'"); the loader writes exactly one line
    /// when it returns null, and the compiler then drops the object silently.
    using NestedLoader =
        std::function<std::shared_ptr<const Template>(const std::string& name, const std::string& context)>;

    /// Transform values (position, rotation in degrees, scale), vec3 fields, point lists and
    /// colour channels must lie within ±kMaxVector: anything larger is a typo that physics
    /// would turn into NaNs.
    static constexpr double kMaxVector = 1e6;
    /// Float and float-list fields must lie within ±kMaxFloat.
    static constexpr double kMaxFloat = 1e9;
    /// One template expands to at most this many objects (nested templates included).
    static constexpr int kMaxObjects = 100000;
    /// Objects nested deeper than this within one file are dropped.
    static constexpr int kMaxObjectDepth = 64;

    /// Compiles `document` (from the file `source`, which only names it in log lines). Returns
    /// null, after one error line, when nothing can load: the top level is not an object, or the
    /// one root object of a template was dropped.
    static std::shared_ptr<const Template> Compile(const nlohmann::json& document, const std::string& source,
                                                   const NestedLoader& loadNested);
};

}  // namespace qv
