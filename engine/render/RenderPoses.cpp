/*
 * Keeps a table from objects to the components that supply their drawn pose, and builds the
 * matrices drawn from it. Register and Unregister edit the table and bump a generation number,
 * which tells callers that cache matrices to look again. WorldMatrix walks up the parents, asks
 * Find at each step and falls back to the plain transform when no pose is found or given.
 */
#include "engine/render/RenderPoses.h"

#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/IRenderPose.h"

namespace qv {
namespace {

// Holds the provider twice: owner tests false once the component is gone, and pose spares a second
// dynamic_cast but must not be read before that test.
struct Entry {
    Ref<Component> owner;
    const IRenderPose* pose = nullptr;
};

std::unordered_map<const GameObject*, Entry>& Map() {
    static std::unordered_map<const GameObject*, Entry> map;
    return map;
}

std::uint64_t generation = 0;

glm::mat4 Local(const Transform& t) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation());
    return glm::scale(m, t.LocalScale());
}

}  // namespace

void RenderPoses::Register(GameObject& object, Component& provider) {
    const auto* pose = dynamic_cast<const IRenderPose*>(&provider);
    if (!pose) {
        Log::Warning(std::string("RenderPoses: ") + provider.TypeName() + " on '" + object.Path() +
                     "' does not implement IRenderPose; not registered");
        return;
    }
    Map()[&object] = Entry{Ref<Component>(&provider), pose};
    ++generation;
    // Whatever was settled below the object is drawn at the provider's pose from now on.
    object.GetWorld().Journal().Note(object.GetTransform());
}

void RenderPoses::Unregister(const GameObject& object) {
    if (Map().erase(&object) > 0)
        ++generation;
}

std::uint64_t RenderPoses::Generation() {
    return generation;
}

const IRenderPose* RenderPoses::Find(const GameObject& object) {
    auto& map = Map();
    auto it = map.find(&object);
    if (it == map.end()) {
        return nullptr;
    }
    if (!it->second.owner) {
        map.erase(it);  // the provider died without unregistering
        return nullptr;
    }
    return it->second.pose;
}

int RenderPoses::Count() {
    return static_cast<int>(Map().size());
}

glm::mat4 RenderPoses::WorldMatrix(const Transform& transform, float alpha) {
    bool posed = false;
    return WorldMatrix(transform, alpha, posed);
}

glm::mat4 RenderPoses::WorldMatrix(const Transform& transform, float alpha, bool& posed) {
    posed = false;
    if (Map().empty()) {
        return transform.LocalToWorld();
    }
    // Find the nearest posed ancestor; compose the locals below it.
    glm::mat4 below(1.0f);
    for (const Transform* t = &transform; t; t = t->Parent()) {
        if (const IRenderPose* pose = Find(t->GetGameObject())) {
            posed = true;
            glm::vec3 p;
            glm::quat q;
            if (pose->GetRenderPose(alpha, p, q)) {
                glm::mat4 m = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q);
                return glm::scale(m, t->LossyScale()) * below;
            }
            // The nearest registration decides even when it gives no pose: ancestors further up
            // are not asked, and posed stays true so that callers do not keep this matrix.
            break;
        }
        // Multiplied from the left, parent before child: once a wheel and its axle have been
        // passed, below is Local(axle) * Local(wheel).
        below = Local(*t) * below;
    }
    return transform.LocalToWorld();
}

}  // namespace qv
