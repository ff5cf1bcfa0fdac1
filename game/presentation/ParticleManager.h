#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "game/racer/IRacerEffects.h"
#include "game/shared/ComponentSingleton.h"

namespace qv {
class Transform;
}

namespace quorvex {

class Level;
class PlayerController;

/// Owns every particle emitter of the race and the gift box (ParticleManager::Instance()). All
/// emitters are objects of the scene under the manager, referenced by the fields below; nothing is
/// made at run time except four copies of the coin burst. Three kinds of use:
/// - per-racer emitters handed out once from a pool, never given back (bike smoke, ramp smoke,
///   hand effect, zipline sparks): Get* returns null once a pool is used up;
/// - shared emitters reused round-robin for short bursts (jump, coin, landing smoke);
/// - single emitters moved to where they are needed (elimination, gift box, key, finish show).
///
/// "Play" = make the emitter's object active, clear the emitter (and those below it) and start it;
/// "hide" = clear it and deactivate its object. Installs itself as the racers' IRacerEffects while
/// it lives. Effects that the device grade switches off (QualityManager::WillShowFx false): jump
/// bursts and zipline sparks.
class ParticleManager : public SceneSingleton<ParticleManager>, public IRacerEffects {
    QV_COMPONENT(ParticleManager)
  public:
    using Emitter = qv::Ref<qv::ParticleSystem>;
    using EmitterList = std::vector<Emitter>;

    EmitterList BikeSmokeList;
    int CurBikeCounter = 0;
    EmitterList RampSmokeList;
    int CurRampSmokeCounter = 0;
    Emitter DieFx;
    EmitterList CoinFxList;
    int CurCoinCounter = 0;
    /// The finish show: six emitters are used.
    EmitterList SuccessFxList;
    EmitterList HanFxList;
    int CurHanCounter = 0;
    EmitterList JumpFxList;
    int CurJumpCounter = 0;
    Emitter OpenBoxFx;
    EmitterList ZipLineFx;
    int CurZiplineCounter = 0;
    EmitterList FallSmokeBig;
    EmitterList FallSmokeSmall;
    int smokeBigCounter = 0;
    int smokeSmallCounter = 0;
    Emitter KeyStarEffect;
    Emitter KeyEatEffect;

    /// Designer fields: every list and emitter.
    static void DescribeFields(qv::FieldTableBuilder<ParticleManager>& b);

    /// Registers the instance and installs it as the racers' effects.
    void Awake() override;
    /// Builds the coin pool: unless CoinFxList already holds more than 4 emitters, the emitter at
    /// the child path "Coin/zuanshixiaoshi" is appended and hidden, then 4 copies of the list's
    /// first emitter are made beside it, hidden and appended.
    void Start() override;
    /// Uninstalls the effects, then the base.
    void OnDestroy() override;

    /// The racers' effects follow the device grade: QualityManager::WillShowFx.
    bool WillShowFx() const override;
    /// The next bike-smoke emitter not yet handed out, or null when the pool is used up.
    qv::ParticleSystem* GetBikeSmoke();
    /// The next ramp-smoke emitter (two per racer), or null.
    qv::ParticleSystem* GetRampSmoke();
    /// The next hand-effect emitter, or null.
    qv::ParticleSystem* GetHand();
    /// The next zipline-spark emitter, or null; always null while effects are off.
    qv::ParticleSystem* GetZipLineFx();

    /// Extra-jump burst (effects on only): the next jump emitter, wrapping to the first, moved to
    /// `pos` and played.
    void ShowJumpFx(const glm::vec3& pos) override;
    /// Coin pick-up burst (always): the next coin emitter, wrapping, moved to `pos` and played.
    void PlayCoinFx(const glm::vec3& pos);
    /// Landing dust: the current emitter of the big or small list moved to `pos` and played; its
    /// counter advances modulo the list's length.
    void ShowFallSmoke(const glm::vec3& pos, bool isbig) override;
    /// Elimination burst at `pos` + (0, 1, 0); cleared and hidden 2 s after the latest call.
    void PlayDieFx(const glm::vec3& pos) override;
    /// Finish show around `player` (nothing without a level or racer): the six emitters are placed
    /// in pairs 1.1, 4.1 and 7.1 ahead of the racer (in its direction of travel), 2.5 in front of
    /// and behind it in depth, all hidden, then the pairs play 0.1 s apart.
    void ShowSuccessFx(Level* curlevel, PlayerController* player);
    /// Stops the finish show and hides its emitters.
    void HideSuccessFx();
    /// The key's sparkle under `tra` at local (−0.05, 0.66, 0), played.
    void ShowKeyStar(qv::Transform* tra);
    /// Key pick-up burst at `pos` + (−0.02, 0.62, 0); 1 s later HideKeyEffect.
    void ShowKeyEatEffect(const glm::vec3& pos);
    /// The sparkle back under the manager; both key emitters hidden.
    void HideKeyEffect();
    /// Gift-box burst: at the box's position + its up axis × (−1.92), turned so that its forward
    /// axis is the box's up axis, played.
    void ShowOpenBoxFx(qv::Transform* boxtra);
    /// Hides the gift-box burst.
    void HideOpenBoxFx();

    /// Makes `emitter`'s object active, clears it and plays it (null: nothing).
    static void Play(qv::ParticleSystem* emitter);
    /// Clears `emitter` and deactivates its object (null: nothing).
    static void Hide(qv::ParticleSystem* emitter);

  private:
    qv::ParticleSystem* HandOut(EmitterList& list, int& counter);
    qv::ParticleSystem* NextRoundRobin(EmitterList& list, int& counter);
    qv::ParticleSystem* CopyEmitter(const qv::ParticleSystem& source);
    qv::Routine HideDieFxLater();
    qv::Routine HideKeyLater();
    qv::Routine SuccessShow();

    qv::RoutineId dieFxRoutine = 0;
    qv::RoutineId keyRoutine = 0;
    qv::RoutineId successRoutine = 0;
};

}  // namespace quorvex
