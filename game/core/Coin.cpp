#include "game/core/Coin.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Time.h"

namespace quorvex {

void Coin::OnEnable() {
    GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
}

void Coin::Update() {
    qv::Transform& t = GetTransform();
    const glm::quat turn =
        glm::angleAxis(glm::radians(SpinSpeed * qv::Time::DeltaTime()), glm::vec3(0, 1, 0));
    t.SetLocalRotation(t.LocalRotation() * turn);
}

}  // namespace quorvex
