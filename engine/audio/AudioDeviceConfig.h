#pragma once

namespace qv {

/// How AudioDevice::Open sets up the mixer. The defaults suit the game; tests change them.
struct AudioDeviceConfig {
    int frequency = 44100;    ///< output rate in Hz (clips at other rates are converted on load)
    int bufferFrames = 1024;  ///< mixer buffer: ~23 ms at 44.1 kHz, short enough for button clicks
    int voices = 32;          ///< sounds that can play at once; a request beyond them is dropped
    /// True: do not look for a device at all and run silent (headless runs, tools).
    bool silent = false;
    /// False: the system sound library's own chatter on stderr while the device is probed (ALSA
    /// lists every card it cannot find) is kept out of the log; our one line says what happened.
    bool driverChatter = false;
};

}  // namespace qv
