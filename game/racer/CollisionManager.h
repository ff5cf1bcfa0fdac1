#pragma once
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Collider;
struct Collision;
}  // namespace qv

namespace quorvex {

class FlipPlatform;
class PlayerController;
class RampControl;

/// The racer's bike-contact handler for flip platforms (solid platforms that set direction, speed
/// and, on a ramp's riding surface, jump power). It hears the solid contacts of the colliders of its
/// own object — and, placed on the racer's root, of every solid collider of the racer's body.
///
/// While the race runs: when contact with a FlipPlatform begins, the racer takes the platform's
/// direction (if it differs), a ramp surface starts the ramp look (RampControl::StartRamp, which
/// acts only OnRamp) and multiplies the jump power by the platform's jump factor, and the speed
/// multiplier is multiplied by its speed factor (PlayerController::UpdateSpeedMultiplier, which
/// first removes an applied area force). When the contact ends, the same factors are divided out
/// the same way and a ramp surface switches the ramp smoke off.
///
/// Contacts are counted per platform, so a platform touched by two of the racer's colliders (body
/// and bike), or through several of its own colliders, applies its factors once and removes them
/// when the last contact ends. Only what was applied is divided out again: a contact that began
/// before the race started, or that outlived a reset of the racer, ends without changing anything.
/// A speed or jump factor of 0 (or not finite) is refused with a warning: it could never be divided
/// out.
///
/// When a contact ends. The physics reports a solid contact only while the shapes touch or
/// penetrate, and a racer riding along a platform bounces by a few hundredths of a unit, so its
/// contact drops out and comes back every few physics steps. Taken literally, every bounce would
/// divide the factors out and put them on again (the speed target flickering between 1 and 2 on a
/// flip platform, the ramp smoke blinking, a tap landing on the wrong jump power). So the end of the
/// last contact is only a candidate: at each following physics step the handler checks whether any
/// of the racer's colliders that touched the platform is still within kNearDistance of it (their
/// bounds against the platform's shapes); the contact ends at the first step at which none is, or
/// at once when another flip platform's contact begins. A jump ends it within one step.
class CollisionManager : public qv::Component {
    QV_COMPONENT(CollisionManager)
  public:
    /// The racer (set in the template; searched for in the parents, with a warning, when unset).
    qv::Ref<PlayerController> control;
    /// The flip platform whose contact began last (cleared when that contact ends).
    qv::Ref<FlipPlatform> flipPlatform;
    /// The racer's ramp controller (set in the template; taken from the racer when unset).
    qv::Ref<RampControl> rampcon;

    /// Designer fields ("control", "rampcon").
    static void DescribeFields(qv::FieldTableBuilder<CollisionManager>& b);

    /// Falls back to the racer above and its ramp controller when the template left them unset.
    void Awake() override;
    /// Ends the contacts whose racer colliders have moved away from their platform (see the class
    /// comment); forgets which factors are applied once the racer's race is not running (its reset
    /// restored every factor already).
    void FixedUpdate() override;
    /// Contact with a flip platform begins (see the class comment).
    void OnCollisionEnter(const qv::Collision& collision) override;
    /// Contact with a flip platform ends (see the class comment).
    void OnCollisionExit(const qv::Collision& collision) override;

    /// How far (scene units) the racer may lift off a platform before a dropped contact counts as
    /// ended: above the bounce of a riding racer, far below the first step of a jump.
    static constexpr float kNearDistance = 0.05f;

  private:
    struct Contact {
        qv::Ref<FlipPlatform> platform;
        std::vector<qv::Ref<qv::Collider>> own;  // the racer's colliders that touched it
        int pairs = 0;                           // collider pairs of the racer and the platform in contact
        bool ending = false;                     // no pair left; ends once the racer is away from it
        bool applied = false;                    // the factors below are on the racer
        bool isRamp = false;
        float speedFactor = 1.0f;
        float jumpFactor = 1.0f;
    };
    Contact* Find(const FlipPlatform* platform);
    void Apply(PlayerController& racer, FlipPlatform& platform, Contact& contact);
    /// Ends the contact at `index`: the factors divided out (when applied and the race runs), the
    /// entry dropped.
    void End(std::size_t index);
    /// True while one of the contact's racer colliders lies within kNearDistance of the platform.
    bool StillNear(const Contact& contact) const;
    /// A usable factor: finite and not 0. Warns (once per handler) otherwise.
    bool UsableFactor(float factor, const FlipPlatform& platform, const char* which);

    std::vector<Contact> contacts;
    bool warnedFactor = false;
};

}  // namespace quorvex
