/*
 * Jitters an object around a recorded rest position until a budget is spent. The public starters
 * differ in the numbers they pass to Begin; Update draws the offsets and ends through StopShake,
 * as does a caller who wants to stop early.
 */
#include "game/presentation/ShakeEffect.h"

#include <glm/geometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace quorvex {

void ShakeEffect::DescribeFields(qv::FieldTableBuilder<ShakeEffect>& b) {
    b.Name("ShakeEffect");
}

void ShakeEffect::Awake() {
    SetEnabled(false);
}

void ShakeEffect::Begin(float budget, float amount, float decrease) {
    shake = budget;
    shakeAmount = amount;
    decreaseFactor = decrease;
    shakeDefaultValue = 1.0f;
    originalPos = GetTransform().LocalPosition();
    SetEnabled(true);
    canShake = true;
}

void ShakeEffect::EnableLiteShake() {
    Begin(1.0f, 0.08f, 5.0f);
}

void ShakeEffect::EnableShake() {
    Begin(1.0f, 16.0f, 2.0f);
}

void ShakeEffect::EnableShake_Small() {
    Begin(1.0f, 5.0f, 5.0f);
}

void ShakeEffect::ShakeForSomeTime() {
    Begin(100.0f, 0.08f, 1.0f);
}

void ShakeEffect::ShakeUnlimited() {
    Begin(100.0f, 0.08f, 1.0f);
    shakeUnlimited = true;
}

void ShakeEffect::StopShake() {
    shakeUnlimited = false;
    GetTransform().SetLocalPosition(originalPos);
    canShake = false;
    SetEnabled(false);
}

void ShakeEffect::Update() {
    if (canShake && shake > 0.0f) {
        GetTransform().SetLocalPosition(originalPos + InsideUnitSphere() * shakeAmount);
        shake -= qv::Time::DeltaTime() * decreaseFactor;
        // Refilled after the subtraction, so the budget test holds again next frame and only
        // StopShake can end the shake.
        if (shakeUnlimited)
            shake = 100.0f;
    } else {
        StopShake();
    }
}

glm::vec3 ShakeEffect::InsideUnitSphere() {
    for (;;) {
        // Picks points in the cube and rejects those outside the ball. About 52% pass, so two
        // tries are usual, and the points spread evenly through the volume.
        const glm::vec3 p(rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

}  // namespace quorvex
