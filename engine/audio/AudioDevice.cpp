#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
// Plain pointers on purpose: clips held by statics elsewhere may be released during static
// destruction and still call Backend(); these never die before the process does.
AudioBackend* g_current = nullptr;
AudioBackend* g_device = nullptr;  // owned; the open SDL backend, or null
bool g_paused = false;

NullAudioBackend& Silent() {
    static NullAudioBackend* silent = new NullAudioBackend();  // never freed, see above
    return *silent;
}
}  // namespace

AudioBackend& AudioDevice::Backend() {
    return g_current ? *g_current : Silent();
}

bool AudioDevice::IsOpen() {
    return g_device != nullptr;
}

bool AudioDevice::Open(const AudioDeviceConfig& config) {
    Close();
    Silent().SetVoiceLimit(config.voices);
    if (config.silent) {
        Log::Plain("audio: running silent (no device asked for)");
        return false;
    }
    std::string reason;
    std::unique_ptr<SdlMixerBackend> sdl = SdlMixerBackend::Open(config, reason);
    if (!sdl) {
        Log::Plain("audio: no device, running silent (" + reason + ")");
        return false;
    }
    Log::Plain("audio: " + sdl->DriverName() + " at " + std::to_string(sdl->Frequency()) + " Hz, " +
               std::to_string(sdl->Voices()) + " voices");
    g_device = sdl.release();
    g_current = g_device;
    if (g_paused)
        g_current->SetDevicePaused(true);
    return true;
}

void AudioDevice::Close() {
    if (!g_device)
        return;
    AudioBackend* closing = g_device;
    // Switch first: clips released while the device shuts down talk to the null backend.
    g_device = nullptr;
    g_current = nullptr;
    delete closing;
}

void AudioDevice::SetPaused(bool paused) {
    g_paused = paused;
    Backend().SetDevicePaused(paused);
}

bool AudioDevice::IsPaused() {
    return g_paused;
}

}  // namespace qv
