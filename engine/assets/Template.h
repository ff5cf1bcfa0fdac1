#pragma once
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/FieldTable.h"

namespace qv {

class GameObject;
class World;

/// One field assignment of a template component, already checked against the field table.
struct TemplateField {
    const FieldInfo* field = nullptr;
    FieldValue value;          ///< plain fields: the value to store
    bool isRef = false;        ///< references: `targets` instead of `value`
    std::vector<int> targets;  ///< object indices; a single reference holds 0 (null) or 1 entry
    std::string refText;       ///< the reference as written, for log lines
    /// A reference that fails at instantiation (target lacks the component) is logged once per
    /// template, not once per instance.
    mutable bool reported = false;
};

/// One component of a template object.
struct TemplateComponent {
    const ComponentTypeInfo* type = nullptr;  ///< never null
    bool enabled = true;
    std::vector<TemplateField> fields;  ///< one entry per field set (later writes replace earlier ones)
};

/// One object of a template. Objects are stored flat, parents before children, in the order
/// they are created (nested templates are already expanded in place).
struct TemplateObject {
    std::string name;
    int parent = -1;  ///< index of the parent object, or -1 for a root
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int layer = 0;
    bool active = true;
    std::vector<TemplateComponent> components;
    std::string source;  ///< the template file that wrote this object (for log lines)
    std::string path;    ///< the object's path of names within `source`
};

/// A parsed, checked and fully expanded object tree, ready to be instantiated any number of
/// times. Immutable once built; shared by the template cache (hold the shared_ptr that
/// TemplateLoader gives out for as long as you instantiate from it).
/// A template has exactly one root object; a scene (IsScene) may have any number.
class Template {
  public:
    /// Wraps already checked objects (TemplateCompiler makes them). `objects` must list parents
    /// before children; a non-scene template has exactly one root, at index 0.
    Template(std::string name, bool scene, std::vector<TemplateObject> objects);

    /// The resource path (or the source name given to TemplateLoader::Parse).
    const std::string& Name() const { return name; }
    /// True when the file was written as a scene (a list of root objects).
    bool IsScene() const { return scene; }
    /// Every object, parents first, in creation order.
    const std::vector<TemplateObject>& Objects() const { return objects; }
    /// Number of objects that one instance creates.
    int ObjectCount() const { return int(objects.size()); }

    /// Creates one instance in `world`, under `parent` (or as a root), with every field and
    /// reference set before any Awake runs (World::DeferActivation). Returns the root, or null
    /// (with an error line) for a scene or an empty template, or a parent of another world.
    GameObject* Instantiate(World& world, GameObject* parent = nullptr) const;
    /// Same for a template with any number of roots (scenes); returns the roots in file order.
    std::vector<GameObject*> InstantiateRoots(World& world, GameObject* parent = nullptr) const;

  private:
    std::string name;
    bool scene = false;
    std::vector<TemplateObject> objects;
};

}  // namespace qv
