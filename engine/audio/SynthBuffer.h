#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace qv {

/// A small, deterministic synthesiser for making the game's sounds in code: float sample frames
/// (mono or stereo) to which tones and filtered noise are added, a few whole-buffer effects, and
/// conversion to 16-bit WAV. The same calls give the same bytes on every run (noise comes from
/// each event's own seed, never from the engine's random state).
///
/// A loop buffer wraps: whatever is written past its end continues at its start, and its filters
/// and echo run round the loop, so the last sample flows into the first without a click.
class SynthBuffer {
  public:
    /// Oscillator shapes. All but Sine are built from harmonics below Tone::brightness, so they
    /// stay soft and never alias.
    enum class Wave { Sine, Triangle, Square, Saw };

    /// One note. Times in seconds from the buffer start; the envelope rises over `attack`, decays
    /// exponentially with time constant `decay` (0 = held) and falls linearly to silence over the
    /// last `release` seconds, so a note always begins and ends at zero.
    struct Tone {
        float start = 0;
        float duration = 0.1f;
        float frequency = 440;   ///< Hz at the start
        float frequencyEnd = 0;  ///< Hz at the end (exponential glide); 0 = no glide
        Wave wave = Wave::Sine;
        float gain = 0.5f;  ///< peak amplitude (1 = full scale)
        float attack = 0.005f;
        float decay = 0;
        float release = 0.02f;
        float vibratoHz = 0;      ///< vibrato rate
        float vibratoDepth = 0;   ///< vibrato depth in semitones
        float pan = 0;            ///< -1 left .. 1 right (stereo buffers only)
        float brightness = 6000;  ///< Hz: harmonics above it are left out
    };

    /// A burst of noise through a band-pass filter whose edges may sweep (exponentially) from
    /// (lowHz, highHz) to (lowHzEnd, highHzEnd). Envelope as for Tone.
    struct Noise {
        float start = 0;
        float duration = 0.1f;
        float gain = 0.3f;
        float attack = 0.002f;
        float decay = 0;
        float release = 0.02f;
        float lowHz = 200;
        float highHz = 4000;
        float lowHzEnd = 0;   ///< 0 = no sweep of the low edge
        float highHzEnd = 0;  ///< 0 = no sweep of the high edge
        float pan = 0;
        std::uint32_t seed = 1;  ///< different seeds give different (but repeatable) noise
    };

    /// An empty (silent) buffer of `seconds` (rounded to whole frames, at least one).
    /// `channels` is 1 or 2 (others are taken as 1).
    SynthBuffer(int channels, int sampleRate, double seconds, bool loop = false);
    /// An empty buffer of exactly `frames` frames.
    static SynthBuffer WithFrames(int channels, int sampleRate, std::int64_t frames, bool loop = false);

    int Channels() const { return channels; }
    int SampleRate() const { return rate; }
    std::int64_t Frames() const { return frames; }
    bool IsLoop() const { return loop; }
    /// One sample (channel 0 or 1, frame index), for tests and analysis.
    float Sample(int channel, std::int64_t frame) const {
        return data[std::size_t(frame * channels + channel)];
    }

    /// Adds a tone. Parts outside the buffer are cut (or wrapped in a loop buffer).
    void AddTone(const Tone& tone);
    /// Adds filtered noise, as AddTone.
    void AddNoise(const Noise& noise);
    /// Mixes `other` in at `gain`, starting at `atSeconds`. A mono buffer into a stereo one goes
    /// to both sides; a stereo one into a mono one is averaged.
    void AddBuffer(const SynthBuffer& other, float gain, double atSeconds = 0);
    /// Two-pole low-pass over the whole buffer (softens highs).
    void LowPass(float cutoffHz);
    /// Feedback echo: each repeat `delaySeconds` later at `feedback` (0..0.95) of the last,
    /// mixed in at `mix` (0..1).
    void Echo(float delaySeconds, float feedback, float mix);
    /// Fades the last `seconds` linearly to silence, so that a cut tail (echo, filter ring) ends
    /// at zero. Not for loop buffers (their end flows into their start): ignored there.
    void FadeOutEnd(float seconds);
    /// Loop buffers: turns the loop so that it starts at its quietest frame (all channels) among
    /// the last `windowSeconds` before the current start. The loop stays seamless and keeps its
    /// length; its first and last samples become near-silent, so starting or stopping it at the
    /// ends cannot click. Returns the frames the start moved back (0 for other buffers).
    std::int64_t StartAtQuietPoint(float windowSeconds);
    /// Gentle tape-like saturation: scales the peak to full scale, then bends every sample through
    /// tanh(drive·x)/tanh(drive). Rounds off transients so a busy mix sounds denser (louder for
    /// the same peak). `drive` 1..4 is sensible; values <= 0 do nothing.
    void Saturate(float drive);
    /// Multiplies every sample by `gain`.
    void Scale(float gain);
    /// Largest absolute sample.
    float Peak() const;
    /// Scales the buffer so that its peak sits at `dBFS` (e.g. -3); a silent buffer stays silent.
    void NormalizePeak(float dBFS);

    /// Interleaved 16-bit samples, rounded and clamped to full scale.
    std::vector<std::int16_t> ToPcm16() const;
    /// A 16-bit PCM WAV file of the buffer.
    std::vector<std::uint8_t> ToWav() const;

    /// Frequency in Hz of MIDI note `note` (69 = A4 = 440 Hz).
    static float NoteHz(int note);

  private:
    // Where a note writes next, with its pan gains; walks round a loop buffer.
    struct Cursor {
        std::int64_t frame = 0;
        float left = 1, right = 1;
    };
    // Attack, exponential decay and release, one frame at a time.
    struct EnvelopeState {
        EnvelopeState(int rate, double duration, float attack, float decay, float release);
        float Next() {
            double e = level;
            if (frame < attackFrames)
                e *= double(frame) / double(attackFrames);
            if (frame >= releaseFrom)
                e *= releaseFrames > 0 ? std::max(0.0, double(endFrame - frame) / releaseFrames) : 0.0;
            level *= decayStep;
            ++frame;
            return float(e);
        }
        std::int64_t attackFrames, releaseFrom;
        double releaseFrames;
        std::int64_t endFrame;
        double decayStep;
        double level = 1;
        std::int64_t frame = 0;
    };
    float& At(int channel, std::int64_t frame);
    std::int64_t Frame(double seconds) const;
    Cursor Place(std::int64_t firstFrame, float pan) const;
    void Put(Cursor& c, float value) {
        if (c.frame >= 0 && c.frame < frames) {
            if (channels == 1) {
                data[std::size_t(c.frame)] += value;
            } else {
                data[std::size_t(2 * c.frame)] += value * c.left;
                data[std::size_t(2 * c.frame + 1)] += value * c.right;
            }
        }
        if (++c.frame == frames && loop)
            c.frame = 0;
    }

    int channels = 1;
    int rate = 44100;
    std::int64_t frames = 1;
    bool loop = false;
    std::vector<float> data;
};

}  // namespace qv
