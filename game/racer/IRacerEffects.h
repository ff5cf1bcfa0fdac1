#pragma once
#include <glm/vec3.hpp>
#include "game/shared/InstalledService.h"

namespace qv {
class ParticleSystem;
}

namespace quorvex {

/// The one-shot effects a racer asks for (ParticleManager implements it and installs itself with
/// SetCurrent in its Awake, clearing it in OnDestroy). With none installed nothing is shown.
/// Positions are world positions.
class IRacerEffects : public InstalledService<IRacerEffects> {
  public:
    virtual ~IRacerEffects() = default;

    /// Whether the device grade shows the racers' effects (ParticleManager answers with
    /// QualityManager::WillShowFx). While false the racer asks for no landing smoke and takes no
    /// emitters. Default false: with nothing installed there is nothing to show.
    virtual bool WillShowFx() const { return false; }
    /// The sparkle of a jump in the air (ParticleManager.ShowJumpFx), at the rider's success point.
    virtual void ShowJumpFx(const glm::vec3& position) { (void)position; }
    /// Landing dust at the rear wheel (ParticleManager.ShowFallSmoke); `isBig` after a hard fall.
    virtual void ShowFallSmoke(const glm::vec3& position, bool isBig) {
        (void)position;
        (void)isBig;
    }
    /// The burst of an eliminated racer (ParticleManager.PlayDieFx).
    virtual void PlayDieFx(const glm::vec3& position) { (void)position; }

    // --- continuous emitters for PlayerBase, from fixed pools (ParticleManager.GetBikeSmoke, ...) ---
    // Each call hands out the next free emitter, which then belongs to the asking racer's visual
    // (it parents it under its attachment points); null when the pool is used up or effects are off.
    /// The next bike-smoke emitter, or null.
    virtual qv::ParticleSystem* GetBikeSmoke() { return nullptr; }
    /// The next ramp-smoke emitter, or null (a racer takes two).
    virtual qv::ParticleSystem* GetRampSmoke() { return nullptr; }
    /// The next zipline-sparks emitter, or null.
    virtual qv::ParticleSystem* GetZipLineFx() { return nullptr; }
    /// The next hand effect emitter (force areas), or null.
    virtual qv::ParticleSystem* GetHand() { return nullptr; }
};

}  // namespace quorvex
