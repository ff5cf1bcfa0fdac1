/*
 * Spins a coin about its up axis, looking up the turning transform afresh on each enable and
 * update.
 */
#include "game/core/Coin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"

namespace quorvex {

qv::Transform& Coin::SpinTransform() {
    qv::Transform& own = GetTransform();
    for (qv::Transform* child : own.Children())
        if (child->GetGameObject().Name() == "Model")
            return *child;
    return own;
}

void Coin::OnEnable() {
    SpinTransform().SetLocalEulerAngles(glm::vec3(0.0f));
}

void Coin::Update() {
    qv::Transform& t = SpinTransform();
    const glm::quat turn =
        glm::angleAxis(glm::radians(SpinSpeed * qv::Time::DeltaTime()), glm::vec3(0, 1, 0));
    // Multiplying on the right turns about the local axis; a 0.05 s frame adds 80 × 0.05 = 4
    // degrees.
    t.SetLocalRotation(t.LocalRotation() * turn);
}

}  // namespace quorvex
