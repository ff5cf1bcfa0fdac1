#pragma once
#include <string>

namespace qv {
class Animator;
class Transform;
}  // namespace qv

namespace quorvex {

/// The visual half of a racer as the racer logic sees it (PlayerBase implements it, as a component
/// on the rider's rig below the racer's visual root `ParentTransform`). PlayerController finds the
/// first implementation in the visual root's subtree when it wakes and keeps it in
/// `curPlayerBase`; without one, the racer rides unchanged: the skin and effect switches do
/// nothing, the attachment points read as the visual root, and the animator is the first
/// qv::Animator below the visual root.
///
/// Lifetime: the implementation lives on the racer's own hierarchy and dies with it.
class IRacerVisual {
  public:
    virtual ~IRacerVisual() = default;

    // --- skins -----------------------------------------------------------------------------
    /// Dresses the rig with character skin `characterId` (nothing when it is already shown).
    virtual void ShowPlayerCharacter(const std::string& characterId) = 0;
    /// Dresses the rig with bike skin `bikeId` (nothing when it is already shown).
    virtual void ShowBikeSkin(const std::string& bikeId) = 0;
    /// Deactivates the whole visual object (elimination, racers not in the race).
    virtual void SetDisableCharacter() = 0;
    /// Activates the visual object again (the inverse of SetDisableCharacter).
    virtual void SetEnableCharacter() = 0;
    /// The rig's animator (null when it has none).
    virtual qv::Animator* GetAnim() = 0;

    // --- continuous effects (each remembers its on/off flag) --------------------------------------
    /// Dust behind the rear wheel while riding on the ground.
    virtual void SetBikeSmokeState(bool on) = 0;
    /// Ramp dust while on a ramp's riding surface.
    virtual void SetRampSmokeState(bool on) = 0;
    /// Sparks while riding a zipline.
    virtual void SetZipLineFxState(bool on) = 0;
    /// Hand-over-hand effect under a force area.
    virtual void SetHanFxState(bool on) = 0;
    /// Hides every continuous emitter (the flags stay as they are).
    virtual void HideParticleEffect() = 0;

    // --- bike collider -------------------------------------------------------------------------
    /// Enables or disables the bike's solid collider (off on ramps and after the last lap).
    virtual void SetBikeColliderState(bool on) = 0;

    // --- attachment points (null when the rig lacks one) ----------------------------------------
    /// Rear wheel: bike, ramp and landing smoke.
    virtual qv::Transform* BikeSmokePos() = 0;
    /// Centre of the bike: zipline sparks, the trigger volume at the finish.
    virtual qv::Transform* BikeCenterPoint() = 0;
    /// Where the jump effect is shown.
    virtual qv::Transform* SuccessPoint() = 0;
    /// Above the head: the head info and the hand effect.
    virtual qv::Transform* HeadPoint() = 0;
};

}  // namespace quorvex
