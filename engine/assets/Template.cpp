/*
 * Creates live objects from a parsed template by running a TemplateBuilder to completion in one
 * call. Instantiate adds the single-root checks and then relies on InstantiateRoots for the work.
 */
#include "engine/assets/Template.h"

#include "engine/assets/TemplateBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

Template::Template(std::string name, bool scene, std::vector<TemplateObject> objects)
    : name(std::move(name)), scene(scene), objects(std::move(objects)) {}

std::vector<GameObject*> Template::InstantiateRoots(World& world, GameObject* parent) const {
    if (parent && &parent->GetWorld() != &world) {
        Log::Error("Template '" + name + "': the parent '" + parent->Path() + "' belongs to another world");
        return {};
    }
    TemplateBuilder builder(*this, world, parent, false);
    {
        // Holds back activation until this scope closes. References are resolved in a second pass
        // because an object may point to one created after it: object 0 can name object 5.
        World::DeferActivation defer(world);
        builder.Build(ObjectCount());
        builder.ResolveReferences();
    }  // every Awake and OnEnable of the instance runs here, in creation order
    return builder.Roots();
}

GameObject* Template::Instantiate(World& world, GameObject* parent) const {
    if (scene) {
        Log::Error("Template '" + name + "' is a scene; load it with SceneLoader");
        return nullptr;
    }
    if (objects.empty()) {
        Log::Error("Template '" + name + "' has no object to instantiate");
        return nullptr;
    }
    // The list is empty when the parent belongs to another world, which is already logged there.
    std::vector<GameObject*> roots = InstantiateRoots(world, parent);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace qv
