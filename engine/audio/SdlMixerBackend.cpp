#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
int MixVolume(float volume) {
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// ALSA prints a dozen lines to stderr for every card it looks for and cannot find; the player
// gets our one line instead. Only stderr's file descriptor is swapped, for the probe alone.
class QuietStderr {
  public:
    explicit QuietStderr(bool active) {
        if (!active)
            return;
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved < 0 || null < 0 || dup2(null, STDERR_FILENO) < 0) {
            if (null >= 0)
                close(null);
            if (saved >= 0)
                close(saved);
            saved = -1;
            return;
        }
        close(null);
    }
    ~QuietStderr() {
        if (saved < 0)
            return;
        std::fflush(stderr);
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved = -1;
};
}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(const AudioDeviceConfig& config, std::string& reason) {
    {
        QuietStderr quiet(!config.driverChatter);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            reason = SDL_GetError();
            return nullptr;
        }
        if (Mix_OpenAudio(config.frequency, MIX_DEFAULT_FORMAT, 2, std::max(256, config.bufferFrames)) != 0) {
            reason = Mix_GetError();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
    }
    std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
    const int voices = std::clamp(config.voices, 1, 256);
    Mix_AllocateChannels(voices);
    b->channels.resize(std::size_t(voices));
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &outChannels);
    b->frequency = rate;
    b->outChannels = outChannels;
    b->outFormat = format;
    const char* name = SDL_GetCurrentAudioDriver();
    b->driver = name ? name : "unknown";
    return b;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    // Clips released here find the device already switched to the null backend (AudioDevice
    // does that first), so they do not call back into this half-destroyed object.
    channels.clear();
    for (auto& [id, chunk] : chunks)
        Mix_FreeChunk(chunk);
    chunks.clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const AudioClip& clip) {
    auto it = chunks.find(clip.Id());
    if (it != chunks.end())
        return it->second;
    const auto& bytes = clip.WavBytes();
    if (bytes.empty()) {
        if (released.insert(clip.Id()).second)
            Log::Warning("audio: clip '" + clip.Name() +
                         "' has no samples left (they were freed); not played");
        return nullptr;
    }
    const WavCodec::Format& f = clip.WavFormat();
    Mix_Chunk* chunk = nullptr;
    if (f.bitsPerSample == 16 && f.channels == outChannels && f.sampleRate == frequency &&
        outFormat == AUDIO_S16LSB && f.dataOffset + f.dataBytes <= bytes.size()) {
        // Already what the device plays (the music is): the chunk reads the clip's own samples
        // instead of a converted copy. The clip outlives the chunk: it frees it in ForgetClip.
        chunk = Mix_QuickLoad_RAW(const_cast<Uint8*>(bytes.data() + f.dataOffset), Uint32(f.dataBytes));
    } else {
        chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    }
    if (!chunk) {
        Log::Warning("audio: clip '" + clip.Name() + "' did not load into the mixer: " + Mix_GetError());
        return nullptr;
    }
    chunks.emplace(clip.Id(), chunk);
    return chunk;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) {
    if (voice == 0)
        return -1;
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].voice == voice)
            return Mix_Playing(int(i)) ? int(i) : -1;
    return -1;
}

int SdlMixerBackend::FreeChannel() {
    // Only this thread starts channels; the mixer thread only ends them, so a channel seen idle
    // here stays idle until we start it.
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (!Mix_Playing(int(i))) {
            channels[i] = Channel{};
            return int(i);
        }
    }
    return -1;
}

VoiceId SdlMixerBackend::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    if (!clip)
        return 0;
    Mix_Chunk* chunk = ChunkFor(*clip);
    if (!chunk)
        return 0;
    const int ch = FreeChannel();
    if (ch < 0) {
        if (!warnedBusy)
            Log::Warning("audio: all " + std::to_string(channels.size()) + " voices busy; '" + clip->Name() +
                         "' dropped (warned once)");
        warnedBusy = true;
        return 0;
    }
    // Volume first, so the first buffer is not mixed at the channel's previous level.
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
        Log::Warning("audio: clip '" + clip->Name() + "' did not start: " + Mix_GetError());
        return 0;
    }
    if (devicePaused)
        Mix_Pause(ch);
    Channel& c = channels[std::size_t(ch)];
    c.voice = NextVoiceId();
    c.clip = clip;
    c.paused = false;
    ++voicesStarted;
    return c.voice;
}

void SdlMixerBackend::Stop(VoiceId voice) {
    const int ch = ChannelOf(voice);
    if (ch < 0)
        return;
    Mix_HaltChannel(ch);
    channels[std::size_t(ch)].voice = 0;
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
    const int ch = ChannelOf(voice);
    if (ch < 0)
        return;
    Channel& c = channels[std::size_t(ch)];
    if (c.paused == paused)
        return;
    c.paused = paused;
    if (paused)
        Mix_Pause(ch);
    else if (!devicePaused)
        Mix_Resume(ch);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
    const int ch = ChannelOf(voice);
    if (ch >= 0)
        Mix_Volume(ch, MixVolume(volume));
}

bool SdlMixerBackend::IsPlaying(VoiceId voice) {
    const int ch = ChannelOf(voice);
    return ch >= 0 && !channels[std::size_t(ch)].paused;
}

bool SdlMixerBackend::IsPaused(VoiceId voice) {
    const int ch = ChannelOf(voice);
    return ch >= 0 && channels[std::size_t(ch)].paused;
}

void SdlMixerBackend::StopAll() {
    Mix_HaltChannel(-1);
    for (Channel& c : channels)
        c.voice = 0;
}

void SdlMixerBackend::SetDevicePaused(bool paused) {
    if (paused == devicePaused)
        return;
    devicePaused = paused;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].voice != 0 && !channels[i].paused)
            Mix_Resume(int(i));
}

int SdlMixerBackend::ActiveVoiceCount() {
    int n = 0;
    for (std::size_t i = 0; i < channels.size(); ++i)
        if (channels[i].voice != 0 && Mix_Playing(int(i)))
            ++n;
    return n;
}

void SdlMixerBackend::ForgetClip(std::uint64_t clipId) {
    auto it = chunks.find(clipId);
    if (it == chunks.end())
        return;
    Mix_FreeChunk(it->second);  // halts any channel still playing it
    chunks.erase(it);
}

}  // namespace qv
