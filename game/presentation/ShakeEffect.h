#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"

namespace quorvex {

/// Shakes its object's local position for a while (animation or interface events start it; no
/// race code does). Switched off before its first frame; each Enable*/Shake* call records the
/// local position, switches the component on and shakes: every frame the local position is the
/// recorded one plus a random point inside the unit sphere × shakeAmount, and `shake` runs down by
/// frame time × decreaseFactor. When it runs out (or StopShake) the object is put back exactly
/// where it was and the component switches itself off. Its randomness is its own generator, so a
/// shake never changes a seeded race.
class ShakeEffect : public qv::Component {
    QV_COMPONENT(ShakeEffect)
  public:
    /// Remaining shake budget.
    float shake = 0.0f;
    /// Set to 1 by every shake; not read.
    float shakeDefaultValue = 1.0f;
    /// Radius of the shake.
    float shakeAmount = 0.7f;
    /// How fast the budget runs down per second.
    float decreaseFactor = 1.0f;
    /// Local position when the shake started.
    glm::vec3 originalPos{0.0f};
    bool canShake = false;
    /// Keeps the budget at 100 until StopShake.
    bool shakeUnlimited = false;

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<ShakeEffect>& b);

    /// Switches the component off (before its first frame).
    void Awake() override;
    /// One shake step (see the class comment).
    void Update() override;

    /// Budget 1, amount 0.08, decrease 5 (0.2 s).
    void EnableLiteShake();
    /// Budget 1, amount 16, decrease 2 (0.5 s).
    void EnableShake();
    /// Budget 1, amount 5, decrease 5 (0.2 s).
    void EnableShake_Small();
    /// Budget 100, amount 0.08, decrease 1 (100 s).
    void ShakeForSomeTime();
    /// Budget 100 kept at 100, amount 0.08, decrease 1: until StopShake.
    void ShakeUnlimited();
    /// Ends a shake at once: back at originalPos, switched off.
    void StopShake();

  private:
    void Begin(float budget, float amount, float decrease);
    glm::vec3 InsideUnitSphere();

    qv::RandomGenerator rng{0x5ba4e};
};

}  // namespace quorvex
