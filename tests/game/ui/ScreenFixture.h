#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/Input.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "game/app/GameApp.h"
#include "game/core/GameManager.h"
#include "game/core/SeasonManager.h"
#include "game/data/DataManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/AutoPlay.h"
#include "game/platform/Platform.h"
#include "game/platform/RecordingBridge.h"
#include "game/racer/PlayerController.h"
#include "game/ui/UILoading.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"

#include "game/GameTestReset.h"

namespace quorvex::test {

/// The shipped game scene with its real screens (no stand-ins), a RecordingBridge behind Platform
/// and an empty in-memory progress store. Races are built on a flat test track instead of the
/// stage's level; the screens, the race manager and the racers are the game's own.
class ScreenFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameForTest(bridge);
        UILoading::curprogress = 40.0f;
        UIManager::RequestScreen("");
        screenToken = {};
    }
    void TearDown() override {
        physics.reset();
        world.reset();
        Platform::ResetStatics();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        qv::Input::Reset();
        qv::Log::SetQuiet(false);
    }

    /// Builds the game scene and runs its first frame. `tutorialDone` stores the tutorial as
    /// finished first (the loading bar then opens the menu).
    void LoadGame(bool tutorialDone = true) {
        if (tutorialDone)
            PlayerPrefsManager::SetToturialFinish();
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);
        ASSERT_TRUE(qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1));
        gm = GameManager::Instance();
        ui = UIManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(ui, nullptr);
        ASSERT_FALSE(ui->IsPassive());
        gm->levelPathOverride = track;
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            qv::Input::BeginFrame();  // what the app backend's poll does: injected input becomes due
            world->RunFrame(1.0 / 60.0);
            if (screens.empty() || screens.back() != UIManager::CurrentUIType)
                screens.push_back(UIManager::CurrentUIType);
        }
    }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
    template <class Pred>
    bool RunUntil(Pred done, double maxSeconds) {
        const double end = qv::Time::GameTime() + maxSeconds;
        while (!done()) {
            if (qv::Time::GameTime() >= end)
                return false;
            Frames(1);
        }
        return true;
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

    std::string track = "Prefabs/Tracks/test_flat";
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;
    /// Every screen that was in front, in order (one entry per change).
    std::vector<UIType> screens;
    qv::EventToken screenToken;
};

}  // namespace quorvex::test
