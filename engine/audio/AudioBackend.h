#pragma once
#include <cstdint>
#include <memory>

namespace qv {

class AudioClip;

/// Identifies one playing sound: a clip started once on a backend. 0 is "no voice". Ids are
/// unique for the whole run, across backends, so an id from a device that was closed simply
/// reads as finished.
using VoiceId = std::uint64_t;

/// The mixer behind AudioDevice: SDL2_mixer when a device opened, else the silent null backend.
/// Game code reaches it through AudioSource; use it directly only for engine-level sound.
/// Main thread only. Every call accepts any VoiceId: unknown or finished voices are ignored and
/// read as not playing.
class AudioBackend {
  public:
    AudioBackend() = default;
    virtual ~AudioBackend() = default;
    AudioBackend(const AudioBackend&) = delete;
    AudioBackend& operator=(const AudioBackend&) = delete;

    /// "SDL2_mixer" or "null".
    virtual const char* Name() const = 0;
    /// True when nothing reaches a speaker (the null backend).
    virtual bool IsSilent() const = 0;

    /// Starts `clip` at `volume` (0..1, clamped), once or looping for ever. Returns the new voice,
    /// or 0 when nothing started (no clip, the clip does not load, every voice busy: one warning).
    virtual VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) = 0;
    /// Stops a voice at once; it is finished from then on.
    virtual void Stop(VoiceId voice) = 0;
    /// Holds (true) or continues (false) a voice where it is.
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    /// Changes the volume of a playing or paused voice (0..1, clamped); takes effect within one
    /// mixer buffer.
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    /// True while the voice sounds: started, not stopped, not paused, and (unless looping) not
    /// past the end of its clip.
    virtual bool IsPlaying(VoiceId voice) = 0;
    /// True while the voice is held by SetPaused (and was not stopped).
    virtual bool IsPaused(VoiceId voice) = 0;
    /// Stops every voice.
    virtual void StopAll() = 0;
    /// Holds every voice while the app is in the background (true) and continues them (false);
    /// voices held by SetPaused stay held. Voices started meanwhile start held.
    virtual void SetDevicePaused(bool paused) = 0;
    /// Voices playing or paused now.
    virtual int ActiveVoiceCount() = 0;
    /// A clip is going away: drop whatever the backend built from it. Called by ~AudioClip.
    virtual void ForgetClip(std::uint64_t clipId) = 0;

    /// Voices started since this backend was made (for the developer overlay and tests).
    std::uint64_t VoicesStarted() const { return voicesStarted; }

  protected:
    /// A fresh id, never handed out before in this run.
    static VoiceId NextVoiceId();
    std::uint64_t voicesStarted = 0;
};

}  // namespace qv
