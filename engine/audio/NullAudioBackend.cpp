/*
 * Simulates playback without mixing a sound: each voice is a small record, and its position is
 * worked out from clock readings when it is asked for. Play adds a record; the queries and pause
 * calls compare its position with the clip length. A finished voice stays in the map until Play or
 * ActiveVoiceCount sweeps it, so the other calls test for the end themselves.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qv {

namespace {
double Now() {
    return Time::UnscaledTime();
}
}  // namespace

// Time banked in `played` plus the stretch since `since`: a voice held at 2 s and continued at
// clock 10 stands at 5 s at clock 13. Loops are not wrapped, so their position may exceed the
// length.
double NullAudioBackend::Position(const Voice& v) const {
    const bool running = !v.paused && !devicePaused;
    return v.played + (running ? std::max(0.0, Now() - v.since) : 0.0);
}

bool NullAudioBackend::Finished(const Voice& v) const {
    return !v.loop && Position(v) >= v.length;
}

// Must run before either pause flag is set, because Position then stops counting the running
// stretch and it would be lost.
void NullAudioBackend::Hold(Voice& v) {
    v.played = Position(v);
}

void NullAudioBackend::Continue(Voice& v) {
    v.since = Now();
}

void NullAudioBackend::Sweep() {
    std::erase_if(voices, [this](const auto& kv) { return Finished(kv.second); });
}

void NullAudioBackend::SetVoiceLimit(int limit) {
    voiceLimit = std::clamp(limit, 1, 256);
}

VoiceId NullAudioBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip)
        return 0;
    // Ended voices must not use up the limit.
    Sweep();
    if (int(voices.size()) >= voiceLimit) {
        if (!warnedBusy)
            Log::Warning("audio: all " + std::to_string(voiceLimit) + " voices busy; '" + clip->Name() +
                         "' dropped (warned once)");
        warnedBusy = true;
        return 0;
    }
    Voice v;
    v.length = clip->LengthSeconds();
    v.volume = std::clamp(volume, 0.0f, 1.0f);
    v.loop = loop;
    v.since = Now();
    const VoiceId id = NextVoiceId();
    voices.emplace(id, v);
    ++voicesStarted;
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    voices.erase(voice);
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = voices.find(voice);
    if (it == voices.end() || it->second.paused == paused || Finished(it->second))
        return;
    Voice& v = it->second;
    if (paused) {
        Hold(v);
        v.paused = true;
    } else {
        v.paused = false;
        // If the device is paused, SetDevicePaused stamps `since` again on resume, so the wait is
        // not counted.
        Continue(v);
    }
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices.find(voice);
    if (it != voices.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudioBackend::IsPlaying(VoiceId voice) {
    auto it = voices.find(voice);
    return it != voices.end() && !it->second.paused && !Finished(it->second);
}

bool NullAudioBackend::IsPaused(VoiceId voice) {
    auto it = voices.find(voice);
    return it != voices.end() && it->second.paused && !Finished(it->second);
}

void NullAudioBackend::StopAll() {
    voices.clear();
}

void NullAudioBackend::SetDevicePaused(bool paused) {
    if (paused == devicePaused)
        return;
    if (paused) {
        for (auto& [id, v] : voices)
            if (!v.paused)
                Hold(v);
        devicePaused = true;
    } else {
        devicePaused = false;
        for (auto& [id, v] : voices)
            if (!v.paused)
                Continue(v);
    }
}

int NullAudioBackend::ActiveVoiceCount() {
    Sweep();
    return int(voices.size());
}

}  // namespace qv
