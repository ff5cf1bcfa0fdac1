/*
 * Finds the PCM samples inside a RIFF/WAVE byte array, and builds such an array from 16-bit
 * samples. Parse only describes its input: it walks the chunks and returns offsets into the
 * caller's bytes, copying no samples. DecodePcm16 runs Parse first and then indexes the bytes
 * without further tests, so it depends on every check made there. Multi-byte values are put
 * together and taken apart one byte at a time, lowest first, so the host's byte order does not
 * matter.
 */
#include "engine/audio/WavCodec.h"

#include <cstring>

namespace qv {

namespace {
// Does no bounds check, so the caller must know that four bytes exist at `at`. Each byte is
// widened to unsigned before its shift, because a byte of 0x80 or more shifted by 24 would not fit
// a signed int. Bytes 44 AC 00 00 (hex) give 44100.
std::uint32_t Read32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t Read16(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
bool Tag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}
// Writers into a buffer sized up front (growing it byte by byte trips GCC 12's -O2 overflow
// warning, a false alarm, on the four-byte tags).
void Put32(std::uint8_t* at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        at[i] = std::uint8_t(v >> (8 * i));
}
void Put16(std::uint8_t* at, std::uint16_t v) {
    at[0] = std::uint8_t(v);
    at[1] = std::uint8_t(v >> 8);
}

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

std::optional<WavCodec::Format> WavCodec::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    // The RIFF size field is often wrong in files from other tools; the chunks themselves decide.
    Format f;
    bool haveFormat = false;
    int blockAlign = 0;
    std::size_t at = 12;
    // A chunk header takes 8 bytes; fewer left over at the end are ignored.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        // Subtracting cannot wrap, since the loop condition guarantees body <= bytes.size(),
        // whereas body + size could overflow a 32-bit size_t.
        if (size > bytes.size() - body) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(bytes.data() + at), 4) +
                    "' runs past the end of the file";
            return std::nullopt;
        }
        if (Tag(bytes, at, "fmt ")) {
            if (size < 16) {
                error = "format chunk too short";
                return std::nullopt;
            }
            std::uint16_t tag = Read16(bytes, body);
            // The 40-byte minimum keeps the read at offset 24 inside the chunk. A shorter
            // extensible chunk keeps the tag 0xFFFE and is refused just below.
            if (tag == kFormatExtensible && size >= 40)
                tag = Read16(bytes, body + 24);  // the sub-format GUID starts with the plain tag
            if (tag != kFormatPcm) {
                error = "samples are not integer PCM (format " + std::to_string(tag) + ")";
                return std::nullopt;
            }
            f.channels = Read16(bytes, body + 2);
            // A stored rate of 2^31 or more turns negative here and then fails the kMinRate test.
            f.sampleRate = int(Read32(bytes, body + 4));
            blockAlign = Read16(bytes, body + 12);
            f.bitsPerSample = Read16(bytes, body + 14);
            haveFormat = true;
        } else if (Tag(bytes, at, "data")) {
            if (!haveFormat) {
                error = "data chunk before the format chunk";
                return std::nullopt;
            }
            if (f.channels < 1 || f.channels > 2) {
                error = std::to_string(f.channels) + " channels (1 or 2 are played)";
                return std::nullopt;
            }
            if (f.bitsPerSample != 8 && f.bitsPerSample != 16) {
                error = std::to_string(f.bitsPerSample) + "-bit samples (8 or 16 are played)";
                return std::nullopt;
            }
            if (f.sampleRate < kMinRate || f.sampleRate > kMaxRate) {
                error = "sample rate " + std::to_string(f.sampleRate) + " Hz";
                return std::nullopt;
            }
            // Passing this test also means blockAlign is at least 1, so the division below cannot
            // be by zero. 16-bit stereo needs 2 * 16 / 8 = 4.
            if (blockAlign != f.channels * f.bitsPerSample / 8) {
                error = "inconsistent block alignment";
                return std::nullopt;
            }
            // Rounds down to whole frames: 10 data bytes at 4 per frame give 2 frames, and
            // dataBytes becomes 8.
            f.frames = std::int64_t(size / std::uint32_t(blockAlign));
            if (f.frames == 0) {
                error = "no samples";
                return std::nullopt;
            }
            f.dataOffset = body;
            f.dataBytes = std::size_t(f.frames) * std::size_t(blockAlign);
            return f;
        }
        at = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no data chunk" : "no format chunk";
    return std::nullopt;
}

std::vector<std::uint8_t> WavCodec::EncodePcm16(std::span<const std::int16_t> interleaved, int channels,
                                                int sampleRate) {
    if (channels < 1)
        channels = 1;
    // Integer division drops a partial last frame: 7 stereo samples become 6.
    const std::size_t samples = interleaved.size() / std::size_t(channels) * std::size_t(channels);
    const std::uint32_t dataBytes = std::uint32_t(samples * 2);
    std::vector<std::uint8_t> out(44 + std::size_t(dataBytes));
    std::uint8_t* p = out.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own 8-byte tag and size field, hence 36 and not 44.
    Put32(p + 4, 36 + dataBytes);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    Put32(p + 16, 16);
    Put16(p + 20, kFormatPcm);
    Put16(p + 22, std::uint16_t(channels));
    Put32(p + 24, std::uint32_t(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(p + 28, std::uint32_t(sampleRate * channels * 2));
    Put16(p + 32, std::uint16_t(channels * 2));
    Put16(p + 34, 16);
    std::memcpy(p + 36, "data", 4);
    Put32(p + 40, dataBytes);
    for (std::size_t i = 0; i < samples; ++i)
        Put16(p + 44 + 2 * i, std::uint16_t(interleaved[i]));
    return out;
}

std::vector<std::int16_t> WavCodec::DecodePcm16(std::span<const std::uint8_t> bytes) {
    std::string error;
    auto f = Parse(bytes, error);
    if (!f)
        return {};
    const std::size_t samples = std::size_t(f->frames) * std::size_t(f->channels);
    std::vector<std::int16_t> out(samples);
    const std::uint8_t* p = bytes.data() + f->dataOffset;
    for (std::size_t i = 0; i < samples; ++i) {
        // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        if (f->bitsPerSample == 16)
            out[i] = std::int16_t(std::uint16_t(p[2 * i] | p[2 * i + 1] << 8));
        else
            out[i] = std::int16_t((int(p[i]) - 128) * 256);
    }
    return out;
}

}  // namespace qv
