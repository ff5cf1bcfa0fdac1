#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace qv {

/// A sound emitter on an object: one main clip (Play/Stop/Pause, optionally looping) plus any
/// number of overlapping one-shots. Sound is not positional: every source is heard at its volume.
///
/// Designer fields (templates): "clip" (a name in AudioClipLibrary), "volume" (0..1), "loop",
/// "mute", "playOnAwake" (plays each time the source becomes active and enabled; false by default,
/// so a scene never starts a sound by accident).
///
/// Lifetime: disabling the source, deactivating its object or destroying it stops everything it
/// plays. It may only start sounds while active and enabled (otherwise one warning per source).
/// Main thread only.
class AudioSource : public Component {
    QV_COMPONENT(AudioSource)
  public:
    AudioSource() = default;
    ~AudioSource() override;

    /// The designer fields listed in the class comment.
    static void DescribeFields(FieldTableBuilder<AudioSource>& b);

    /// Name of the main clip (the "clip" field); empty when none.
    const std::string& ClipName() const { return clip; }
    /// Names the main clip; it is looked up in AudioClipLibrary when next needed. Does not
    /// restart what is playing.
    void SetClipName(std::string name);
    /// Sets the main clip directly (the name follows the clip); null clears it. Does not restart
    /// what is playing.
    void SetClip(std::shared_ptr<AudioClip> value);
    /// The main clip, looked up by name if needed; null when unset or unknown (the library warns).
    std::shared_ptr<AudioClip> Clip();

    /// Volume 0..1 of everything this source plays.
    float Volume() const { return volume; }
    /// Sets the volume (clamped to 0..1; non-finite values are ignored); applies at once to the
    /// main clip and the one-shots that are playing.
    void SetVolume(float value);
    /// Whether Play loops the main clip.
    bool Loop() const { return loop; }
    /// Sets looping; takes effect at the next Play.
    void SetLoop(bool value) { loop = value; }
    /// Whether the source is silenced (it keeps playing, unheard).
    bool Mute() const { return mute; }
    /// Silences or un-silences the source at once, one-shots included.
    void SetMute(bool value);
    /// Whether the source plays its clip when it becomes active and enabled.
    bool PlayOnAwake() const { return playOnAwake; }
    /// Sets playOnAwake (for code-built sources; scenes set the field).
    void SetPlayOnAwake(bool value) { playOnAwake = value; }

    /// Starts the main clip from its beginning (restarting it if it plays or is paused). Nothing
    /// starts without a clip (one warning per source) or while inactive or disabled.
    void Play();
    /// Stops the main clip and every one-shot of this source.
    void Stop();
    /// Holds the main clip where it is (one-shots go on).
    void Pause();
    /// Continues a held main clip.
    void UnPause();
    /// True while the main clip sounds (not paused, not finished). One-shots do not count.
    bool IsPlaying() const;
    /// True while the main clip is held by Pause.
    bool IsPaused() const;

    /// Plays `oneShot` once on top of whatever this source plays, at Volume × volumeScale
    /// (volumeScale clamped to 0..1); one-shots overlap freely. Null clips play nothing.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    /// One-shot by clip name (looked up in AudioClipLibrary).
    void PlayOneShot(std::string_view clipName, float volumeScale = 1.0f);
    /// One-shots of this source still sounding.
    int OneShotsPlaying() const;

    /// Brings a designer-set volume into 0..1.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    bool CanPlay(const char* what);
    float Effective(float scale) const { return mute ? 0.0f : volume * scale; }
    void StopEverything();
    void PruneOneShots() const;

    std::string clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    std::shared_ptr<AudioClip> resolved;  // the clip named `clip`, once looked up
    VoiceId voice = 0;
    mutable std::vector<std::pair<VoiceId, float>> oneShots;  // voice and volume scale
    bool warnedInactive = false;
    bool warnedNoClip = false;
};

}  // namespace qv
