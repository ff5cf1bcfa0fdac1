#pragma once
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDeviceConfig.h"

struct Mix_Chunk;

namespace qv {

/// The speaker backend on SDL2_mixer: one mixer channel per voice. Clips are handed to the mixer
/// as in-memory WAV files (Mix_LoadWAV_RW) the first time they play and kept converted until the
/// clip goes. Pause state is tracked here, not read back from the mixer (its paused flag is a
/// tick count, so a pause in the first millisecond after start-up reads as "not paused").
class SdlMixerBackend final : public AudioBackend {
  public:
    /// Opens the default audio device (SDL_AUDIODRIVER chooses the driver). Returns null and puts
    /// the reason into `reason` when there is none.
    static std::unique_ptr<SdlMixerBackend> Open(const AudioDeviceConfig& config, std::string& reason);
    /// Stops every voice, frees every converted clip and closes the device.
    ~SdlMixerBackend() override;

    /// The SDL driver in use ("pulseaudio", "alsa", "disk", "dummy", ...).
    const std::string& DriverName() const { return driver; }
    /// The rate the device really runs at, in Hz.
    int Frequency() const { return frequency; }
    /// Mixer channels, i.e. voices that can sound at once.
    int Voices() const { return int(channels.size()); }

    const char* Name() const override { return "SDL2_mixer"; }
    bool IsSilent() const override { return false; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) override;
    bool IsPaused(VoiceId voice) override;
    void StopAll() override;
    void SetDevicePaused(bool paused) override;
    int ActiveVoiceCount() override;
    void ForgetClip(std::uint64_t clipId) override;

  private:
    SdlMixerBackend() = default;
    struct Channel {
        VoiceId voice = 0;
        std::shared_ptr<const AudioClip> clip;  // kept alive while it may sound
        bool paused = false;
    };
    int ChannelOf(VoiceId voice);
    int FreeChannel();
    Mix_Chunk* ChunkFor(const AudioClip& clip);

    std::vector<Channel> channels;
    std::unordered_map<std::uint64_t, Mix_Chunk*> chunks;  // by clip id
    std::string driver;
    int frequency = 0;
    int outChannels = 0;
    std::uint16_t outFormat = 0;
    std::set<std::uint64_t> released;  // clips already reported as freed
    bool devicePaused = false;
    bool warnedBusy = false;
};

}  // namespace qv
