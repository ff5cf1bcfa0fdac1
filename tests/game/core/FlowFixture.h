#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordingScreens.h"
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
#include "game/shared/GameSettingManager.h"

#include "game/GameTestReset.h"

namespace quorvex::test {

/// The shipped game scene in a world of its own: GameManager, SeasonManager, the opponent
/// director and the scene's three racers, on an empty in-memory progress store, with a
/// RecordingBridge behind Platform and RecordingScreens in place of every screen. Races are built
/// on `track` (a test track) instead of the stage's level.
class FlowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetGameForTest(bridge);
        finishToken = GameManager::GameFinishedEvent.Subscribe([this](GameDefine::GameMode mode, int rank) {
            finishes.push_back({mode, rank});
        });
        startToken = GameManager::GameStartedEvent.Subscribe([this](Level*) { ++starts; });
    }
    void TearDown() override {
        physics.reset();
        world.reset();
        finishToken = {};
        startToken = {};
        Platform::ResetStatics();
        AutoPlay::Reset();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        qv::Log::SetQuiet(false);
    }

    /// Builds the game scene (call after setting up the store as the test needs) and runs its
    /// first frame.
    void LoadGame() {
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);
        ASSERT_TRUE(qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1));
        gm = GameManager::Instance();
        seasons = SeasonManager::Instance();
        settings = GameSettingManager::Instance();
        ASSERT_NE(gm, nullptr);
        ASSERT_NE(seasons, nullptr);
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(gm->players.size(), 3u);
        gm->levelPathOverride = track;
        Frames(1);
    }
    /// The app quits and starts again on the same (in-memory) progress.
    void Relaunch() {
        physics.reset();
        world.reset();
        Platform::ResetStatics();
        Platform::SetCurrentBridge(bridge);
        PlayerPrefsManager::ResetCachesForTests();
        LoadGame();
    }

    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(dt);
    }
    void Seconds(double s) { Frames(int(s * 60.0 + 0.5)); }
    /// Runs frames until `done` holds or `maxSeconds` of game time have passed; true when it held.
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

    /// Searching, level creation and the countdown: the racers ride when it returns.
    void StartRace() {
        gm->StartSearching();
        gm->StartGame();
        const int before = starts;
        ASSERT_TRUE(RunUntil([&] { return starts > before; }, 5.0));
    }

    PlayerController& Racer(int i) { return *gm->players[std::size_t(i)].Get(); }
    /// Racer `i` crosses the finish line (the trigger handler's call).
    void Lap(int i) { Racer(i).OnLapFinished(nullptr); }

    std::string track = "Prefabs/Tracks/test_flat";
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    RecordingScreens screens;
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    GameManager* gm = nullptr;
    SeasonManager* seasons = nullptr;
    GameSettingManager* settings = nullptr;
    std::vector<std::pair<GameDefine::GameMode, int>> finishes;
    int starts = 0;
    qv::EventToken finishToken, startToken;
};

}  // namespace quorvex::test
