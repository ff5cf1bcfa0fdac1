// The shipped game scene in a world of its own, as the race-flow and the screen fixtures both use
// it: the game's statics reset, a RecordingBridge behind Platform, the scene loaded with its physics
// and races built on a test track, and frames stepped by game time.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Input.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/devtools/AutoPlay.h"
#include "game/platform/Platform.h"
#include "game/platform/RecordingBridge.h"

#include "game/GameTestReset.h"

namespace quorvex::test {

class GameSceneFixture : public ::testing::Test {
  protected:
    void SetUp() override { ResetGameForTest(bridge); }
    void TearDown() override {
        physics.reset();
        world.reset();
        Platform::ResetStatics();
        AutoPlay::Reset();
        qv::Input::Reset();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        qv::Log::SetQuiet(false);
    }

    /// Builds the game scene with its physics and points its races at `track`; no frame has run
    /// yet when it returns. A failed load is a fatal failure of the test.
    void LoadScene() {
        world = std::make_unique<qv::World>();
        physics = std::make_unique<qv::PhysicsWorld>(*world);
        ASSERT_TRUE(qv::SceneLoader::LoadScene(*world, "Scenes/Game", 1));
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        gm->levelPathOverride = track;
    }

    /// One frame of `dt` seconds; a fixture that watches something every frame does it here.
    virtual void Frame(double dt) { world->RunFrame(dt); }
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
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

    std::string track = "Prefabs/Tracks/test_flat";
    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    std::unique_ptr<qv::World> world;
    std::unique_ptr<qv::PhysicsWorld> physics;
    GameManager* gm = nullptr;
};

}  // namespace quorvex::test
