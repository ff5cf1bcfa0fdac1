#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qv {

/// Reads and writes RIFF/WAVE files of integer PCM: the one format our clips travel in (the sound
/// generator writes it, the mixer's loader reads it). Pure functions, no state, any thread.
class WavCodec {
  public:
    /// What Parse found in a file.
    struct Format {
        int channels = 0;            ///< 1 or 2
        int sampleRate = 0;          ///< frames per second, 8000..192000
        int bitsPerSample = 0;       ///< 8 (unsigned) or 16 (signed little-endian)
        std::size_t dataOffset = 0;  ///< byte offset of the first sample in the file
        std::size_t dataBytes = 0;   ///< bytes of whole frames in the data chunk
        std::int64_t frames = 0;     ///< sample frames (one sample per channel each)
        /// Length in seconds.
        double Seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
    };

    /// Lowest and highest sample rates Parse accepts.
    static constexpr int kMinRate = 8000;
    static constexpr int kMaxRate = 192000;

    /// Checks `bytes` as a WAV of 8- or 16-bit integer PCM (plain or extensible header), mono or
    /// stereo, kMinRate..kMaxRate Hz. Chunks other than "fmt " and "data" are skipped. On any
    /// fault (not RIFF/WAVE, compressed or float samples, a chunk running past the end, no data)
    /// returns nothing and puts a short reason into `error`; never reads outside `bytes`.
    static std::optional<Format> Parse(std::span<const std::uint8_t> bytes, std::string& error);

    /// Builds a 16-bit PCM WAV file from interleaved samples (`channels` per frame, 1 or 2).
    /// A trailing partial frame is dropped.
    static std::vector<std::uint8_t> EncodePcm16(std::span<const std::int16_t> interleaved, int channels,
                                                 int sampleRate);

    /// The samples of a WAV that Parse accepts, interleaved, widened to 16 bits (8-bit samples are
    /// re-centred and scaled). Empty when Parse refuses the file.
    static std::vector<std::int16_t> DecodePcm16(std::span<const std::uint8_t> bytes);
};

}  // namespace qv
