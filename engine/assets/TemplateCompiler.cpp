/*
 * Turns a parsed JSON document into a flat, checked list of objects wrapped in a Template. One
 * Compilation walks the object nodes depth first, so that parents land before their children, and
 * converts plain field values as it meets them. References wait in a queue until the whole tree
 * stands, because they may name objects that come later in the file. Nested templates arrive
 * already compiled from the loader callback and are copied in with shifted indices, then changed
 * by the overrides. A fault is logged and as a rule costs only the piece it sits in; null comes
 * back only when the top level or the single root is unusable.
 */
#include "engine/assets/TemplateCompiler.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace qv {
namespace {
using nlohmann::json;

// A short picture of a JSON value for log lines: its kind and, when small, the value itself.
std::string Describe(const json& j) {
    std::string kind;
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return j.get<bool>() ? "true" : "false";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
        case json::value_t::number_float:
            kind = "the number ";
            break;
        case json::value_t::string:
            kind = "the text ";
            break;
        case json::value_t::array:
            return "a list of " + std::to_string(j.size());
        case json::value_t::object:
            return "an object";
        default:
            return "an unreadable value";
    }
    // The replace handler keeps dump from throwing on ill-formed UTF-8, so building a log line
    // cannot abort the compile.
    std::string text = j.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > 40)
        text = text.substr(0, 37) + "...";
    return kind + text;
}

std::string Limit(double limit) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", limit);
    return buf;
}

// JSON has no comments, so authors may write notes as keys that start with "//". Each loop over an
// object's keys skips them before it complains about unknown names, and a new loop has to do the
// same.
bool IsComment(const std::string& key) {
    return key.size() >= 2 && key[0] == '/' && key[1] == '/';
}

// Accepts JSON integers and floats but not booleans, which nlohmann does not count as numbers. The
// bound is inclusive.
std::optional<double> Number(const json& j, double limit) {
    if (!j.is_number())
        return std::nullopt;
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limit)
        return std::nullopt;
    return d;
}

bool ReadVec3(const json& j, glm::vec3& out) {
    if (!j.is_array() || j.size() != 3)
        return false;
    // Filled in a local first, so that a bad third entry leaves `out` untouched and the caller
    // keeps its old value.
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        auto d = Number(j[std::size_t(i)], TemplateCompiler::kMaxVector);
        if (!d)
            return false;
        v[i] = float(*d);
    }
    out = v;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Takes "#RRGGBB", "#RRGGBBAA" or a list of 3 or 4 numbers. Alpha stays 1 when it is not given.
// List entries are not held to 0..1, only to kMaxVector.
bool ReadColor(const json& j, glm::vec4& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return false;
        glm::vec4 c(1.0f);
        // Reads one digit pair per turn, at i + 1 and i + 2 because of the '#'. For "#FF8000", i =
        // 0 gives FF = 1.0, i = 2 gives 80 = 128/255, about 0.502, and i = 4 gives 00 = 0; i = 6
        // ends the loop.
        for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
            int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
            if (hi < 0 || lo < 0)
                return false;
            c[int(i / 2)] = float(hi * 16 + lo) / 255.0f;
        }
        out = c;
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        return false;
    glm::vec4 c(1.0f);
    for (std::size_t i = 0; i < j.size(); ++i) {
        auto d = Number(j[i], TemplateCompiler::kMaxVector);
        if (!d)
            return false;
        c[int(i)] = float(*d);
    }
    out = c;
    return true;
}

// An integer written as a JSON integer, or as a float with no fraction (tools write 5.0).
std::optional<std::int64_t> Integer(const json& j) {
    if (j.is_number_integer()) {
        // nlohmann counts unsigned values as integers too; one above INT64_MAX would turn negative
        // in the conversion below.
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
            return std::nullopt;
        return j.get<std::int64_t>();
    }
    if (j.is_number_float()) {
        double d = j.get<double>();
        // The bound lies just under 2^53 (about 9.007e15), where doubles still hold each whole
        // number exactly, and it also keeps the cast defined. 5.0 gives 5, while 5.5 falls through
        // to nothing.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15)
            return std::int64_t(d);
    }
    return std::nullopt;
}

// Converts a JSON value to what `f` holds, with the template's limits. On failure `why` says
// what was expected and what came.
bool Convert(const FieldInfo& f, const json& j, FieldValue& out, std::string& why) {
    // Returns false so that a case can log and leave in one statement: `return expected("a
    // text")`.
    auto expected = [&](const std::string& what) {
        why = "expected " + what + ", got " + Describe(j);
        return false;
    };
    switch (f.kind) {
        case FieldKind::Int: {
            auto i = Integer(j);
            if (!i)
                return expected("an integer");
            // The value travels as 64 bits but must fit an int. The check belongs here, where the
            // log line can still show what the author wrote.
            if (*i < INT32_MIN || *i > INT32_MAX)
                return expected("an integer within 32 bits");
            out = *i;
            return true;
        }
        case FieldKind::Float: {
            auto d = Number(j, TemplateCompiler::kMaxFloat);
            if (!d)
                return expected("a finite number within ±" + Limit(TemplateCompiler::kMaxFloat));
            out = *d;
            return true;
        }
        case FieldKind::Bool:
            if (!j.is_boolean())
                return expected("true or false");
            out = j.get<bool>();
            return true;
        case FieldKind::Text:
            if (!j.is_string())
                return expected("a text");
            out = j.get<std::string>();
            return true;
        case FieldKind::OptionalText:
            if (j.is_null()) {
                // The empty alternative stands for "no text", which keeps null apart from an empty
                // text.
                out = std::monostate{};
                return true;
            }
            if (!j.is_string())
                return expected("a text or null");
            out = j.get<std::string>();
            return true;
        // An enum may be written by member name or by number. A number passes only if a member has
        // that value, so a field never receives one outside its enum. The member names go into the
        // message to show the author the choices.
        case FieldKind::Enum: {
            const EnumInfo* info = f.enumInfo;
            std::string names;
            if (info)
                for (const auto& [name, value] : info->members)
                    names += (names.empty() ? "" : ", ") + name;
            std::string what = "one of " + (info ? info->typeName : std::string("?")) + " (" + names + ")";
            if (!info)
                return expected(what);
            if (j.is_string()) {
                auto v = info->Parse(j.get_ref<const std::string&>());
                if (!v)
                    return expected(what);
                out = std::int64_t(*v);
                return true;
            }
            auto i = Integer(j);
            // The range test must stand before NameOf: a wide value such as 4294967296 would
            // otherwise be cut to 0 and could match a member by accident.
            if (!i || *i < INT32_MIN || *i > INT32_MAX || !info->NameOf(int(*i)))
                return expected(what);
            out = *i;
            return true;
        }
        case FieldKind::Vec3: {
            glm::vec3 v;
            if (!ReadVec3(j, v))
                return expected("[x, y, z] of finite numbers within ±" + Limit(TemplateCompiler::kMaxVector));
            out = v;
            return true;
        }
        case FieldKind::Color: {
            glm::vec4 c;
            if (!ReadColor(j, c))
                return expected("a colour [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"");
            out = c;
            return true;
        }
        case FieldKind::IntList: {
            if (!j.is_array())
                return expected("a list of integers");
            // Lists are all or nothing, here and in the list kinds below: one bad element refuses
            // the whole field, and the message shows that element rather than the list.
            std::vector<std::int64_t> list;
            for (const json& e : j) {
                auto i = Integer(e);
                if (!i || *i < INT32_MIN || *i > INT32_MAX) {
                    why = "expected a list of integers within 32 bits, got " + Describe(e) + " in it";
                    return false;
                }
                list.push_back(*i);
            }
            out = std::move(list);
            return true;
        }
        case FieldKind::FloatList: {
            if (!j.is_array())
                return expected("a list of numbers");
            std::vector<double> list;
            for (const json& e : j) {
                auto d = Number(e, TemplateCompiler::kMaxFloat);
                if (!d) {
                    why = "expected a list of finite numbers within ±" + Limit(TemplateCompiler::kMaxFloat) +
                          ", got " + Describe(e) + " in it";
                    return false;
                }
                list.push_back(*d);
            }
            out = std::move(list);
            return true;
        }
        case FieldKind::TextList: {
            if (!j.is_array())
                return expected("a list of texts");
            std::vector<std::string> list;
            for (const json& e : j) {
                if (!e.is_string()) {
                    why = "expected a list of texts, got " + Describe(e) + " in it";
                    return false;
                }
                list.push_back(e.get<std::string>());
            }
            out = std::move(list);
            return true;
        }
        case FieldKind::Vec3List: {
            if (!j.is_array())
                return expected("a list of [x, y, z]");
            std::vector<glm::vec3> list;
            for (const json& e : j) {
                glm::vec3 v;
                if (!ReadVec3(e, v)) {
                    why = "expected a list of [x, y, z] of finite numbers within ±" +
                          Limit(TemplateCompiler::kMaxVector) + ", got " + Describe(e) + " in it";
                    return false;
                }
                list.push_back(v);
            }
            out = std::move(list);
            return true;
        }
        case FieldKind::ObjectRef:
        case FieldKind::ObjectRefList:
            break;  // references are resolved once the whole tree is known
    }
    // Reached for reference kinds, which SetField queues before it would call Convert, and for a
    // kind that has no case above.
    why = "this field cannot be set from a template";
    return false;
}

// Keeps one entry per field, matched by its FieldInfo pointer. A second write replaces the first
// in its old place, which is how an override beats the value that came with the nested template.
void Assign(TemplateComponent& tc, TemplateField field) {
    for (TemplateField& existing : tc.fields)
        if (existing.field == field.field) {
            existing = std::move(field);
            return;
        }
    tc.fields.push_back(std::move(field));
}

// A reference field that waits for ResolvePending. It names its component by indices, since
// pointers into the object list would dangle when the list grows during the walk.
struct PendingRef {
    int object = 0;
    int component = 0;
    const FieldInfo* field = nullptr;
    json value;
    std::string path;    // where it was written, for log lines
    std::string prefix;  // "override 'X/Y': " when written as an override
};

// The state of one compile. It serves for a single Run, which moves the object list out at the
// end, and it holds `source` and `loadNested` by reference, so both must outlive it.
class Compilation {
  public:
    Compilation(const std::string& source, const TemplateCompiler::NestedLoader& loadNested)
        : source(source), loadNested(loadNested) {}

    std::shared_ptr<const Template> Run(const json& doc) {
        if (!doc.is_object()) {
            Log::Error("Template '" + source + "': the top level must be a JSON object, got " +
                       Describe(doc));
            return nullptr;
        }
        // Either key alone makes the document a scene. With "scene" but no "objects" the result is
        // a valid scene without any object, not a failure.
        scene = doc.contains("objects") || doc.contains("scene");
        if (scene) {
            for (const auto& [key, value] : doc.items()) {
                if (key == "scene") {
                    if (!value.is_string())
                        Warn("", "\"scene\" must be a text (the scene's name), got " + Describe(value));
                } else if (key != "objects" && !IsComment(key)) {
                    Warn("", "unknown key \"" + key + "\" (ignored)");
                }
            }
            auto it = doc.find("objects");
            if (it != doc.end()) {
                if (!it->is_array())
                    Warn("", "\"objects\" must be a list of objects, got " + Describe(*it));
                else
                    for (const json& node : *it)
                        Node(node, -1, "", 0);
            }
        } else {
            // The document itself is the root node and lands at index 0, which Resolve and Inline
            // rely on.
            Node(doc, -1, "", 0);
            if (objects.empty())
                return nullptr;  // the root's own fault was logged
        }
        // Must run after the last Node call, when names, ids and child lists are complete, and
        // before the object list is moved away.
        ResolvePending();
        return std::make_shared<const Template>(source, scene, std::move(objects));
    }

  private:
    // Also handed to the nested loader, so that its log lines can name the object that asked for
    // the template.
    std::string Where(const std::string& path) const {
        return path.empty() ? "Template '" + source + "'"
                            : "Template '" + source + "', object '" + path + "'";
    }
    void Warn(const std::string& path, const std::string& what) const {
        Log::Warning(Where(path) + ": " + what);
    }

    // The one place where objects are added, because `objects`, `children` and `roots` must grow
    // together: children[i] belongs to objects[i]. The parent index is read before `o` is moved
    // from.
    int AddObject(TemplateObject o) {
        int index = int(objects.size());
        int parent = o.parent;
        objects.push_back(std::move(o));
        children.emplace_back();
        if (parent >= 0)
            children[std::size_t(parent)].push_back(index);
        else
            roots.push_back(index);
        return index;
    }

    // Asked before anything is added, with the full size of a nested template, so that one goes in
    // whole or not at all. With 10 places left, a nested template of 12 is refused, yet a single
    // object after it still fits. Only the first refusal is logged.
    bool Room(int count, const std::string& path) {
        if (int(objects.size()) + count <= TemplateCompiler::kMaxObjects)
            return true;
        if (!overflowReported) {
            overflowReported = true;
            Warn(path, "more than " + std::to_string(TemplateCompiler::kMaxObjects) +
                           " objects; this object and every later one that does not fit are dropped");
        }
        return false;
    }

    // Copies a compiled nested template in as a subtree under `parent`; returns its root index.
    int Inline(const Template& nested, int parent) {
        // Object k of the nested template lands at base + k. With base 5, a nested parent index 0
        // becomes 5 and a reference target 2 becomes 7; the nested root, whose parent is -1, goes
        // under `parent`.
        int base = int(objects.size());
        for (const TemplateObject& no : nested.Objects()) {
            TemplateObject copy = no;
            copy.parent = no.parent < 0 ? parent : no.parent + base;
            // The nested template is shared, so the targets are shifted in the copy. Its
            // references were resolved by its own compile and still point inside the same subtree
            // after the shift.
            for (TemplateComponent& tc : copy.components)
                for (TemplateField& f : tc.fields)
                    for (int& t : f.targets)
                        if (t >= 0)
                            t += base;
            // AddObject also enters the copy in the child lists, so paths can lead into a nested
            // subtree. Ids are not carried over: "#id" finds only ids written in this document.
            AddObject(std::move(copy));
        }
        return base;
    }

    // "Prefabs/Levels/level_01" gives "level_01"; a name without a slash comes back whole. It
    // serves in log lines until the nested template is loaded and its root's name is known.
    static std::string LeafName(const std::string& resource) {
        std::size_t slash = resource.rfind('/');
        return slash == std::string::npos ? resource : resource.substr(slash + 1);
    }

    // Compiles one object node and then, by recursion, its children. The object is added before
    // its keys are read, since the helpers address it by index, and a return before that point
    // drops the node with everything under it.
    void Node(const json& j, int parent, const std::string& parentPath, int depth) {
        auto join = [&](const std::string& name) {
            return parentPath.empty() ? name : parentPath + "/" + name;
        };
        if (!j.is_object()) {
            Warn(parentPath, "an entry of the object list must be a JSON object, got " + Describe(j));
            return;
        }
        // Bounds the recursion. The root has depth 0, so an object at depth kMaxObjectDepth is the
        // first to be dropped, together with its subtree.
        if (depth >= TemplateCompiler::kMaxObjectDepth) {
            Warn(parentPath, "objects nested deeper than " +
                                 std::to_string(TemplateCompiler::kMaxObjectDepth) + " levels are dropped");
            return;
        }
        std::string name = "GameObject";
        bool hasName = false;
        // Kept back until the name is settled, so that the warning carries the object's real path.
        std::string nameProblem;
        if (auto it = j.find("name"); it != j.end()) {
            if (it->is_string()) {
                name = it->get<std::string>();
                hasName = true;
            } else {
                nameProblem = "\"name\" must be a text, got " + Describe(*it);
            }
        }
        std::shared_ptr<const Template> nested;
        std::string nestedName;
        if (auto it = j.find("template"); it != j.end()) {
            if (!it->is_string()) {
                Warn(join(name), "\"template\" must be a resource path text, got " + Describe(*it) +
                                     "; the object is dropped");
                return;
            }
            nestedName = it->get<std::string>();
            if (!hasName)
                name = LeafName(nestedName);
            nested = loadNested(nestedName, Where(join(name)));
            if (!nested)
                return;  // the loader wrote the line
            // Inline puts the subtree under one parent and hands back one root index, which a
            // scene with any number of roots cannot give.
            if (nested->IsScene() || nested->ObjectCount() == 0) {
                Warn(join(name), "nested template '" + nestedName + "' is a scene, not a template; dropped");
                return;
            }
            if (!hasName)
                name = nested->Objects().front().name;
        }
        // Only now is the name final: the node's own "name" first, then the name of the nested
        // root, else "GameObject".
        const std::string path = join(name);
        if (!nameProblem.empty())
            Warn(path, nameProblem);
        // Walk splits paths at '/', so no segment can ever equal such a name. The object is kept;
        // "#id" still reaches it.
        if (hasName && name.find('/') != std::string::npos)
            Warn(path, "a name with '/' cannot be found by path");

        int index;
        if (nested) {
            if (!Room(nested->ObjectCount(), path))
                return;
            index = Inline(*nested, parent);
            // Paths in this document go by the new name, while `source` and `path` keep pointing
            // at the nested file that wrote the object.
            objects[std::size_t(index)].name = name;
        } else {
            if (!Room(1, path))
                return;
            TemplateObject o;
            o.name = name;
            o.parent = parent;
            o.source = source;
            o.path = path;
            index = AddObject(std::move(o));
        }

        // Keys that are read outside the loop below are listed too, so that they do not count as
        // unknown.
        static const std::set<std::string, std::less<>> known = {
            "name", "id", "layer", "active", "transform", "components", "children", "template", "overrides"};
        // On a nested object these keys act on the copied root: "layer", "active" and "transform"
        // replace its values, and whatever is absent or faulty stays as the nested template had
        // it.
        for (const auto& [key, value] : j.items()) {
            if (IsComment(key))
                continue;
            if (!known.count(key)) {
                Warn(path, "unknown key \"" + key + "\" (ignored)");
                continue;
            }
            if (key == "id") {
                if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
                    // emplace does not overwrite, so a repeated id keeps pointing at the first
                    // object and the second one simply has no id.
                    Warn(path, "\"id\" must be a non-empty text, got " + Describe(value));
                } else if (!ids.emplace(value.get<std::string>(), index).second) {
                    Warn(path, "the id \"" + value.get<std::string>() + "\" is already used by '" +
                                   objects[std::size_t(ids[value.get<std::string>()])].path +
                                   "'; the first keeps it");
                }
            } else if (key == "layer") {
                auto layer = Integer(value);
                if (!layer || *layer < 0 || *layer > 31)
                    Warn(path, "\"layer\" must be an integer 0..31, got " + Describe(value));
                else
                    objects[std::size_t(index)].layer = int(*layer);
            } else if (key == "active") {
                if (!value.is_boolean())
                    Warn(path, "\"active\" must be true or false, got " + Describe(value));
                else
                    objects[std::size_t(index)].active = value.get<bool>();
            } else if (key == "transform") {
                ReadTransform(value, index, path);
            } else if (key == "overrides" && !nested) {
                Warn(path,
                     "\"overrides\" only applies to an object made from a nested \"template\" (ignored)");
            }
        }
        // On a nested object these components are added behind the ones its root already has; they
        // do not replace any of the same type.
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array())
                Warn(path, "\"components\" must be a list, got " + Describe(*it));
            else
                for (const json& c : *it)
                    ReadComponent(c, index, path);
        }
        // Children written here also come after those of the nested root. Walk takes the first
        // match, so when both have a child of the same name, a path finds the nested one.
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array())
                Warn(path, "\"children\" must be a list, got " + Describe(*it));
            else
                for (const json& child : *it)
                    Node(child, index, path, depth + 1);
        }
        // Last on purpose: overrides look up objects and components in the finished subtree, so
        // they can also reach what "components" and "children" just added, and as the later write
        // they win.
        if (nested)
            if (auto it = j.find("overrides"); it != j.end())
                ReadOverrides(*it, index, path, nestedName);
    }

    void ReadTransform(const json& t, int index, const std::string& path) {
        if (!t.is_object()) {
            Warn(path, "\"transform\" must be an object {\"position\", \"rotation\", \"scale\"}, got " +
                           Describe(t));
            return;
        }
        const std::string range =
            " must be [x, y, z] of finite numbers within ±" + Limit(TemplateCompiler::kMaxVector);
        for (const auto& [key, value] : t.items()) {
            if (IsComment(key))
                continue;
            glm::vec3 v;
            bool known = key == "position" || key == "rotation" || key == "scale";
            if (!known) {
                Warn(path, "unknown transform key \"" + key + "\" (ignored)");
                continue;
            }
            // Each key stands alone: a bad "scale" keeps the scale the object had, and a good
            // "position" beside it still counts.
            if (!ReadVec3(value, v)) {
                Warn(path, "transform " + key + range + ", got " + Describe(value));
                continue;
            }
            TemplateObject& o = objects[std::size_t(index)];
            if (key == "position")
                o.position = v;
            else if (key == "rotation")
                o.rotation = Transform::FromEuler(v);
            else
                o.scale = v;
        }
    }

    void ReadComponent(const json& c, int index, const std::string& path) {
        if (!c.is_object()) {
            Warn(path,
                 "a component must be an object {\"type\": ..., \"fields\": {...}}, got " + Describe(c));
            return;
        }
        auto type = c.find("type");
        if (type == c.end() || !type->is_string()) {
            Warn(path, "a component has no \"type\" text; dropped");
            return;
        }
        const std::string& typeName = type->get_ref<const std::string&>();
        const ComponentTypeInfo* info = ComponentRegistry::Find(typeName);
        if (!info) {
            Warn(path, "unknown component type '" + typeName + "'; dropped");
            return;
        }
        TemplateComponent tc;
        tc.type = info;
        for (const auto& [key, value] : c.items()) {
            if (key == "type" || key == "fields" || IsComment(key))
                continue;
            if (key == "enabled") {
                if (value.is_boolean())
                    tc.enabled = value.get<bool>();
                else
                    Warn(path, "component '" + typeName + "': \"enabled\" must be true or false, got " +
                                   Describe(value));
                continue;
            }
            Warn(path,
                 "component '" + typeName + "': unknown key \"" + key + "\" (fields go inside \"fields\")");
        }
        auto& list = objects[std::size_t(index)].components;
        int ci = int(list.size());
        // Stored before its fields are read, because SetField finds it by object index and
        // position in this list. If "fields" is not an object, the component therefore stays,
        // without any field set.
        list.push_back(std::move(tc));
        if (auto fields = c.find("fields"); fields != c.end()) {
            if (!fields->is_object()) {
                Warn(path,
                     "component '" + typeName + "': \"fields\" must be an object, got " + Describe(*fields));
                return;
            }
            for (const auto& [key, value] : fields->items())
                if (!IsComment(key))
                    SetField(index, ci, key, value, path, "");
        }
    }

    // Writes one field, both for a component's own "fields" (empty `prefix`) and for overrides. A
    // refused value leaves what was there before, such as the value from the nested template.
    void SetField(int index, int ci, const std::string& fieldName, const json& value, const std::string& path,
                  const std::string& prefix) {
        TemplateComponent& tc = objects[std::size_t(index)].components[std::size_t(ci)];
        const std::string typeName = tc.type->name;
        const FieldInfo* f = tc.type->fields->Find(fieldName);
        if (!f) {
            Warn(path, prefix + "component '" + typeName + "' has no field '" + fieldName + "'");
            return;
        }
        const std::string label = prefix + "field '" + typeName + "." + fieldName + "': ";
        // Only the shape is checked here, not whether the target exists, since it may stand
        // further down in the file.
        if (f->kind == FieldKind::ObjectRef) {
            if (!value.is_null() && !value.is_string()) {
                Warn(path, label + "expected a reference (\"#id\", a path or null), got " + Describe(value));
                return;
            }
            pending.push_back(PendingRef{index, ci, f, value, path, prefix});
            return;
        }
        if (f->kind == FieldKind::ObjectRefList) {
            // Null entries pass the check here but are skipped in ResolvePending, so ["A", null,
            // "B"] ends up with two targets.
            bool ok = value.is_array();
            if (ok)
                for (const json& e : value)
                    ok = ok && (e.is_string() || e.is_null());
            if (!ok) {
                Warn(path,
                     label + "expected a list of references (\"#id\" or paths), got " + Describe(value));
                return;
            }
            pending.push_back(PendingRef{index, ci, f, value, path, prefix});
            return;
        }
        TemplateField tf;
        tf.field = f;
        std::string why;
        if (!Convert(*f, value, tf.value, why)) {
            Warn(path, label + why);
            return;
        }
        Assign(tc, std::move(tf));
    }

    // The object index a path of names leads to, from `start` (-1: the scene's roots).
    int Walk(int start, const std::string& path) const {
        int cur = start;
        std::size_t pos = 0;
        // With `<=`, a trailing slash still gives one more, empty segment and so fails: "A/" has
        // length 2 and is read again at pos 2. "A/B" has length 3, and pos goes 0, 2, 4 and ends
        // the loop. An empty path fails the same way.
        while (pos <= path.size()) {
            std::size_t slash = path.find('/', pos);
            if (slash == std::string::npos)
                slash = path.size();
            std::string seg = path.substr(pos, slash - pos);
            if (seg.empty())
                return -1;
            const std::vector<int>& kids = cur < 0 ? roots : children[std::size_t(cur)];
            int found = -1;
            // Siblings may share a name; the first in creation order wins.
            for (int k : kids)
                if (objects[std::size_t(k)].name == seg) {
                    found = k;
                    break;
                }
            if (found < 0)
                return -1;
            cur = found;
            pos = slash + 1;
        }
        return cur;
    }

    // Gives the object index for a reference, or -1. Paths start at the document's top, not at the
    // object that holds the field. In a plain template "Body/Wheel" begins with a child of the
    // root, and "." is the root itself; in a scene the first segment names a root object and "."
    // has no meaning.
    int Resolve(const std::string& text) const {
        if (!text.empty() && text[0] == '#') {
            auto it = ids.find(text.substr(1));
            return it == ids.end() ? -1 : it->second;
        }
        if (text == ".")
            return scene || objects.empty() ? -1 : 0;
        if (text.empty())
            return -1;
        return Walk(scene ? -1 : 0, text);
    }

    // Applies "Child/Type" keys below the nested root `base`. A key that leads nowhere is logged
    // and skipped, and the others still apply.
    void ReadOverrides(const json& ov, int base, const std::string& path, const std::string& nestedName) {
        if (!ov.is_object()) {
            Warn(path,
                 "\"overrides\" must be an object {\"Child/Type\": {\"field\": value}}, got " + Describe(ov));
            return;
        }
        for (const auto& [key, value] : ov.items()) {
            if (IsComment(key))
                continue;
            const std::string prefix = "override '" + key + "': ";
            // The last slash parts the object path from the component type: "Body/Wheel/Collider"
            // means type "Collider" on "Body/Wheel", while plain "Collider" means the nested root
            // itself.
            std::size_t slash = key.rfind('/');
            std::string objPath = slash == std::string::npos ? "" : key.substr(0, slash);
            std::string typeName = slash == std::string::npos ? key : key.substr(slash + 1);
            if (typeName.empty()) {
                Warn(path, prefix + "the key must end with a component type");
                continue;
            }
            int target = objPath.empty() ? base : Walk(base, objPath);
            if (target < 0) {
                Warn(path, prefix + "nested template '" + nestedName + "' has no object '" + objPath + "'");
                continue;
            }
            const auto& comps = objects[std::size_t(target)].components;
            int ci = -1;
            // Takes the first component of that type; a second one of the same type on the object
            // cannot be reached by an override.
            for (std::size_t i = 0; i < comps.size(); ++i)
                if (comps[i].type->name == typeName) {
                    ci = int(i);
                    break;
                }
            if (ci < 0) {
                Warn(path, prefix + "object '" +
                               (objPath.empty() ? objects[std::size_t(base)].name : objPath) +
                               "' has no component '" + typeName + "'");
                continue;
            }
            if (!value.is_object()) {
                Warn(path, prefix + "expected an object of fields, got " + Describe(value));
                continue;
            }
            for (const auto& [field, fieldValue] : value.items())
                if (!IsComment(field))
                    SetField(target, ci, field, fieldValue, path, prefix);
        }
    }

    // Works through the queue in the order the fields were written, so that through Assign a later
    // reference, such as one from an override, replaces an earlier one.
    void ResolvePending() {
        for (const PendingRef& p : pending) {
            TemplateComponent& tc = objects[std::size_t(p.object)].components[std::size_t(p.component)];
            const std::string label = p.prefix + "field '" + tc.type->name + "." + p.field->name + "': ";
            TemplateField tf;
            tf.field = p.field;
            tf.isRef = true;
            // Adds one target, and its text for later log lines, or logs the failure and leaves
            // `tf` as it was.
            auto one = [&](const std::string& text) {
                int target = Resolve(text);
                if (target < 0) {
                    Warn(p.path, label + "reference '" + text + "' does not resolve" +
                                     (text.empty() || text[0] == '#' ? " (no object has that id)"
                                                                     : " (no object at that path)"));
                    return false;
                }
                tf.targets.push_back(target);
                tf.refText += (tf.refText.empty() ? "" : ", ") + text;
                return true;
            };
            if (p.value.is_null()) {
                // No targets, but the entry is still assigned: it replaces a reference from the
                // nested template, and TemplateBuilder then clears the field.
                tf.refText = "null";
            } else if (p.value.is_string()) {
                if (!one(p.value.get<std::string>()))
                    continue;  // keeps whatever the field had (e.g. from the nested template)
            } else {
                // Unlike a single reference, a list is assigned even when some or all entries
                // fail; it then holds just the targets that were found, in file order.
                for (const json& e : p.value)
                    if (e.is_string())
                        one(e.get<std::string>());
            }
            Assign(tc, std::move(tf));
        }
    }

    const std::string& source;
    const TemplateCompiler::NestedLoader& loadNested;
    std::vector<TemplateObject> objects;
    // Child indices by object index, in creation order; kept only so that Walk can follow names
    // downwards.
    std::vector<std::vector<int>> children;
    std::vector<int> roots;
    // Maps an id, without its '#', to an object index; on a node with a nested template the id
    // stands for the copied root.
    std::map<std::string, int, std::less<>> ids;
    std::vector<PendingRef> pending;
    bool scene = false;
    bool overflowReported = false;
};
}  // namespace

// Each call gets its own Compilation, so ids, limits and pending references are not shared between
// documents, and a loader that compiles another template in the middle of this one does not
// disturb it.
std::shared_ptr<const Template> TemplateCompiler::Compile(const nlohmann::json& document,
                                                          const std::string& source,
                                                          const NestedLoader& loadNested) {
    Compilation c(source, loadNested);
    return c.Run(document);
}

}  // namespace qv
