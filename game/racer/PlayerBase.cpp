/*
 * Manages what is seen of a racer: the character and bike skins, both bound to one rig, and the
 * smoke, hand and zipline effects. Awake connects the animator to a bone sampler, and Start
 * fetches effects the template left unset and parks them inactive. A skin change runs from data
 * record to loaded template to bone binding, and only then removes the old skin. Both skin kinds
 * share BonesTrsDict, filled by whichever finds the rig's map first. The bike, ramp and hand
 * switches remember their state and ignore a repeated request; the zipline switch does not.
 */
#include "game/racer/PlayerBase.h"

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/BoneClipSampler.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/DataManager.h"
#include "game/racer/BoneSave.h"
#include "game/racer/IRacerEffects.h"
#include "game/racer/TransDicts.h"

namespace quorvex {

namespace {
constexpr qv::LayerMask kRidingGround = 1024;  // layer 10
constexpr float kSmokeRay = 0.5f;

qv::Transform* TransformOf(const qv::Ref<qv::GameObject>& o) {
    return o ? &o->GetTransform() : nullptr;
}
}  // namespace

PlayerBase::PlayerBase() = default;
PlayerBase::~PlayerBase() = default;

// The quoted names are the keys templates use, and several differ from the member in case. A
// member can be renamed freely, but changing a key, even the spelling of "bikeCollder", cuts off
// templates that set it.
void PlayerBase::DescribeFields(qv::FieldTableBuilder<PlayerBase>& b) {
    b.Name("PlayerBase")
        .Field("BikeSmokePos", &PlayerBase::bikeSmokePos)
        .Field("BikeSmokeFx", &PlayerBase::BikeSmokeFx)
        .Field("RampSmokeFxs", &PlayerBase::RampSmokeFxs)
        .Field("BikeCenterPoint", &PlayerBase::bikeCenterPoint)
        .Field("ziplinefx", &PlayerBase::ziplinefx)
        .Field("SuccessPoint", &PlayerBase::successPoint)
        .Field("HeadPoint", &PlayerBase::headPoint)
        .Field("HanFx", &PlayerBase::HanFx)
        .Field("bikeCollder", &PlayerBase::bikeCollder)
        .Field("resPath", &PlayerBase::resPath)
        .Field("resBikePath", &PlayerBase::resBikePath);
}

void PlayerBase::Awake() {
    anim = GetGameObject().GetComponentInChildren<qv::Animator>(true);
    render = GetGameObject().GetComponentInChildren<qv::SkinnedMeshRenderer>(true);
    // The sampler is shared with the animator, and the pointer kept here lets RebindAnimator
    // refresh it after a skin change. Without an animator it is not created and rebinding does
    // nothing.
    if (qv::Animator* a = anim.Get()) {
        sampler = std::make_shared<qv::BoneClipSampler>();
        a->SetClipSampler(sampler);
    }
}

void PlayerBase::Start() {
    IRacerEffects& fx = IRacerEffects::Get();
    // With effects off nothing is fetched here, and the switches below cope with the empty
    // references.
    if (!fx.WillShowFx())
        return;
    // An effect already set by the template is kept; one is fetched only for an empty slot that
    // has a place to hang it.
    if (!BikeSmokeFx && bikeSmokePos) {
        if (qv::ParticleSystem* p = fx.GetBikeSmoke()) {
            BikeSmokeFx = p;
            Place(*p, bikeSmokePos.Get(), glm::vec3(0.0f), false);
            p->GetGameObject().SetActive(false);  // off until switched on (the flag starts off)
        }
    }
    if (!HanFx && headPoint) {
        if (qv::ParticleSystem* p = fx.GetHand()) {
            HanFx = p;
            Place(*p, headPoint.Get(), glm::vec3(0.0f, 0.5f, 0.0f), true);
            p->GetGameObject().SetActive(false);
        }
    }
    // Two ramp smokes, so that one can stay behind at the last ramp while the other plays at the
    // next. The list may end up shorter if a fetch yields nothing, which is why SetRampSmokeState
    // works with its real size.
    if (RampSmokeFxs.empty() && bikeSmokePos) {
        for (int i = 0; i < 2; ++i) {
            if (qv::ParticleSystem* p = fx.GetRampSmoke()) {
                RampSmokeFxs.emplace_back(p);
                Place(*p, bikeSmokePos.Get(), glm::vec3(0.0f), false);
                p->GetGameObject().SetActive(false);
            }
        }
    }
}

void PlayerBase::Place(qv::ParticleSystem& fx, qv::GameObject* under, const glm::vec3& worldOffset,
                       bool atOffset) {
    qv::Transform& t = fx.GetTransform();
    if (!under)
        return;
    // The parent is set first, because the local rotation and position that follow are relative to
    // it.
    t.SetParent(&under->GetTransform(), false);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The offset is added in world space, so the hand effect starts 0.5 straight above the head
    // point however that point is turned.
    if (atOffset)
        t.SetPosition(under->GetTransform().Position() + worldOffset);
    else
        t.SetLocalPosition(glm::vec3(0.0f));
}

// --- skins --------------------------------------------------------------------------------------

qv::GameObject* PlayerBase::LoadSkin(const std::string& path) {
    qv::GameObject* skin =
        qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(), path, &GetGameObject());
    if (!skin)
        return nullptr;
    skin->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    return skin;
}

// Resolves a part's bone names against the rig's map and hands the result to its renderer.
// BonesTrsDict must be filled before this runs, or every name is reported as missing.
void PlayerBase::BindSkin(qv::GameObject& part, BoneSave& save) {
    std::vector<qv::Transform*> bones;
    bones.reserve(save.list.size());
    for (const std::string& name : save.list) {
        const auto it = BonesTrsDict.find(name);
        qv::GameObject* bone = it != BonesTrsDict.end() ? it->second.Get() : nullptr;
        if (!bone)
            qv::Log::Error("Find bone erro=" + qv::Log::Printable(name));
        // A missing bone still takes its slot as null, so later bones keep their index: for three
        // names with the second unknown the list is first, null, third.
        bones.push_back(bone ? &bone->GetTransform() : nullptr);
    }
    if (auto* skin = part.GetComponent<qv::SkinnedMeshRenderer>()) {
        skin->SetBones(bones);
        skin->updateWhenOffscreen = true;
        skin->SetEnabled(true);
    }
    // The sampler has to look at the bones again now that the skin under the animator has changed.
    RebindAnimator();
}

void PlayerBase::RebindAnimator() {
    if (sampler)
        sampler->Rebind();
}

void PlayerBase::ShowPlayerCharacter(const std::string& characID) {
    // The name alone is not enough: if the skin object is gone, the same character must be loaded
    // again.
    if (CurPlayerSkinObj && CurPlayerSkinName == characID)
        return;
    Record<CharacterData> data = DataManager::GetCharacterDataById(characID);
    // An unknown character and a record without a model are treated alike, before anything has
    // changed.
    if (!data || !data->m_Model) {
        qv::Log::Warning("PlayerBase: no character '" + qv::Log::Printable(characID) +
                         "'; the skin shown stays");
        return;
    }
    qv::GameObject* skin = LoadSkin(resPath + *data->m_Model);
    if (!skin)
        return;
    // The map is copied once and reused for later skins, so it has to hold the rig's bones and not
    // those of a skin that will be destroyed.
    if (BonesTrsDict.empty()) {
        TransDicts* dicts = GetComponent<TransDicts>();
        if (!dicts)
            dicts = GetGameObject().GetComponentInChildren<TransDicts>(true);
        if (dicts) {
            if (dicts->TransDict.empty())
                dicts->BuildDict();
            BonesTrsDict = dicts->TransDict;
        }
    }
    if (BoneSave* save = skin->GetComponent<BoneSave>())
        BindSkin(*skin, *save);
    // Higher tiers carry extra parts (glowing trim) as children with their own bone lists.
    for (qv::Transform* child : skin->GetTransform().Children())
        if (BoneSave* save = child->GetGameObject().GetComponent<BoneSave>())
            BindSkin(child->GetGameObject(), *save);
    // The old skin goes only after the new one is loaded and bound, so each early return above
    // leaves the racer dressed.
    if (qv::GameObject* old = CurPlayerSkinObj.Get()) {
        old->SetActive(false);
        qv::GameObject::Destroy(old);
    }
    CurPlayerData = std::move(data);
    CurPlayerSkinName = characID;
    CurPlayerSkinObj = skin;
    // The earlier renderer may belong to the skin just destroyed, so the reference moves to the
    // new one.
    render = skin->GetComponent<qv::SkinnedMeshRenderer>();
}

// Follows the same order as ShowPlayerCharacter: a missing record, model or template returns
// before the current bike is touched.
void PlayerBase::ShowBikeSkin(const std::string& bikeid) {
    if (CurBikeSkinObj && CurBikeSkinName == bikeid)
        return;
    Record<BikeData> data = DataManager::GetBikeDataById(bikeid);
    if (!data || !data->m_Model) {
        qv::Log::Warning("PlayerBase: no bike '" + qv::Log::Printable(bikeid) + "'; the bike shown stays");
        return;
    }
    qv::GameObject* skin = LoadSkin(resBikePath + *data->m_Model);
    if (!skin)
        return;
    if (TransDicts* dicts = GetGameObject().GetComponentInChildren<TransDicts>(true)) {
        if (dicts->TransDict.empty())
            dicts->BuildDict();
        // The bike's own lookups use the rig's map; a character's map is the same one.
        if (BonesTrsDict.empty())
            BonesTrsDict = dicts->TransDict;
    }
    // A bike has either one bone list on its root or one per child part; the children are searched
    // only when the root has none.
    if (BoneSave* save = skin->GetComponent<BoneSave>()) {
        BindSkin(*skin, *save);
    } else {
        for (qv::Transform* child : skin->GetTransform().Children())
            if (BoneSave* part = child->GetGameObject().GetComponent<BoneSave>())
                BindSkin(child->GetGameObject(), *part);
    }
    if (qv::GameObject* old = CurBikeSkinObj.Get()) {
        old->SetActive(false);
        qv::GameObject::Destroy(old);
    }
    CurBikeData = std::move(data);
    CurBikeSkinName = bikeid;
    CurBikeSkinObj = skin;
}

void PlayerBase::SetDisableCharacter() {
    GetGameObject().SetActive(false);
}

void PlayerBase::SetEnableCharacter() {
    GetGameObject().SetActive(true);
}

qv::Animator* PlayerBase::GetAnim() {
    return anim.Get();
}

// --- effects ------------------------------------------------------------------------------------

void PlayerBase::SetBikeSmokeState(bool state) {
    if (state == IsShowBikeSmoke)
        return;
    qv::ParticleSystem* fx = BikeSmokeFx.Get();
    // Without an effect the flag still follows the request, so state and caller agree.
    if (!fx) {
        IsShowBikeSmoke = state;
        return;
    }
    if (!state) {
        IsShowBikeSmoke = false;
        fx->Clear();
        fx->GetGameObject().SetActive(false);
        return;
    }
    qv::Transform* at = BikeSmokePos();
    // Smoke starts only with riding ground within 0.5 below the smoke point. On a miss the flag
    // stays false, so a repeated request is not swallowed by the check at the top and casts the
    // ray again.
    if (!at || !qv::Physics::Raycast(at->Position(), glm::vec3(0.0f, -1.0f, 0.0f), kSmokeRay, kRidingGround))
        return;  // asked again next frame
    IsShowBikeSmoke = true;
    fx->GetGameObject().SetActive(true);
    fx->Clear();
    fx->Play();
}

void PlayerBase::SetRampSmokeState(bool state) {
    if (state == IsShowRampSmoke)
        return;
    IsShowRampSmoke = state;
    if (RampSmokeFxs.empty())
        return;
    const int n = int(RampSmokeFxs.size());
    // Brings the counter into 0..n-1 even from a negative value, since % keeps the sign: with n =
    // 2, -1 gives ((-1) + 2) % 2 = 1.
    RampCounter = ((RampCounter % n) + n) % n;
    // Switching off leaves the counter alone, so it detaches the same smoke that the last
    // switch-on started.
    if (!state) {
        // The smoke stays where the ramp was.
        if (qv::ParticleSystem* fx = RampSmokeFxs[std::size_t(RampCounter)].Get())
            fx->GetTransform().SetParent(nullptr, true);
        return;
    }
    // Each switch-on takes the next smoke, with two of them 0, 1, 0 and so on, and Place brings it
    // back from wherever it was left.
    RampCounter = (RampCounter + 1) % n;
    qv::ParticleSystem* fx = RampSmokeFxs[std::size_t(RampCounter)].Get();
    if (!fx)
        return;
    Place(*fx, bikeSmokePos.Get(), glm::vec3(0.0f), false);
    fx->GetGameObject().SetActive(true);
    fx->Clear();
    fx->Play();
}

void PlayerBase::SetZipLineFxState(bool state) {
    // Fetched on first use and not in Start, then kept for later calls.
    if (!ziplinefx && IRacerEffects::Get().WillShowFx())
        ziplinefx = IRacerEffects::Get().GetZipLineFx();
    qv::ParticleSystem* fx = ziplinefx.Get();
    if (!fx)
        return;
    if (bikeCenterPoint)
        Place(*fx, bikeCenterPoint.Get(), glm::vec3(0.0f), false);
    // No flag is kept here, so each call with true clears the effect and starts it afresh.
    fx->Clear();
    fx->GetGameObject().SetActive(state);
    if (state)
        fx->Play();
}

void PlayerBase::SetHanFxState(bool state) {
    // Keeps a repeated request from clearing and restarting an effect that is already playing.
    if (state == IsShowHan)
        return;
    IsShowHan = state;
    if (qv::ParticleSystem* fx = HanFx.Get()) {
        fx->Clear();
        fx->GetGameObject().SetActive(state);
        if (state)
            fx->Play();
    }
}

void PlayerBase::HideParticleEffect() {
    if (qv::ParticleSystem* fx = BikeSmokeFx.Get())
        fx->GetGameObject().SetActive(false);
    for (const auto& r : RampSmokeFxs)
        if (qv::ParticleSystem* fx = r.Get())
            fx->GetGameObject().SetActive(false);
    if (qv::ParticleSystem* fx = ziplinefx.Get())
        fx->GetGameObject().SetActive(false);
    if (qv::ParticleSystem* fx = HanFx.Get())
        fx->GetGameObject().SetActive(false);
}

void PlayerBase::SetBikeColliderState(bool state) {
    if (qv::BoxCollider* c = bikeCollder.Get())
        c->SetEnabled(state);
}

qv::Transform* PlayerBase::BikeSmokePos() {
    return TransformOf(bikeSmokePos);
}
qv::Transform* PlayerBase::BikeCenterPoint() {
    return TransformOf(bikeCenterPoint);
}
qv::Transform* PlayerBase::SuccessPoint() {
    return TransformOf(successPoint);
}
qv::Transform* PlayerBase::HeadPoint() {
    return TransformOf(headPoint);
}

// --- previews and clip events -------------------------------------------------------------------

void PlayerBase::PlayAnima(const std::string& animaname) {
    if (qv::Animator* a = anim.Get())
        a->Play(animaname, 0, 0.0f);
}

// Clears the flag that a jump or LadderControl::ExitLadder sets on the animator.
void PlayerBase::ResetJumped() {
    if (qv::Animator* a = anim.Get())
        a->SetBool("isJumped", false);
}

// Returns true only for the event handled here; any other name gives false and changes nothing.
bool PlayerBase::OnAnimationEvent(const qv::AnimationEvent& event) {
    if (event.function != "ResetJumped")
        return false;
    ResetJumped();
    return true;
}

}  // namespace quorvex
