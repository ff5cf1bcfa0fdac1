// The synthesiser the game's sounds are made with: pitch, level, clean note edges, seamless loops,
// repeatable noise, and the band limit that keeps highs soft.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/audio/SynthBuffer.h"
#include "engine/audio/WavCodec.h"

namespace {
using qv::SynthBuffer;

int UpwardZeroCrossings(const SynthBuffer& b) {
    int n = 0;
    for (std::int64_t i = 1; i < b.Frames(); ++i)
        if (b.Sample(0, i - 1) < 0 && b.Sample(0, i) >= 0)
            ++n;
    return n;
}

// Share of the signal's power that a second difference lets through: ~0 for low tones, growing
// steeply above a few kHz (0.24 at 5 kHz, 1.4 at 8 kHz, 6 for white noise, at 44.1 kHz).
double HighShare(const SynthBuffer& b) {
    double power = 0, high = 0;
    for (std::int64_t i = 2; i < b.Frames(); ++i) {
        const double x = b.Sample(0, i - 1);
        const double d2 = b.Sample(0, i) - 2 * x + b.Sample(0, i - 2);
        power += x * x;
        high += d2 * d2;
    }
    return power > 0 ? high / power : 0;
}

TEST(SynthBufferTest, TonesHaveTheirPitchForEveryWave) {
    for (auto wave : {SynthBuffer::Wave::Sine, SynthBuffer::Wave::Triangle, SynthBuffer::Wave::Square,
                      SynthBuffer::Wave::Saw}) {
        SCOPED_TRACE(int(wave));
        SynthBuffer b(1, 44100, 1.0);
        b.AddTone({.duration = 1.0f, .frequency = 220, .wave = wave, .gain = 0.5f});
        EXPECT_NEAR(UpwardZeroCrossings(b), 220, 2);
        EXPECT_GT(b.Peak(), 0.45f);
        EXPECT_LT(b.Peak(), 0.65f) << "band-limited shapes overshoot only a little";
    }
    EXPECT_NEAR(SynthBuffer::NoteHz(69), 440.0f, 1e-3);
    EXPECT_NEAR(SynthBuffer::NoteHz(81), 880.0f, 1e-3);
}

TEST(SynthBufferTest, NotesStartAndEndAtSilenceAndThePeakLandsWhereAsked) {
    SynthBuffer b(1, 44100, 0.5);
    b.AddTone({.start = 0.1f,
               .duration = 0.2f,
               .frequency = 1000,
               .wave = SynthBuffer::Wave::Square,
               .gain = 0.9f,
               .attack = 0.01f,
               .release = 0.02f});
    EXPECT_LT(std::abs(b.Sample(0, 4410)), 0.01f);
    EXPECT_LT(std::abs(b.Sample(0, 4410 + 8819)), 0.01f);
    EXPECT_EQ(b.Sample(0, 4410 + 8821), 0.0f) << "nothing after the note";
    b.NormalizePeak(-3);
    EXPECT_NEAR(b.Peak(), std::pow(10.0, -3.0 / 20.0), 1e-5);

    const auto pcm = b.ToPcm16();
    int peak = 0;
    for (auto s : pcm)
        peak = std::max(peak, std::abs(int(s)));
    EXPECT_NEAR(peak, 0.7079 * 32767, 2);
    const auto wav = b.ToWav();
    EXPECT_EQ(qv::WavCodec::DecodePcm16(wav), pcm);
}

TEST(SynthBufferTest, LoopBuffersWrapTailsSoTheLoopPointIsSeamless) {
    // A held note that crosses the end, an echo and a filter: in a loop buffer all of them carry
    // on round the loop, so sample N-1 flows into sample 0 like any two neighbours.
    SynthBuffer b = SynthBuffer::WithFrames(2, 44100, 22050, true);
    b.AddTone({.start = 0.4f,
               .duration = 0.3f,
               .frequency = 300,
               .gain = 0.5f,
               .attack = 0.01f,
               .release = 0.05f,
               .pan = 0.5f});
    b.Echo(0.125f, 0.5f, 0.5f);
    b.LowPass(3000);
    for (int c = 0; c < 2; ++c) {
        float largestStep = 0;
        for (std::int64_t i = 1; i < b.Frames(); ++i)
            largestStep = std::max(largestStep, std::abs(b.Sample(c, i) - b.Sample(c, i - 1)));
        const float seam = std::abs(b.Sample(c, 0) - b.Sample(c, b.Frames() - 1));
        EXPECT_GT(std::abs(b.Sample(c, 0)), 0.01f) << "the note's tail reached the start";
        EXPECT_LE(seam, largestStep);
    }
    EXPECT_GT(b.Sample(1, 2000) * b.Sample(1, 2000), b.Sample(0, 2000) * b.Sample(0, 2000)) << "panned right";
}

TEST(SynthBufferTest, NoiseRepeatsPerSeedAndStaysInItsBand) {
    auto make = [](std::uint32_t seed, float low, float high) {
        SynthBuffer b(1, 44100, 0.5);
        b.AddNoise({.duration = 0.5f, .gain = 0.5f, .lowHz = low, .highHz = high, .seed = seed});
        return b;
    };
    EXPECT_EQ(make(7, 200, 2000).ToPcm16(), make(7, 200, 2000).ToPcm16());
    EXPECT_NE(make(7, 200, 2000).ToPcm16(), make(8, 200, 2000).ToPcm16());
    EXPECT_LT(HighShare(make(7, 200, 2000)), 0.05);
    EXPECT_GT(HighShare(make(7, 6000, 16000)), 1.0);

    // Square waves are built from harmonics below `brightness`: a dull one has no highs.
    SynthBuffer dull(1, 44100, 0.5), bright(1, 44100, 0.5);
    dull.AddTone({.duration = 0.5f, .frequency = 440, .wave = SynthBuffer::Wave::Square, .brightness = 1500});
    bright.AddTone(
        {.duration = 0.5f, .frequency = 440, .wave = SynthBuffer::Wave::Square, .brightness = 15000});
    EXPECT_LT(HighShare(dull), 0.02);
    EXPECT_GT(HighShare(bright), 5 * HighShare(dull));
}

}  // namespace
