/*
 * Renders sound into an interleaved float buffer. Tones, noise and other buffers are added onto
 * what is already there; filter, echo, fade and level steps then rework the whole buffer in place,
 * so their order changes the result. A loop is treated as a ring: start positions wrap, and the
 * filter and echo run extra laps so that the end leads into the beginning. Samples may exceed 1
 * while mixing; they are clipped only in ToPcm16, which ToWav uses, so levels should be set before
 * that.
 */
#include "engine/audio/SynthBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/WavCodec.h"
#include "engine/core/Log.h"

namespace qv {

namespace {
constexpr double kPi = std::numbers::pi;

// Zero-delay-feedback state-variable filter (two poles, Butterworth damping): stable under the
// per-sample cutoff changes of a sweep, unlike a plain biquad.
struct Svf {
    // Filter memory carried from sample to sample, so each signal and channel needs its own Svf.
    double ic1 = 0, ic2 = 0;
    // The cutoff of -1 makes the first Run compute the coefficients; later calls pay for the
    // tangent only when the cutoff changes.
    double cutoff = -1, a1 = 0, a2 = 0, a3 = 0;  // coefficients of the last cutoff
    static constexpr double k = std::numbers::sqrt2;
    struct Out {
        double low, high;
    };
    Out Run(double x, double cutoffHz, double rate) {
        if (cutoffHz != cutoff) {
            cutoff = cutoffHz;
            // The tangent shoots up towards half the sample rate, so the cutoff stops short of it:
            // 19845 Hz at a rate of 44100.
            const double fc = std::clamp(cutoffHz, 10.0, rate * 0.45);
            const double g = std::tan(kPi * fc / rate);
            a1 = 1.0 / (1.0 + g * (g + k));
            a2 = g * a1;
            a3 = g * a2;
        }
        // v1 is the band-pass and v2 the low-pass output; the high-pass is what is left of the
        // input once both are taken off.
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        return {v2, x - k * v1 - v2};
    }
};

// xorshift32: tiny, fast and the same everywhere.
struct NoiseSource {
    std::uint32_t state;
    // A zero state would stay zero for ever under the shifts, so seed 0 gets a fixed non-zero
    // state.
    explicit NoiseSource(std::uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to -1..1: 4294967295 gives exactly 1, and 1 gives just above -1.
        return double(state) / 2147483647.5 - 1.0;
    }
};

}  // namespace

// Any channel count but 2 becomes mono, and rate and frames are at least 1, which later divisions
// and remainders rely on. The size of `data` reads `frames` and `channels`, so both must be
// declared before it in the class.
SynthBuffer::SynthBuffer(int channelCount, int sampleRate, double seconds, bool isLoop)
    : channels(channelCount == 2 ? 2 : 1),
      rate(std::max(1, sampleRate)),
      frames(std::max<std::int64_t>(1, std::llround(std::max(0.0, seconds) * std::max(1, sampleRate)))),
      loop(isLoop),
      data(std::size_t(frames * channels), 0.0f) {}

// Sets the length directly instead of rounding it from seconds, for callers that need an exact
// frame count.
SynthBuffer SynthBuffer::WithFrames(int channelCount, int sampleRate, std::int64_t frameCount, bool isLoop) {
    SynthBuffer b(channelCount, sampleRate, 0, isLoop);
    b.frames = std::max<std::int64_t>(1, frameCount);
    b.data.assign(std::size_t(b.frames * b.channels), 0.0f);
    return b;
}

float& SynthBuffer::At(int channel, std::int64_t frame) {
    return data[std::size_t(frame * channels + channel)];
}

// Rounds to the nearest frame and does not clamp: the result may be negative or past the end, and
// callers deal with that.
std::int64_t SynthBuffer::Frame(double seconds) const {
    return std::llround(seconds * rate);
}

// Equal temperament with note 69 at 440 Hz: 81 is an octave up at 880 Hz, 60 is about 261.6 Hz.
float SynthBuffer::NoteHz(int note) {
    return float(440.0 * std::pow(2.0, (note - 69) / 12.0));
}

SynthBuffer::Cursor SynthBuffer::Place(std::int64_t firstFrame, float pan) const {
    Cursor c;
    c.frame = firstFrame;
    if (loop) {
        // The remainder keeps its sign in C++, so a negative start needs one more length: -10 in a
        // 1000-frame loop becomes 990.
        c.frame %= frames;
        if (c.frame < 0)
            c.frame += frames;
    }
    if (channels == 2) {
        // Equal power, scaled so that the centre keeps full level on each side.
        const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
        // A pan of -1 gives 1.41 on the left and 0 on the right, so a hard pan can peak above the
        // level of the centre.
        c.left = float(std::cos(angle) * std::numbers::sqrt2);
        c.right = float(std::sin(angle) * std::numbers::sqrt2);
    }
    return c;
}

// Turns seconds into frames once per sound. The release ends with the duration: 1 s with a 0.25 s
// release at 44100 Hz starts it at frame 33075. decayStep is a per-frame factor that falls to 1/e
// after `decay` seconds; 1 means no decay.
SynthBuffer::EnvelopeState::EnvelopeState(int rate, double duration, float attack, float decay, float release)
    : attackFrames(attack > 0 ? std::int64_t(std::ceil(attack * rate)) : 0),
      releaseFrom(std::llround((duration - std::max(0.0f, release)) * rate)),
      releaseFrames(release > 0 ? release * rate : 0.0),
      endFrame(std::llround(duration * rate)),
      decayStep(decay > 0 ? std::exp(-1.0 / (double(decay) * rate)) : 1.0) {}

void SynthBuffer::AddTone(const Tone& tone) {
    // Written as negated comparisons so that NaN is rejected too.
    if (!(tone.duration > 0) || !(tone.frequency > 0))
        return;
    const double f0 = tone.frequency;
    const double f1 = tone.frequencyEnd > 0 ? tone.frequencyEnd : tone.frequency;
    const bool vibrato = tone.vibratoHz > 0 && tone.vibratoDepth != 0;
    const double vibratoTop = std::pow(2.0, std::abs(tone.vibratoDepth) / 12.0);
    // The harmonic count is fixed for the whole tone, so it is taken from the highest pitch that
    // the glide or vibrato can reach. With a brightness of 5000 Hz, a steady 440 Hz gets 11
    // harmonics, but a glide from 440 to 880 Hz gets 5. The fundamental is kept even above the
    // limit.
    const double highest = std::max(f0, f1) * (vibrato ? vibratoTop : 1.0);
    const double limit = std::min(double(tone.brightness), rate * 0.45);
    int harmonics = tone.wave == Wave::Sine ? 1 : int(std::floor(limit / highest));
    harmonics = std::clamp(harmonics, 1, 64);

    // Harmonic weights of the band-limited shapes (Fourier series, normalised to peak ~1).
    std::vector<double> weight(std::size_t(harmonics) + 1, 0.0);
    for (int k = 1; k <= harmonics; ++k) {
        switch (tone.wave) {
            case Wave::Sine:
                weight[std::size_t(k)] = k == 1 ? 1.0 : 0.0;
                break;
            case Wave::Square:
                weight[std::size_t(k)] = (k % 2) ? 4.0 / (kPi * k) : 0.0;
                break;
            case Wave::Saw:
                weight[std::size_t(k)] = ((k % 2) ? 2.0 : -2.0) / (kPi * k);
                break;
            case Wave::Triangle:
                // Odd harmonics alternate in sign: k / 2 is 0, 1, 2 for k = 1, 3, 5, which gives
                // plus, minus, plus.
                weight[std::size_t(k)] = (k % 2) ? ((k / 2) % 2 ? -8.0 : 8.0) / (kPi * kPi * k * k) : 0.0;
                break;
        }
    }

    const std::int64_t count = std::max<std::int64_t>(1, Frame(tone.duration));
    Cursor out = Place(Frame(tone.start), tone.pan);
    EnvelopeState env(rate, tone.duration, tone.attack, tone.decay, tone.release);
    // The oscillator is a rotating unit vector (cos, sin): one complex multiply a sample. A glide
    // or vibrato changes the rotation every kControl frames (0.7 ms), far below what is heard.
    // The vector is renormalised now and then so that rounding never makes it grow.
    constexpr int kControl = 32;
    const bool moving = f1 != f0 || vibrato;
    const double step0 = 2 * kPi * f0 / rate;
    // The glide is a constant ratio per frame, so it is even in pitch: 200 to 800 Hz passes 400 Hz
    // halfway.
    const double glidePerFrame = f1 != f0 ? std::pow(f1 / f0, 1.0 / double(count)) : 1.0;
    double c = 1, s = 0;
    double rc = std::cos(step0), rs = std::sin(step0);
    const double vibratoStep = 2 * kPi * tone.vibratoHz / rate;
    for (std::int64_t i = 0; i < count; ++i) {
        if (moving && i % kControl == 0) {
            // Centre of the control block, so a glide neither lags nor leads.
            const double mid = double(i) + kControl / 2.0;
            // Computed from step0 each time rather than from the last block, so rounding does not
            // build up over a long glide.
            double now = step0 * std::pow(glidePerFrame, mid);
            if (vibrato)
                now *= std::exp2(tone.vibratoDepth / 12.0 * std::sin(vibratoStep * mid));
            rc = std::cos(now);
            rs = std::sin(now);
        }
        double sum = weight[1] * s;
        if (harmonics > 1) {
            // sin(k·phase) by the Chebyshev recurrence.
            const double c2 = 2 * c;
            // Starts from sin(0) and sin(phase). The recurrence holds only while (c, s) has unit
            // length, which the renormalising below maintains.
            double prev = 0, cur = s;
            for (int k = 2; k <= harmonics; ++k) {
                const double next = c2 * cur - prev;
                prev = cur;
                cur = next;
                sum += weight[std::size_t(k)] * cur;
            }
        }
        Put(out, float(tone.gain * env.Next() * sum));
        // The new cosine waits in nc because the sine line still needs the old c.
        const double nc = c * rc - s * rs;
        s = s * rc + c * rs;
        c = nc;
        if ((i & 1023) == 1023) {
            const double norm = 1.0 / std::sqrt(c * c + s * s);
            c *= norm;
            s *= norm;
        }
    }
}

// White noise goes through a high-pass at lowHz and then a low-pass at highHz, which leaves the
// band between them. Each edge may glide by its own constant ratio per frame. The same seed and
// settings give the same samples.
void SynthBuffer::AddNoise(const Noise& noise) {
    if (!(noise.duration > 0))
        return;
    NoiseSource source(noise.seed);
    Svf high, low;
    const std::int64_t count = std::max<std::int64_t>(1, Frame(noise.duration));
    Cursor out = Place(Frame(noise.start), noise.pan);
    EnvelopeState env(rate, noise.duration, noise.attack, noise.decay, noise.release);
    const double lowGlide =
        noise.lowHzEnd > 0 ? std::pow(noise.lowHzEnd / noise.lowHz, 1.0 / double(count)) : 1.0;
    const double highGlide =
        noise.highHzEnd > 0 ? std::pow(noise.highHzEnd / noise.highHz, 1.0 / double(count)) : 1.0;
    double lowEdge = noise.lowHz, highEdge = noise.highHz;
    for (std::int64_t i = 0; i < count; ++i) {
        double x = source.Next();
        x = high.Run(x, lowEdge, rate).high;
        x = low.Run(x, highEdge, rate).low;
        Put(out, float(noise.gain * env.Next() * x));
        lowEdge *= lowGlide;
        highEdge *= highGlide;
    }
}

// Adds `other` from atSeconds on. In a loop, frames past the end wrap to the start, and a longer
// buffer folds over itself; otherwise frames outside this buffer are dropped. Rates must match, as
// nothing is resampled.
void SynthBuffer::AddBuffer(const SynthBuffer& other, float gain, double atSeconds) {
    if (other.rate != rate) {
        Log::Warning("SynthBuffer: cannot mix buffers of different rates (" + std::to_string(other.rate) +
                     " Hz into " + std::to_string(rate) + " Hz)");
        return;
    }
    const std::int64_t first = Frame(atSeconds);
    for (std::int64_t i = 0; i < other.frames; ++i) {
        std::int64_t frame = first + i;
        if (loop) {
            frame %= frames;
            if (frame < 0)
                frame += frames;
        } else if (frame < 0 || frame >= frames) {
            continue;
        }
        if (channels == other.channels) {
            for (int c = 0; c < channels; ++c)
                At(c, frame) += gain * other.Sample(c, i);
        } else if (channels == 2) {
            At(0, frame) += gain * other.Sample(0, i);
            At(1, frame) += gain * other.Sample(0, i);
        } else {
            // Half of each side, so a sound that is equal on both keeps its level: 0.6 and 0.6
            // give 0.6.
            At(0, frame) += gain * 0.5f * (other.Sample(0, i) + other.Sample(1, i));
        }
    }
}

void SynthBuffer::LowPass(float cutoffHz) {
    for (int c = 0; c < channels; ++c) {
        Svf f;
        // Round a loop twice: the first lap only settles the filter, so that the second one
        // starts in the state the end of the loop leaves it in.
        const int laps = loop ? 2 : 1;
        for (int lap = 0; lap < laps; ++lap) {
            // The settling lap must not write, or the last lap would filter samples that were
            // already filtered.
            const bool keep = lap == laps - 1;
            for (std::int64_t i = 0; i < frames; ++i) {
                const double y = f.Run(At(c, i), cutoffHz, rate).low;
                if (keep)
                    At(c, i) = float(y);
            }
        }
    }
}

// Builds the echoes in a separate wet line and adds them to the dry signal at the end, so the
// input stays unchanged while it is read. The first repeat has the level of `mix` and each later
// one is `feedback` times the last: with both at 0.5, a click of 1 repeats at 0.5, 0.25, 0.125. A
// delay that is not shorter than the buffer does nothing.
void SynthBuffer::Echo(float delaySeconds, float feedback, float mix) {
    const std::int64_t d = Frame(delaySeconds);
    if (d <= 0 || d >= frames)
        return;
    const double fb = std::clamp(double(feedback), 0.0, 0.95);
    const double wetGain = std::clamp(double(mix), 0.0, 1.0);
    // Laps round a loop until the echo from the previous lap has died away.
    int laps = 1;
    if (loop) {
        const double repeatsPerLap = double(frames) / double(d);
        // Repeats until the echo falls below 1/10000. Feedback 0.5 needs about 13.3; with 4
        // repeats to a lap that is 4 laps, plus one. The cap of 16 bounds the work for strong
        // feedback and short loops.
        const double repeatsNeeded = fb > 0 ? std::log(1e-4) / std::log(fb) : 1.0;
        laps = std::clamp(int(std::ceil(repeatsNeeded / repeatsPerLap)) + 1, 2, 16);
    }
    for (int c = 0; c < channels; ++c) {
        std::vector<double> wet(std::size_t(frames), 0.0);
        for (int lap = 0; lap < laps; ++lap) {
            for (std::int64_t i = 0; i < frames; ++i) {
                std::int64_t j = i - d;
                if (j < 0) {
                    if (!loop)
                        continue;
                    j += frames;
                }
                // wet[j] was written earlier in this lap or, across the seam of a loop, in the
                // previous lap.
                wet[std::size_t(i)] = At(c, j) + fb * wet[std::size_t(j)];
            }
        }
        for (std::int64_t i = 0; i < frames; ++i)
            At(c, i) += float(wetGain * wet[std::size_t(i)]);
    }
}

void SynthBuffer::FadeOutEnd(float seconds) {
    if (loop)
        return;
    // At least one frame, so the last frame ends at zero even for a fade of 0 seconds.
    const std::int64_t n = std::min(frames, std::max<std::int64_t>(1, Frame(seconds)));
    for (std::int64_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);  // 0 at the last frame
        for (int c = 0; c < channels; ++c)
            At(c, frames - 1 - i) *= g;
    }
}

// Looks through the last `windowSeconds` of a loop for a frame quieter than frame 0 and rotates
// the loop to begin there. Returns how far the old start moved, so that callers can shift their
// timings: if frame 990 of 1000 is chosen, old frame 0 is now frame 10 and the result is 10. A tie
// keeps the current start.
std::int64_t SynthBuffer::StartAtQuietPoint(float windowSeconds) {
    if (!loop)
        return 0;
    const std::int64_t window = std::clamp<std::int64_t>(Frame(windowSeconds), 1, frames);
    std::int64_t best = 0;
    float bestLevel = 0;
    for (int c = 0; c < channels; ++c)
        bestLevel = std::max(bestLevel, std::abs(At(c, 0)));
    for (std::int64_t i = frames - window; i < frames; ++i) {
        float level = 0;
        for (int c = 0; c < channels; ++c)
            level = std::max(level, std::abs(At(c, i)));
        if (level < bestLevel) {
            bestLevel = level;
            best = i;
        }
    }
    if (best == 0)
        return 0;
    // Rotates by whole frames, so left and right stay in their places.
    std::rotate(data.begin(), data.begin() + std::ptrdiff_t(best * channels), data.end());
    return frames - best;
}

// Divides by the peak before the tanh curve and by tanh(drive) after it, so the loudest sample
// ends at about 1 whatever the level was. With a drive of 2, a sample at half the peak comes out
// at about 0.79.
void SynthBuffer::Saturate(float drive) {
    const float peak = Peak();
    if (!(drive > 0) || peak <= 0)
        return;
    const double norm = std::tanh(double(drive));
    for (float& x : data)
        x = float(std::tanh(drive * double(x) / peak) / norm);
}

void SynthBuffer::Scale(float gain) {
    for (float& s : data)
        s *= gain;
}

float SynthBuffer::Peak() const {
    float peak = 0;
    for (float s : data)
        peak = std::max(peak, std::abs(s));
    return peak;
}

// Silence is left as it is, since no gain could raise it. A target of -6 dB is a peak of about
// 0.5, so a buffer peaking at 0.25 is doubled.
void SynthBuffer::NormalizePeak(float dBFS) {
    const float peak = Peak();
    if (peak <= 0)
        return;
    Scale(float(std::pow(10.0, dBFS / 20.0) / peak));
}

std::vector<std::int16_t> SynthBuffer::ToPcm16() const {
    std::vector<std::int16_t> out(data.size());
    // Clamping first keeps loud samples from wrapping round in 16 bits. The scale is symmetric: -1
    // becomes -32767, and -32768 is not used.
    for (std::size_t i = 0; i < data.size(); ++i)
        out[i] = std::int16_t(std::lround(std::clamp(data[i], -1.0f, 1.0f) * 32767.0f));
    return out;
}

std::vector<std::uint8_t> SynthBuffer::ToWav() const {
    const std::vector<std::int16_t> pcm = ToPcm16();
    return WavCodec::EncodePcm16(pcm, channels, rate);
}

}  // namespace qv
