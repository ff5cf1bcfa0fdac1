// The generated sounds: every clip the game names exists, is the same on every run, never clips,
// keeps its highs soft, has a plausible length, and the music loops without a seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/LogCapture.h"
#include "game/presentation/SoundBank.h"

namespace {
namespace fs = std::filesystem;
using quorvex::SoundBank;
using Bank = std::map<std::string, std::vector<std::uint8_t>>;

// Made once: synthesis takes a while in a build without optimisation.
const Bank& Generated() {
    static const Bank bank = SoundBank::GenerateAll();
    return bank;
}

struct Analysis {
    qv::WavCodec::Format format;
    std::vector<std::int16_t> samples;
    int Channels() const { return format.channels; }
    std::int64_t Frames() const { return format.frames; }
    double At(int channel, std::int64_t frame) const {
        return samples[std::size_t(frame * Channels() + channel)] / 32768.0;
    }
};

Analysis Analyse(const std::vector<std::uint8_t>& wav) {
    std::string error;
    Analysis a;
    a.format = qv::WavCodec::Parse(wav, error).value_or(qv::WavCodec::Format{});
    a.samples = qv::WavCodec::DecodePcm16(wav);
    return a;
}

TEST(SoundBankTest, EveryClipTheGameNamesIsMadeWithAPlausibleShape) {
    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
    };
    const Expect expected[] = {
        {"bgm_main", 5, 12},     {"bgm_game", 5, 12},     {"Button01", 0.05, 0.3}, {"Button02", 0.05, 0.3},
        {"Button03", 0.05, 0.3}, {"Button04", 0.03, 0.2}, {"EatCoin", 0.1, 0.5},   {"FlyCoin", 0.2, 0.8},
        {"select1", 0.03, 0.15}, {"select2", 0.2, 1.0},   {"Chest", 0.5, 2.0},     {"Failure", 0.6, 2.0},
        {"Success", 0.8, 2.0},   {"Ready", 0.1, 0.5},     {"Go", 0.2, 1.0},        {"Unlock", 0.4, 1.5},
        {"EatKey", 0.2, 1.0},    {"Popup", 0.05, 0.4},
    };
    ASSERT_EQ(Generated().size(), std::size(expected));
    ASSERT_EQ(SoundBank::ClipNames().size(), std::size(expected));
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        ASSERT_EQ(Generated().count(e.name), 1u);
        const Analysis a = Analyse(Generated().at(e.name));
        EXPECT_EQ(a.format.sampleRate, 44100);
        EXPECT_EQ(a.format.bitsPerSample, 16);
        EXPECT_EQ(a.Channels(), SoundBank::IsMusic(e.name) ? 2 : 1);
        EXPECT_GE(a.format.Seconds(), e.minSeconds);
        EXPECT_LE(a.format.Seconds(), e.maxSeconds);
    }
    EXPECT_TRUE(SoundBank::Generate("NoSuchSound").empty());
}

TEST(SoundBankTest, TheSameBytesOnEveryRun) {
    const Bank again = SoundBank::GenerateAll();
    for (const auto& [name, wav] : Generated()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(again.at(name) == wav);
    }
    EXPECT_TRUE(SoundBank::Generate("Chest") == Generated().at("Chest"));
}

// Peak and loudness by clip, and the share of power a second difference lets through (0.24 at
// 5 kHz, 1.4 at 8 kHz, 6 for white noise): a soft sound keeps it far below that of a 5 kHz tone.
TEST(SoundBankTest, NoClippingAndNoHarshHighs) {
    const double kMinusOneDb = std::pow(10.0, -1.0 / 20.0);
    for (const auto& [name, wav] : Generated()) {
        SCOPED_TRACE(name);
        const Analysis a = Analyse(wav);
        double peak = 0, power = 0, high = 0;
        for (int c = 0; c < a.Channels(); ++c) {
            for (std::int64_t i = 2; i < a.Frames(); ++i) {
                const double x = a.At(c, i - 1);
                const double d2 = a.At(c, i) - 2 * x + a.At(c, i - 2);
                peak = std::max(peak, std::abs(x));
                power += x * x;
                high += d2 * d2;
            }
        }
        const double rmsDb = 10 * std::log10(power / double(a.Frames() * a.Channels()));
        EXPECT_LE(peak, kMinusOneDb) << "peak " << 20 * std::log10(peak) << " dBFS";
        EXPECT_GE(peak, std::pow(10.0, -12.0 / 20.0)) << "too quiet to hear over the music";
        EXPECT_GT(rmsDb, -30.0);
        EXPECT_LT(high / power, 0.05);
        // Every clip starts and ends at silence (music: near it), so starting or cutting it is clean.
        for (int c = 0; c < a.Channels(); ++c) {
            EXPECT_LT(std::abs(a.At(c, 0)), 0.005);
            EXPECT_LT(std::abs(a.At(c, a.Frames() - 1)), 0.005);
        }
    }
}

TEST(SoundBankTest, MusicLoopsWithoutASeamInWholeBeats) {
    struct Track {
        const char* name;
        std::int64_t beatFrames;
    };
    for (const Track& t : {Track{"bgm_main", 26460}, Track{"bgm_game", 18900}}) {
        SCOPED_TRACE(t.name);
        const Analysis a = Analyse(Generated().at(t.name));
        EXPECT_EQ(a.Frames() % (4 * t.beatFrames), 0) << "whole bars";
        for (int c = 0; c < 2; ++c) {
            // The step from the last sample back to the first is smaller than nine in ten steps
            // between neighbours inside the track: the loop point cannot be heard. (A loop that
            // cut its notes' tails at the end would jump by the level of the pads.)
            std::vector<double> steps;
            for (std::int64_t i = 1; i < a.Frames(); ++i)
                steps.push_back(std::abs(a.At(c, i) - a.At(c, i - 1)));
            const auto p90 = steps.begin() + std::ptrdiff_t(steps.size() * 9 / 10);
            std::nth_element(steps.begin(), p90, steps.end());
            const double seam = std::abs(a.At(c, 0) - a.At(c, a.Frames() - 1));
            EXPECT_LE(seam, *p90);
        }
    }
}

TEST(SoundBankTest, LoadsIntoTheLibraryInSteps) {
    qv::AudioClipLibrary::Clear();
    int missing = int(SoundBank::ClipNames().size());
    int steps = 0;
    while (missing > 0) {
        const int left = SoundBank::LoadMissingIntoLibrary(1);
        ASSERT_EQ(left, missing - 1);
        missing = left;
        ++steps;
    }
    EXPECT_EQ(steps, 18);
    EXPECT_EQ(SoundBank::LoadMissingIntoLibrary(5), 0) << "nothing left to make";
    for (const std::string& name : SoundBank::ClipNames()) {
        SCOPED_TRACE(name);
        auto clip = qv::AudioClipLibrary::Find(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->WavBytes() == Generated().at(name));
    }
    EXPECT_EQ(qv::AudioClipLibrary::Names().size(), 18u);
    qv::AudioClipLibrary::Clear();

    // A run without a device keeps each clip's length, not its samples.
    EXPECT_EQ(SoundBank::LoadMissingIntoLibrary(18, false), 0);
    for (const std::string& name : SoundBank::ClipNames()) {
        SCOPED_TRACE(name);
        auto clip = qv::AudioClipLibrary::Find(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->WavBytes().empty());
        auto whole = qv::AudioClip::FromWavBytes(name, Generated().at(name));
        ASSERT_TRUE(whole);
        EXPECT_EQ(clip->Frames(), whole->Frames());
    }
    qv::AudioClipLibrary::Clear();
}

TEST(SoundBankTest, WritesEveryClipAsAFileThatLoadsBack) {
    std::string pattern = (fs::temp_directory_path() / "qv-sounds-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path dir = fs::path(pattern) / "sounds";
    qv::LogCapture log;
    qv::Log::SetQuiet(true);
    ASSERT_TRUE(SoundBank::WriteWavFiles(dir));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Plain, "sounds: wrote 18 clips to"));
    for (const std::string& name : SoundBank::ClipNames()) {
        SCOPED_TRACE(name);
        auto clip = qv::AudioClip::FromWavFile(dir / (name + ".wav"));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Name(), name);
        EXPECT_TRUE(clip->WavBytes() == Generated().at(name));
    }

    // A folder that cannot be made (a file is in the way): one warning, false.
    log.Clear();
    const fs::path blocked = fs::path(pattern) / "file";
    std::ofstream(blocked) << "x";
    EXPECT_FALSE(SoundBank::WriteWavFiles(blocked / "sounds"));
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
    qv::Log::SetQuiet(false);
    std::error_code ec;
    fs::remove_all(pattern, ec);
}

}  // namespace
