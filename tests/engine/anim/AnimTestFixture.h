#pragma once
#include <memory>
#include <string_view>

#include <gtest/gtest.h>

#include "AnimEventRecorder.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace qv::test {

/// A fresh World with one object "Rig" carrying an event recorder, stderr silenced and a log
/// capture; controllers and clip sets come from inline JSON.
class AnimTestFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        wasQuiet = Log::IsQuiet();
        Log::SetQuiet(true);
        world = std::make_unique<World>();
        rig = world->CreateObject("Rig");
        recorder = rig->AddComponent<AnimEventRecorder>();
    }
    void TearDown() override {
        world.reset();
        AnimatorController::ClearCache();
        AnimationClipSet::ClearCache();
        Log::SetQuiet(wasQuiet);
    }

    /// An Animator on the rig playing the controller parsed from `json` (asserts that it parses).
    Animator* MakeAnimator(std::string_view json) {
        auto controller = AnimatorController::Parse(json, "test");
        EXPECT_NE(controller, nullptr) << json;
        auto* a = rig->AddComponent<Animator>();
        a->SetController(controller);
        return a;
    }
    /// An Animation on the rig with the clip set parsed from `json`.
    Animation* MakeAnimation(std::string_view json) {
        auto set = AnimationClipSet::Parse(json, "test");
        EXPECT_NE(set, nullptr) << json;
        auto* a = rig->AddComponent<Animation>();
        a->SetClips(set);
        return a;
    }

    std::unique_ptr<World> world;
    GameObject* rig = nullptr;
    AnimEventRecorder* recorder = nullptr;
    LogCapture log;

  private:
    bool wasQuiet = false;
};

}  // namespace qv::test
