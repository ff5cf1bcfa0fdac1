#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/WavCodec.h"

namespace qv {

/// A sound held in memory as a WAV file (16- or 8-bit PCM, mono or stereo). Shared by every
/// source that plays it (std::shared_ptr); the mixer's own copy is made on first play and freed
/// with the clip (a clip already in the device's format is played from its own bytes). Immutable
/// after loading, but for ReleaseWavBytes. Main thread only.
class AudioClip {
    struct Token {};  // keeps construction to the factories

  public:
    /// Makes a clip from WAV bytes (e.g. generated at start-up). Returns null with one warning
    /// naming the clip and the reason when the bytes are not a WAV that Parse accepts.
    static std::shared_ptr<AudioClip> FromWavBytes(std::string name, std::vector<std::uint8_t> bytes);
    /// Loads a WAV file; the clip is named `name`, or the file's stem when `name` is empty.
    /// Returns null with one warning when the file is missing, over 64 MiB or not a valid WAV.
    static std::shared_ptr<AudioClip> FromWavFile(const std::filesystem::path& file, std::string name = "");

    AudioClip(Token, std::string name, std::vector<std::uint8_t> bytes, const WavCodec::Format& format);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// The clip's name (its key in AudioClipLibrary).
    const std::string& Name() const { return name; }
    /// A number unique to this clip for the whole run (the mixer's cache key).
    std::uint64_t Id() const { return id; }
    /// 1 (mono) or 2 (stereo).
    int Channels() const { return format.channels; }
    /// Frames per second.
    int SampleRate() const { return format.sampleRate; }
    /// Sample frames.
    std::int64_t Frames() const { return format.frames; }
    /// Length in seconds.
    double LengthSeconds() const { return format.Seconds(); }
    /// The whole WAV file as loaded; empty after ReleaseWavBytes.
    const std::vector<std::uint8_t>& WavBytes() const { return bytes; }
    /// The format read from the WAV header (kept after ReleaseWavBytes).
    const WavCodec::Format& WavFormat() const { return format; }
    /// Frees the samples for a run that can never play them (no audio device): name, format and
    /// length stay, so timing that reads the length is the same with and without sound. The
    /// backend's copy is dropped first; playing the clip afterwards warns once and plays nothing.
    void ReleaseWavBytes();

  private:
    std::string name;
    std::vector<std::uint8_t> bytes;
    WavCodec::Format format;
    std::uint64_t id = 0;
};

}  // namespace qv
