#pragma once
// Small clips made in the test itself, so engine tests do not depend on the game's sound bank.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthBuffer.h"

namespace audio_test {

/// A sine tone of `seconds` at `peak` (0..1 of full scale), 44.1 kHz mono, named `name`.
inline std::shared_ptr<qv::AudioClip> ToneClip(const std::string& name, double seconds, float peak = 0.5f,
                                               float hz = 440) {
    qv::SynthBuffer b(1, 44100, seconds);
    b.AddTone(
        {.duration = float(seconds), .frequency = hz, .gain = peak, .attack = 0.001f, .release = 0.001f});
    return qv::AudioClip::FromWavBytes(name, b.ToWav());
}

}  // namespace audio_test
