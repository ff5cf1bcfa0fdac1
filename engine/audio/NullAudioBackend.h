#pragma once
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace qv {

/// The silent backend: no device, nothing mixed, but every voice keeps time as if it played, so
/// that "is it still playing" answers the same as on a speaker. Time is the engine's unscaled
/// frame time (Time::UnscaledTime), which headless runs simulate: a seeded run replays exactly.
class NullAudioBackend final : public AudioBackend {
  public:
    /// A silent mixer with room for `voices` sounds at once, like the device it stands in for: a
    /// request beyond them is dropped (one warning), so headless runs behave as a speaker would.
    explicit NullAudioBackend(int voices = 32) { SetVoiceLimit(voices); }
    /// Changes how many sounds may play at once (1..256).
    void SetVoiceLimit(int voices);
    const char* Name() const override { return "null"; }
    bool IsSilent() const override { return true; }
    VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) override;
    bool IsPaused(VoiceId voice) override;
    void StopAll() override;
    void SetDevicePaused(bool paused) override;
    int ActiveVoiceCount() override;
    void ForgetClip(std::uint64_t) override {}

  private:
    struct Voice {
        double length = 0;  // seconds
        double played = 0;  // seconds heard before `since`
        double since = 0;   // clock reading when it last started or continued
        float volume = 1;
        bool loop = false;
        bool paused = false;  // by SetPaused
    };
    double Position(const Voice& v) const;
    bool Finished(const Voice& v) const;
    void Hold(Voice& v);
    void Continue(Voice& v);
    void Sweep();

    std::unordered_map<VoiceId, Voice> voices;
    int voiceLimit = 32;
    bool devicePaused = false;
    bool warnedBusy = false;
};

}  // namespace qv
