// WAV files in and out: round trips, the header variants other tools write, and bad files.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/WavCodec.h"
#include "engine/core/LogCapture.h"

namespace {
using qv::WavCodec;
using Bytes = std::vector<std::uint8_t>;

// Overwrites four bytes in place, lowest byte first as WAV requires: Put32(b, 24, 1) stores 1, 0,
// 0, 0. Nothing is inserted and nothing is range-checked, so `at + 3` must already lie inside `b`.
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
void Put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}
// Adds one RIFF chunk: four tag characters, the body's size, then the body. The size leaves out
// the padding byte, so "abc" is stored with size 3 but takes 4 bytes. `tag` needs at least four
// characters.
void Append(Bytes& b, const char* tag, const Bytes& body) {
    b.insert(b.end(), tag, tag + 4);
    for (int i = 0; i < 4; ++i)
        b.push_back(std::uint8_t(body.size() >> (8 * i)));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() % 2)
        b.push_back(0);
}

// A stereo 16-bit file at 22050 Hz whose samples count up: 0, 1, -2, 3, ...
std::vector<std::int16_t> Ramp(int n) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(n));
    // Signs alternate while the magnitude grows by 37: 0, 37, -74, 111. From i = 886 the product
    // no longer fits and the cast keeps its low 16 bits, so i = 1999 gives 73963 - 65536 = 8427.
    for (int i = 0; i < n; ++i)
        s[std::size_t(i)] = std::int16_t((i % 2 ? 1 : -1) * i * 37);
    return s;
}

TEST(WavCodecTest, EncodedFilesParseAndDecodeToTheSameSamples) {
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        const auto samples = Ramp(2000);
        // The 2000 samples are interleaved, so the same data makes 2000 mono frames or 1000 stereo
        // ones.
        const Bytes wav = WavCodec::EncodePcm16(samples, channels, 22050);
        std::string error;
        const auto f = WavCodec::Parse(wav, error);
        ASSERT_TRUE(f) << error;
        EXPECT_EQ(f->channels, channels);
        EXPECT_EQ(f->sampleRate, 22050);
        EXPECT_EQ(f->bitsPerSample, 16);
        EXPECT_EQ(f->frames, 2000 / channels);
        EXPECT_DOUBLE_EQ(f->Seconds(), double(2000 / channels) / 22050);
        EXPECT_EQ(WavCodec::DecodePcm16(wav), samples);
    }
}

TEST(WavCodecTest, ReadsHeaderVariantsOfOtherTools) {
    // An extensible header, an odd-sized chunk before the data (padded), 8-bit samples and a
    // wrong RIFF size field: all of these occur in files from ordinary editors.
    Bytes fmt(40, 0);
    // Offsets count from the start of the chunk body: format tag 0, channels 2, sample rate 4,
    // byte rate 8, block alignment 12, bits 14. 0xFFFE marks the extensible form, where the real
    // format is read from the sub-format at 24.
    Put16(fmt, 0, 0xFFFE);
    Put16(fmt, 2, 1);
    Put32(fmt, 4, 8000);
    Put32(fmt, 8, 8000);
    Put16(fmt, 12, 1);
    Put16(fmt, 14, 8);
    Put16(fmt, 24, 1);  // sub-format: PCM
    Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    Append(wav, "fmt ", fmt);
    // Three bytes force a padding byte; a parser that did not step over it would look for "data"
    // one byte too early.
    Append(wav, "LIST", Bytes{'a', 'b', 'c'});
    Append(wav, "data", Bytes{128, 255, 0, 64});
    std::string error;
    const auto f = WavCodec::Parse(wav, error);
    ASSERT_TRUE(f) << error;
    EXPECT_EQ(f->bitsPerSample, 8);
    EXPECT_EQ(f->frames, 4);
    // 8-bit WAV samples are unsigned around 128, so each becomes (v - 128) * 256: 255 gives 127 *
    // 256 and 64 gives -64 * 256.
    EXPECT_EQ(WavCodec::DecodePcm16(wav), (std::vector<std::int16_t>{0, 127 * 256, -128 * 256, -64 * 256}));
}

TEST(WavCodecTest, RefusesFilesItCannotPlayWithAReason) {
    const Bytes good = WavCodec::EncodePcm16(Ramp(100), 1, 44100);
    struct Case {
        const char* what;
        std::function<void(Bytes&)> spoil;
        const char* reason;
    };
    // The offsets rely on the encoder's plain 44-byte header, with the format body at 20 and the
    // data size at 40. A data size of 1 is less than one 2-byte frame, hence "no samples";
    // 0xFFFFFFF0 would wrap if added to an offset in 32 bits.
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "not a RIFF/WAVE"},
        {"not RIFF", [](Bytes& b) { b[0] = 'X'; }, "not a RIFF/WAVE"},
        {"float samples", [](Bytes& b) { Put16(b, 20, 3); }, "not integer PCM"},
        {"24-bit", [](Bytes& b) { Put16(b, 34, 24); }, "24-bit"},
        {"six channels", [](Bytes& b) { Put16(b, 22, 6); }, "6 channels"},
        {"rate 1 Hz", [](Bytes& b) { Put32(b, 24, 1); }, "sample rate 1 Hz"},
        {"bad block alignment", [](Bytes& b) { Put16(b, 32, 3); }, "block alignment"},
        {"data runs past the end", [](Bytes& b) { b.resize(b.size() - 10); }, "past the end"},
        {"data chunk size huge", [](Bytes& b) { Put32(b, 40, 0xFFFFFFF0u); }, "past the end"},
        {"no data chunk", [](Bytes& b) { b.resize(36); }, "no data chunk"},
        {"no samples", [](Bytes& b) { Put32(b, 40, 1); }, "no samples"},
        {"format chunk too short", [](Bytes& b) { Put32(b, 16, 8); }, "too short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case spoils a fresh copy, so damage does not add up.
        Bytes b = good;
        c.spoil(b);
        std::string error;
        EXPECT_FALSE(WavCodec::Parse(b, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(WavCodec::DecodePcm16(b).empty());

        // Capturing starts after the direct codec calls, so the single entry counted below comes
        // from FromWavBytes.
        qv::LogCapture log;
        EXPECT_EQ(qv::AudioClip::FromWavBytes("Broken", b), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "audio: clip 'Broken' is not a playable WAV"));
    }
}

}  // namespace
