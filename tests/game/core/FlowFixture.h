#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RecordingScreens.h"
#include "game/core/GameManager.h"
#include "game/core/SeasonManager.h"
#include "game/platform/Platform.h"
#include "game/racer/PlayerController.h"
#include "game/shared/GameSettingManager.h"

#include "game/GameSceneFixture.h"

namespace quorvex::test {

/// The shipped game scene in a world of its own: GameManager, SeasonManager, the opponent
/// director and the scene's three racers, on an empty in-memory progress store, with a
/// RecordingBridge behind Platform and RecordingScreens in place of every screen. Races are built
/// on `track` (a test track) instead of the stage's level.
class FlowFixture : public GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        finishToken = GameManager::GameFinishedEvent.Subscribe([this](GameDefine::GameMode mode, int rank) {
            finishes.push_back({mode, rank});
        });
        startToken = GameManager::GameStartedEvent.Subscribe([this](Level*) { ++starts; });
    }
    void TearDown() override {
        finishToken = {};
        startToken = {};
        GameSceneFixture::TearDown();
    }

    /// Builds the game scene (call after setting up the store as the test needs) and runs its
    /// first frame.
    void LoadGame() {
        LoadScene();
        if (HasFatalFailure())
            return;
        seasons = SeasonManager::Instance();
        settings = GameSettingManager::Instance();
        ASSERT_NE(seasons, nullptr);
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(gm->players.size(), 3u);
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

    RecordingScreens screens;
    SeasonManager* seasons = nullptr;
    GameSettingManager* settings = nullptr;
    std::vector<std::pair<GameDefine::GameMode, int>> finishes;
    int starts = 0;
    qv::EventToken finishToken, startToken;
};

}  // namespace quorvex::test
