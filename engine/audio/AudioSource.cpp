/*
 * Plays clips for one game object through the backend that AudioDevice has in force, holding only
 * voice ids. There is one main voice, which Play restarts, and a list of one-shots that may
 * overlap, each with its own volume scale. The clip is kept by name and looked up in
 * AudioClipLibrary when needed. Stopping, disabling and destroying all end in StopEverything,
 * which silences both kinds.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace qv {

// The voices live in the backend, so a looping one would play on after its source is gone.
AudioSource::~AudioSource() {
    StopEverything();
}

void AudioSource::DescribeFields(FieldTableBuilder<AudioSource>& b) {
    b.Name("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake);
}

// Does not touch the sounding voice: the new clip is heard from the next Play.
void AudioSource::SetClipName(std::string name) {
    if (name == clip)
        return;
    clip = std::move(name);
    resolved.reset();
    warnedNoClip = false;
}

// The clip need not be in the library, because Clip() keeps this pointer while its name matches
// the field.
void AudioSource::SetClip(std::shared_ptr<AudioClip> value) {
    clip = value ? value->Name() : std::string();
    resolved = std::move(value);
    warnedNoClip = false;
}

// Comparing names catches a clip field written through the field table, which bypasses
// SetClipName. A failed lookup leaves null and is tried again on the next call.
std::shared_ptr<AudioClip> AudioSource::Clip() {
    if (!resolved || resolved->Name() != clip)
        resolved = AudioClipLibrary::Find(clip);
    return resolved;
}

void AudioSource::SetVolume(float value) {
    // std::clamp would let NaN through, so a non-finite value leaves the volume as it was.
    if (!std::isfinite(value))
        return;
    volume = std::clamp(value, 0.0f, 1.0f);
    AudioBackend& b = AudioDevice::Backend();
    b.SetVolume(voice, Effective(1.0f));
    for (const auto& [id, scale] : oneShots)
        b.SetVolume(id, Effective(scale));
}

void AudioSource::SetMute(bool value) {
    mute = value;
    SetVolume(volume);
}

bool AudioSource::CanPlay(const char* what) {
    if (IsActiveAndEnabled())
        return true;
    if (!warnedInactive)
        Log::Warning(std::string("AudioSource '") + GetGameObject().Path() + "': " + what +
                     " refused, the source is inactive or disabled");
    warnedInactive = true;
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play"))
        return;
    AudioBackend& b = AudioDevice::Backend();
    // Stopped before the clip lookup, so a Play that finds no clip still ends the old sound.
    // One-shots carry on.
    b.Stop(voice);
    voice = 0;
    std::shared_ptr<AudioClip> c = Clip();
    if (!c) {
        if (!warnedNoClip)
            Log::Warning("AudioSource '" + GetGameObject().Path() + "': nothing to play" +
                         (clip.empty() ? std::string(" (no clip set)") : " (clip '" + clip + "' unknown)"));
        warnedNoClip = true;
        return;
    }
    voice = b.Play(c, Effective(1.0f), loop);
}

void AudioSource::Stop() {
    StopEverything();
}

void AudioSource::StopEverything() {
    AudioBackend& b = AudioDevice::Backend();
    b.Stop(voice);
    voice = 0;
    for (const auto& [id, scale] : oneShots)
        b.Stop(id);
    oneShots.clear();
}

// Acts on the main voice only; one-shots are not held.
void AudioSource::Pause() {
    AudioDevice::Backend().SetPaused(voice, true);
}

void AudioSource::UnPause() {
    AudioDevice::Backend().SetPaused(voice, false);
}

bool AudioSource::IsPlaying() const {
    return AudioDevice::Backend().IsPlaying(voice);
}

bool AudioSource::IsPaused() const {
    return AudioDevice::Backend().IsPaused(voice);
}

void AudioSource::PruneOneShots() const {
    AudioBackend& b = AudioDevice::Backend();
    // A held voice reads as not playing, so both states are asked; otherwise it would leave the
    // list and StopEverything could no longer reach it.
    std::erase_if(oneShots, [&b](const auto& v) { return !b.IsPlaying(v.first) && !b.IsPaused(v.first); });
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot"))
        return;
    PruneOneShots();
    // A scale of 1.5 becomes 1, -0.2 becomes 0, and NaN or infinity counts as 1. The scale is
    // stored with the id so that SetVolume can work out the voice's volume again.
    const float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 1.0f;
    const VoiceId id = AudioDevice::Backend().Play(oneShot, Effective(scale), false);
    if (id != 0)
        oneShots.emplace_back(id, scale);
}

void AudioSource::PlayOneShot(std::string_view clipName, float volumeScale) {
    PlayOneShot(AudioClipLibrary::Find(clipName), volumeScale);
}

int AudioSource::OneShotsPlaying() const {
    PruneOneShots();
    return int(oneShots.size());
}

void AudioSource::Awake() {
    // Loaded values go straight into the field, past the clamp in SetVolume: a volume of 1.5
    // becomes 1 here.
    volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    // Runs on each enable, not just the first, so a source switched off and on again starts its
    // clip anew.
    if (playOnAwake)
        Play();
}

void AudioSource::OnDisable() {
    StopEverything();
}

void AudioSource::OnDestroy() {
    StopEverything();
}

}  // namespace qv
