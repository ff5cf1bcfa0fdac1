#pragma once
// A game scene's sound as the player meets it: the AudioManager template with its sources, the
// generated clips, the progress store and the device grade, on the silent backend (which keeps
// time like a speaker).
#include <gtest/gtest.h>

#include <memory>

#include "engine/app/DeviceInfo.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/SoundBank.h"

namespace audio_manager_test {

class AudioManagerFixture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        qv::Log::SetQuiet(true);
        qv::AudioDevice::Close();
        qv::AudioComponents::Register();
        qv::ComponentRegistry::Register<quorvex::AudioManager>();
        ASSERT_EQ(quorvex::SoundBank::LoadIntoLibrary(), 18);
    }
    void SetUp() override {
        qv::Log::SetQuiet(true);
        qv::KeyValueStore::Main().Close();  // an empty profile in memory
        quorvex::PlayerPrefsManager::ResetCachesForTests();
        SetDevice(quorvex::Quality::High);
    }
    void TearDown() override {
        world.reset();
        qv::DeviceInfo::ClearOverrides();
        quorvex::QualityManager::ResetForTests();
        qv::KeyValueStore::Main().Close();
        quorvex::PlayerPrefsManager::ResetCachesForTests();
        qv::Log::SetQuiet(false);
    }

    // Memory sizes that grade the device as `quality` (read at the next start).
    static void SetDevice(quorvex::Quality quality) {
        const int mb = quality == quorvex::Quality::Worst ? 256 : 4096;
        qv::DeviceInfo::SetOverride(mb, mb);
        quorvex::QualityManager::ResetForTests();
    }

    // Starts the game scene's sound (a fresh scene each time: a restart of the app).
    quorvex::AudioManager* Start() {
        world.reset();
        world = std::make_unique<qv::World>();
        root = qv::TemplateLoader::Instantiate(*world, "Prefabs/Audio/AudioManager");
        return quorvex::AudioManager::Instance();
    }

    // Runs `frames` frames of 0.02 s: one physics step each.
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i)
            world->RunFrame(0.02);
    }
    void Seconds(double seconds) { Frames(int(seconds / 0.02 + 0.5)); }

    static std::uint64_t Started() { return qv::AudioDevice::Backend().VoicesStarted(); }

    std::unique_ptr<qv::World> world;
    qv::GameObject* root = nullptr;
};

}  // namespace audio_manager_test
