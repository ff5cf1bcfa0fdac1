#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "game/core/GameManager.h"
#include "game/core/SeasonManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/racer/PlayerController.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"

#include "game/GameSceneFixture.h"

namespace quorvex::test {

/// The shipped game scene with its real screens (no stand-ins), a RecordingBridge behind Platform
/// and an empty in-memory progress store. Races are built on a flat test track instead of the
/// stage's level; the screens, the race manager and the racers are the game's own.
class ScreenFixture : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        UILoading::curprogress = 40.0f;
        UIManager::RequestScreen("");
        screenToken = {};
    }

    /// Builds the game scene and runs its first frame. `tutorialDone` stores the tutorial as
    /// finished first (the loading bar then opens the menu).
    void LoadGame(bool tutorialDone = true) {
        if (tutorialDone)
            PlayerPrefsManager::SetToturialFinish();
        LoadScene();
        if (HasFatalFailure())
            return;
        ui = UIManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_FALSE(ui->IsPassive());
        Frames(1);
    }
    void Frame(double dt) override {
        qv::Input::BeginFrame();  // what the app backend's poll does: injected input becomes due
        world->RunFrame(dt);
        if (screens.empty() || screens.back() != UIManager::CurrentUIType)
            screens.push_back(UIManager::CurrentUIType);
    }
    bool WaitScreen(UIType type, double maxSeconds = 30.0) {
        return RunUntil([type] { return UIManager::CurrentUIType == type; }, maxSeconds);
    }
    /// Menu → search → race running.
    void StartRaceFromMenu() {
        ASSERT_TRUE(WaitScreen(UIType::MainUI));
        ui->uimenu->TapStart();
        ASSERT_EQ(UIManager::CurrentUIType, UIType::SearchUI);
        ASSERT_TRUE(WaitScreen(UIType::GameUI, 5.0));
        ASSERT_TRUE(RunUntil([this] { return gm->GetPlayer()->IsPlayerAlive(); }, 5.0));
    }
    /// Racer `i` crosses the finish line.
    void Lap(int i) { gm->players[std::size_t(i)]->OnLapFinished(nullptr); }
    /// Back key pressed in the next frame.
    void Back() {
        qv::Input::InjectBackKey();
        Frames(1);
    }

    UIManager* ui = nullptr;
    /// Every screen that was in front, in order (one entry per change).
    std::vector<UIType> screens;
    qv::EventToken screenToken;
};

}  // namespace quorvex::test
