#pragma once
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioDeviceConfig.h"

namespace qv {

/// The process's one sound output. Until Open succeeds (and after Close) every sound goes to the
/// silent null backend, which still keeps time, so the game runs the same with or without a
/// sound card. Main thread only.
class AudioDevice {
  public:
    AudioDevice() = delete;

    /// Opens the speaker through SDL2_mixer (the driver comes from SDL_AUDIODRIVER, or SDL's own
    /// choice). Closes whatever was open first; voices of the old backend read as finished. When
    /// no device opens, or `config.silent` asks for none, the null backend takes over and one
    /// plain log line says so ("audio: no device, running silent (...)"); the success line names
    /// the driver and rate. Returns true when a real device is open. Never throws, never exits.
    static bool Open(const AudioDeviceConfig& config = {});
    /// Stops every sound and closes the device; the null backend takes over. Call before SDL_Quit.
    /// Safe to call when nothing is open.
    static void Close();
    /// True while a real device is open.
    static bool IsOpen();
    /// The backend in force: valid for the whole run (the null backend when no device is open).
    /// The reference changes with Open and Close, so do not keep it across them.
    static AudioBackend& Backend();
    /// Holds every sound while the app is in the background (true) and continues them (false).
    static void SetPaused(bool paused);
    /// True between SetPaused(true) and SetPaused(false).
    static bool IsPaused();
};

}  // namespace qv
