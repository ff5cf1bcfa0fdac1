#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/Platform.h"
#include "game/platform/RecordingBridge.h"

namespace quorvex {

/// A fresh world whose Platform will take a RecordingBridge, an empty in-memory progress store and
/// every static of the platform layer at its start value.
class PlatformFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        Platform::ResetStatics();
        Platform::SetCurrentBridge(bridge);
        world = std::make_unique<qv::World>();
    }
    void TearDown() override {
        world.reset();
        Platform::ResetStatics();
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        qv::Log::SetQuiet(false);
    }
    /// Starts over as if the app were launched again: a new world, statics reset, a new bridge.
    void Restart() {
        world.reset();
        Platform::ResetStatics();
        bridge = std::make_shared<RecordingBridge>();
        Platform::SetCurrentBridge(bridge);
        world = std::make_unique<qv::World>();
    }
    /// Runs `n` frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(1.0 / 60.0);
    }

    std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
    std::unique_ptr<qv::World> world;
};

}  // namespace quorvex
