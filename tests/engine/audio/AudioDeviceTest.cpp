// The speaker path on SDL2_mixer: the disk driver writes what was mixed to a file, so the test can
// hear it. And the other path: no device at all is one log line and a silent, working game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "AudioTestClips.h"
#include "engine/app/ScopedEnv.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SynthBuffer.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"

namespace {
namespace fs = std::filesystem;

class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        std::string pattern = (fs::temp_directory_path() / "qv-audio-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        rawFile = folder / "out.raw";
    }
    void TearDown() override {
        qv::AudioDevice::Close();
        std::error_code ec;
        fs::remove_all(folder, ec);
        qv::Log::SetQuiet(false);
    }
    // The disk driver with no delay mixes as fast as it can: a second of sound takes milliseconds.
    bool OpenDiskDevice() {
        env.Set("SDL_AUDIODRIVER", "disk");
        env.Set("SDL_DISKAUDIOFILE", rawFile.c_str());
        env.Set("SDL_DISKAUDIODELAY", "0");
        return qv::AudioDevice::Open();
    }
    std::uintmax_t Size() const {
        std::error_code ec;
        const auto n = fs::file_size(rawFile, ec);
        return ec ? 0 : n;
    }
    // Waits until at least `bytes` more were mixed (a guard of 10 s stops a stuck driver).
    bool WaitForMore(std::uintmax_t bytes) {
        const std::uintmax_t goal = Size() + bytes;
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Size() < goal) {
            if (std::chrono::steady_clock::now() > give_up)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Peak of the mixed output (S16LE stereo) between two byte offsets.
    int Peak(std::uintmax_t from, std::uintmax_t to) const {
        std::FILE* f = std::fopen(rawFile.c_str(), "rb");
        if (!f)
            return -1;
        std::fseek(f, long(from), SEEK_SET);
        std::vector<std::int16_t> s((to - from) / 2);
        const std::size_t got = std::fread(s.data(), 2, s.size(), f);
        std::fclose(f);
        int peak = 0;
        for (std::size_t i = 0; i < got; ++i)
            peak = std::max(peak, std::abs(int(s[i])));
        return peak;
    }

    qv::test::ScopedEnv env;
    fs::path folder, rawFile;
};

TEST_F(AudioDeviceTest, WhatPlaysIsMixedAndMuteOrStopSilencesIt) {
    qv::LogCapture log;
    ASSERT_TRUE(OpenDiskDevice());
    EXPECT_TRUE(log.Contains(qv::LogLevel::Plain, "audio: disk at 44100 Hz"));
    EXPECT_STREQ(qv::AudioDevice::Backend().Name(), "SDL2_mixer");

    qv::World world;
    auto* source = world.CreateObject("Music")->AddComponent<qv::AudioSource>();
    source->SetClip(audio_test::ToneClip("Hum", 0.25, 0.5f));  // peak 16384
    source->SetLoop(true);

    // Each step: what the source is told, then the loudest sample mixed after it. The first
    // 64 KiB after a change are skipped: the mixer may have run a few buffers ahead.
    struct Step {
        const char* what;
        std::function<void()> act;
        int minPeak, maxPeak;
    };
    const Step steps[] = {
        {"play", [&] { source->Play(); }, 15000, 17500},
        {"mute", [&] { source->SetMute(true); }, 0, 0},
        {"unmute", [&] { source->SetMute(false); }, 15000, 17500},
        {"quarter volume", [&] { source->SetVolume(0.25f); }, 3600, 4600},
        {"stop", [&] { source->Stop(); }, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        const std::uintmax_t changed = Size();
        ASSERT_TRUE(WaitForMore(64 * 1024 + 256 * 1024));
        const int peak = Peak(changed + 64 * 1024, Size());
        EXPECT_GE(peak, s.minPeak);
        EXPECT_LE(peak, s.maxPeak);
    }
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioDeviceTest, OneShotsEndOnTheirOwnAndCloseSilencesTheRest) {
    ASSERT_TRUE(OpenDiskDevice());
    qv::World world;
    auto* source = world.CreateObject("Fx")->AddComponent<qv::AudioSource>();
    auto blip = audio_test::ToneClip("Blip", 0.1);
    source->PlayOneShot(blip);
    source->PlayOneShot(blip);
    EXPECT_EQ(source->OneShotsPlaying(), 2);
    // 0.1 s of sound is a few hundred microseconds of this driver's time; 64 KiB is 0.37 s.
    ASSERT_TRUE(WaitForMore(64 * 1024));
    EXPECT_EQ(source->OneShotsPlaying(), 0);
    EXPECT_EQ(qv::AudioDevice::Backend().VoicesStarted(), 2u);

    source->SetClip(blip);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    qv::AudioDevice::Close();
    EXPECT_FALSE(qv::AudioDevice::IsOpen());
    EXPECT_STREQ(qv::AudioDevice::Backend().Name(), "null");
    EXPECT_FALSE(source->IsPlaying()) << "a voice of the closed device reads as finished";
    source->Play();
    EXPECT_TRUE(source->IsPlaying()) << "the null backend takes over";
}

TEST_F(AudioDeviceTest, ADeviceFormatClipPlaysFromItsOwnSamplesAndAFreedOneWarnsOnce) {
    ASSERT_TRUE(OpenDiskDevice());
    qv::World world;
    auto* source = world.CreateObject("Music")->AddComponent<qv::AudioSource>();
    // Stereo 16-bit at the device's 44.1 kHz: the mixer reads the clip's bytes without a copy.
    qv::SynthBuffer stereo(2, 44100, 0.25);
    stereo.AddTone({.duration = 0.25f, .frequency = 440, .gain = 0.5f, .attack = 0.001f, .release = 0.001f});
    auto hum = qv::AudioClip::FromWavBytes("Stereo hum", stereo.ToWav());
    source->SetClip(hum);
    source->SetLoop(true);
    source->Play();
    std::uintmax_t changed = Size();
    ASSERT_TRUE(WaitForMore(64 * 1024 + 256 * 1024));
    const int peak = Peak(changed + 64 * 1024, Size());
    EXPECT_GE(peak, 15000);
    EXPECT_LE(peak, 17500);
    // Freeing the samples of a playing clip stops it first (the mixer was reading them).
    hum->ReleaseWavBytes();
    changed = Size();
    ASSERT_TRUE(WaitForMore(64 * 1024 + 128 * 1024));
    EXPECT_EQ(Peak(changed + 64 * 1024, Size()), 0);
    qv::LogCapture log;
    auto blip = audio_test::ToneClip("Blip", 0.1);
    blip->ReleaseWavBytes();
    EXPECT_EQ(blip->LengthSeconds(), 0.1) << "the length stays";
    EXPECT_EQ(qv::AudioDevice::Backend().Play(blip, 1.0f, false), 0u);
    EXPECT_EQ(qv::AudioDevice::Backend().Play(blip, 1.0f, false), 0u);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("has no samples left"));
}

TEST_F(AudioDeviceTest, NoDeviceMeansOneLineAndASilentGame) {
    struct Case {
        const char* driver;
        bool silent;
        const char* line;
    };
    const Case cases[] = {
        {"no-such-driver", false, "audio: no device, running silent ("},
        {"disk", true, "audio: running silent"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        env.Set("SDL_AUDIODRIVER", c.driver);
        env.Set("SDL_DISKAUDIOFILE", rawFile.c_str());
        qv::LogCapture log;
        qv::AudioDeviceConfig config;
        config.silent = c.silent;
        EXPECT_FALSE(qv::AudioDevice::Open(config));
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, qv::LogLevel::Plain);
        EXPECT_TRUE(log.Contains(c.line)) << log.Entries()[0].text;
        EXPECT_TRUE(qv::AudioDevice::Backend().IsSilent());

        qv::World world;
        auto* source = world.CreateObject("Fx")->AddComponent<qv::AudioSource>();
        source->SetClip(audio_test::ToneClip("Blip", 0.1));
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        world.RunFrame(0.15);
        EXPECT_FALSE(source->IsPlaying());
    }
    EXPECT_EQ(Size(), 0u) << "nothing was mixed";
}

}  // namespace
