#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/Animator.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/racer/IRacerVisual.h"

namespace quorvex::test {

/// A visual stand-in for the rig: records every skin, effect and collider switch as a line
/// ("ShowPlayerCharacter 3", "SetBikeColliderState 0", ...), hands out the animator and the
/// attachment points found by name below its object, and handles the "ResetJumped" clip event when
/// it sits on the animator's object. Not registered with the component registry: tests add it to the
/// visual root of a placed racer before the racer wakes (RaceHarness does), where the racer finds it
/// ahead of the rig's own PlayerBase (which then handles the clip events, as this would).
class RecordingRacerVisual : public qv::Component, public IRacerVisual, public qv::IAnimationEventReceiver {
    QV_COMPONENT(RecordingRacerVisual)
  public:
    std::vector<std::string> calls;
    bool characterShown = true;
    bool bikeSmoke = false;

    void ShowPlayerCharacter(const std::string& id) override { calls.push_back("ShowPlayerCharacter " + id); }
    void ShowBikeSkin(const std::string& id) override { calls.push_back("ShowBikeSkin " + id); }
    void SetDisableCharacter() override {
        characterShown = false;
        calls.push_back("SetDisableCharacter");
    }
    void SetEnableCharacter() override {
        characterShown = true;
        calls.push_back("SetEnableCharacter");
    }
    qv::Animator* GetAnim() override { return GetGameObject().GetComponentInChildren<qv::Animator>(true); }
    void SetBikeSmokeState(bool on) override { bikeSmoke = on; }
    void SetRampSmokeState(bool on) override {
        calls.push_back(std::string("SetRampSmokeState ") + (on ? "1" : "0"));
    }
    void SetZipLineFxState(bool on) override {
        calls.push_back(std::string("SetZipLineFxState ") + (on ? "1" : "0"));
    }
    void SetHanFxState(bool on) override {
        calls.push_back(std::string("SetHanFxState ") + (on ? "1" : "0"));
    }
    void HideParticleEffect() override { calls.push_back("HideParticleEffect"); }
    void SetBikeColliderState(bool on) override {
        calls.push_back(std::string("SetBikeColliderState ") + (on ? "1" : "0"));
    }
    qv::Transform* BikeSmokePos() override { return Point("BikeSmokePos"); }
    qv::Transform* BikeCenterPoint() override { return Point("BikeCenterPoint"); }
    qv::Transform* SuccessPoint() override { return Point("SuccessPoint"); }
    qv::Transform* HeadPoint() override { return Point("HeadPoint"); }

    /// The jump clips' "ResetJumped" event, as the real visual handles it.
    bool OnAnimationEvent(const qv::AnimationEvent& event) override {
        if (event.function != "ResetJumped")
            return false;
        if (qv::Animator* a = GetAnim())
            a->SetBool("isJumped", false);
        return true;
    }

    /// True when `call` was recorded.
    bool Called(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

  private:
    qv::Transform* Point(const char* name) { return FindBelow(GetTransform(), name); }
    static qv::Transform* FindBelow(qv::Transform& t, const char* name) {
        for (qv::Transform* child : t.Children()) {
            if (child->GetGameObject().Name() == name)
                return child;
            if (qv::Transform* found = FindBelow(*child, name))
                return found;
        }
        return nullptr;
    }
};

}  // namespace quorvex::test
