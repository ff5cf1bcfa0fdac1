#pragma once
#include <vector>

#include "engine/core/Ref.h"

namespace qv {

class Component;
class GameObject;
class Template;
class World;
struct TemplateComponent;

/// Creates the objects of one Template instance, a slice at a time, so that a big scene can be
/// built over several frames. Order of use: Build (until Built) → ResolveReferences → and, when
/// the roots were held inactive, ActivateRoots. Template::Instantiate does all of it at once.
///
/// Lifetime: the Template and the World must outlive the builder. Objects that get destroyed
/// while the build is spread over frames are skipped (with their subtrees), never touched.
class TemplateBuilder {
  public:
    /// Prepares an instance of `tmpl` in `world` under `parent` (null: roots). With
    /// `holdRootsInactive`, every root is created inactive so that nothing of it wakes before
    /// ActivateRoots; the roots' own active flags are applied then.
    TemplateBuilder(const Template& tmpl, World& world, GameObject* parent, bool holdRootsInactive);
    TemplateBuilder(const TemplateBuilder&) = delete;
    TemplateBuilder& operator=(const TemplateBuilder&) = delete;

    /// Creates up to `maxObjects` more objects (components and plain fields included). Returns
    /// how many were created. Call under World::DeferActivation unless the roots are held.
    int Build(int maxObjects);
    /// True once every object was created (or skipped).
    bool Built() const { return next >= total; }
    /// Objects created or skipped so far.
    int Done() const { return next; }
    /// Objects one instance has in all.
    int Total() const { return total; }

    /// Points every reference field at its target. Call once, after Built and before activation,
    /// so that Awake sees references set.
    void ResolveReferences();
    /// Applies the roots' own active flags (held roots only). Wakes the instance: call it under
    /// World::DeferActivation so that every Awake runs after all roots are switched on.
    void ActivateRoots();

    /// The root objects created so far, in file order (destroyed ones read null).
    std::vector<GameObject*> Roots() const;

  private:
    struct Made {
        Ref<Component> component;
        void* fieldObject = nullptr;
        const TemplateComponent* source = nullptr;
        int objectIndex = 0;
    };

    const Template& tmpl;
    World& world;
    Ref<GameObject> parent;
    bool hadParent = false;
    bool holdRoots = false;
    int next = 0;
    int total = 0;
    std::vector<Ref<GameObject>> created;  // by object index
    std::vector<Made> made;                // components that have reference fields
};

}  // namespace qv
