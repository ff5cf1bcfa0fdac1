#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/data/BikeData.h"
#include "game/data/CharacterData.h"
#include "game/data/DataReader.h"
#include "game/racer/IRacerVisual.h"

namespace qv {
class Animator;
class BoneClipSampler;
class BoxCollider;
class ParticleSystem;
class SkinnedMeshRenderer;
}  // namespace qv

namespace quorvex {

class BoneSave;

/// The visual half of a racer, on the rider's rig below the racer's visual root (and on preview
/// models): dresses the rig with a character skin ("Prefabs/Players/" + the record's m_Model)
/// and a bike skin ("Prefabs/Bikes/"), binding each skin's skinned meshes to the rig's bones by
/// the names its BoneSave lists; plays the rig's bone clips through its animator; owns the
/// racer's continuous effects (bike smoke, two alternating ramp smokes, zipline sparks, the hand
/// effect), whose emitters come from the particle pools (IRacerEffects) when effects are shown.
///
/// A bone a skin names that the rig lacks logs "Find bone erro=<name>"; the skin shows with the
/// other bones (the missing bone's part is hidden: its slot stays empty, so no other part moves
/// onto a wrong bone). An unknown identifier or a model that does not load keeps what is shown.
/// Template fields: BikeSmokePos, BikeCenterPoint, SuccessPoint, HeadPoint, bikeCollder and the
/// emitters (normally taken from the pools).
class PlayerBase : public qv::Component, public IRacerVisual, public qv::IAnimationEventReceiver {
    QV_COMPONENT(PlayerBase)
  public:
    PlayerBase();
    ~PlayerBase() override;

    // The four attachment points: template fields "BikeSmokePos", "BikeCenterPoint",
    // "SuccessPoint", "HeadPoint" (the accessors of IRacerVisual carry the bare names).
    qv::Ref<qv::GameObject> bikeSmokePos;
    qv::Ref<qv::ParticleSystem> BikeSmokeFx;
    std::vector<qv::Ref<qv::ParticleSystem>> RampSmokeFxs;
    int RampCounter = 0;
    bool IsShowBikeSmoke = false;
    bool IsShowRampSmoke = false;
    qv::Ref<qv::GameObject> bikeCenterPoint;
    qv::Ref<qv::ParticleSystem> ziplinefx;
    qv::Ref<qv::GameObject> successPoint;
    qv::Ref<qv::GameObject> headPoint;
    qv::Ref<qv::Animator> anim;
    qv::Ref<qv::SkinnedMeshRenderer> render;
    qv::Ref<qv::ParticleSystem> HanFx;
    bool IsShowHan = false;
    qv::Ref<qv::BoxCollider> bikeCollder;  // the racer's bike box
    std::map<std::string, qv::Ref<qv::GameObject>, std::less<>> BonesTrsDict;
    std::string CurPlayerSkinName;
    Record<CharacterData> CurPlayerData;
    qv::Ref<qv::GameObject> CurPlayerSkinObj;
    std::string resPath = "Prefabs/Players/";
    std::string CurBikeSkinName;
    Record<BikeData> CurBikeData;
    qv::Ref<qv::GameObject> CurBikeSkinObj;
    std::string resBikePath = "Prefabs/Bikes/";

    /// Template fields (the attachment points keep their designers' names there).
    static void DescribeFields(qv::FieldTableBuilder<PlayerBase>& b);

    /// Finds the animator (this object or below) and the first skinned renderer below; gives the
    /// animator the bone-clip sampler.
    void Awake() override;
    /// Takes the emitters from the pools when effects are shown (IRacerEffects::WillShowFx).
    void Start() override;

    // --- IRacerVisual ---------------------------------------------------------------------------
    /// Dresses the rig with character `characID` (nothing when it is the one shown).
    void ShowPlayerCharacter(const std::string& characID) override;
    /// Dresses the rig with bike `bikeid` (nothing when it is the one shown).
    void ShowBikeSkin(const std::string& bikeid) override;
    /// Deactivates the whole visual object.
    void SetDisableCharacter() override;
    /// Activates the visual object again.
    void SetEnableCharacter() override;
    /// The rig's animator (null when none).
    qv::Animator* GetAnim() override;
    /// Bike smoke on (only over layer-10 ground within 0.5 below BikeSmokePos) or off.
    void SetBikeSmokeState(bool state) override;
    /// Ramp smoke on (the next of the two emitters) or off (the one in use stays in the world).
    void SetRampSmokeState(bool state) override;
    /// Zipline sparks on or off at the bike centre.
    void SetZipLineFxState(bool state) override;
    /// Hand effect on or off.
    void SetHanFxState(bool state) override;
    /// Hides every emitter; the remembered flags stay.
    void HideParticleEffect() override;
    /// Enables or disables `bikeCollder`.
    void SetBikeColliderState(bool state) override;
    /// Rear wheel point (null when unset).
    qv::Transform* BikeSmokePos() override;
    /// Bike centre point (null when unset).
    qv::Transform* BikeCenterPoint() override;
    /// Jump effect point (null when unset).
    qv::Transform* SuccessPoint() override;
    /// Above the head (null when unset).
    qv::Transform* HeadPoint() override;

    // --- previews and clip events ---------------------------------------------------------------
    /// Plays state `animaname` from its start on layer 0.
    void PlayAnima(const std::string& animaname);
    /// Animator bool "isJumped" = false (the jump clips' event).
    void ResetJumped();
    /// Handles "ResetJumped".
    bool OnAnimationEvent(const qv::AnimationEvent& event) override;

  private:
    qv::GameObject* LoadSkin(const std::string& path);
    void BindSkin(qv::GameObject& part, BoneSave& save);
    void RebindAnimator();
    void Place(qv::ParticleSystem& fx, qv::GameObject* under, const glm::vec3& worldOffset, bool atOffset);

    std::shared_ptr<qv::BoneClipSampler> sampler;
};

}  // namespace quorvex
