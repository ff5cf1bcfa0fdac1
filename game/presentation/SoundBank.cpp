/*
 * Synthesises the game's music and sound effects in code and hands them out as WAV bytes, as clips
 * in the audio library or as files in a folder. Each recipe function layers tones, and where
 * wanted bells and noise, in a fresh SynthBuffer, shapes the whole and sets its peak level last.
 * The table kRecipes ties names to these functions, and the loading and writing methods walk it.
 * Nothing is synthesised until asked for and no result is cached here, so each request does the
 * work again. Noise seeds are fixed or counted from a fixed start, so a recipe gets the same
 * inputs on every run.
 */
#include "game/presentation/SoundBank.h"

#include <cstdio>
#include <functional>
#include <system_error>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/SynthBuffer.h"
#include "engine/core/Log.h"

namespace quorvex {

namespace {
using qv::SynthBuffer;
using Tone = SynthBuffer::Tone;
using Noise = SynthBuffer::Noise;
using Wave = SynthBuffer::Wave;

constexpr int kRate = SoundBank::kSampleRate;

float Hz(int note) {
    return SynthBuffer::NoteHz(note);
}

// A struck bell: a sine with two quieter, faster-dying overtones. Overtones above 8 kHz are left
// out: they only add hiss on a phone speaker.
void Bell(SynthBuffer& b, float start, float freq, float gain, float decay, float pan = 0) {
    // Pairs of frequency ratio and level. The 2.76 ratio is not a whole number, which gives the
    // metallic colour of a bell rather than that of a string.
    const float partials[][2] = {{1.0f, 1.0f}, {2.0f, 0.3f}, {2.76f, 0.15f}};
    for (const auto& [ratio, level] : partials) {
        // A 3000 Hz bell keeps its partial at 6000 Hz and loses the one at 8280 Hz.
        if (freq * ratio > 8000.0f)
            continue;
        // Each partial lasts five of its decay times (-43 dB), then fades out.
        const float duration = decay / ratio * 5.0f;
        // Dividing the decay by the ratio makes higher partials die sooner: with decay 0.1 the
        // fundamental gets 0.5 s and the octave 0.25 s. Callers need a buffer long enough for five
        // decay times after start.
        b.AddTone({.start = start,
                   .duration = duration,
                   .frequency = freq * ratio,
                   .gain = gain * level,
                   .attack = 0.002f,
                   .decay = decay / ratio,
                   .release = duration * 0.3f,
                   .pan = pan});
    }
}

// ---- button clicks: one family, told apart by direction and pitch ----

SynthBuffer Button01() {  // go on: a quick bright blip upwards
    // The buffer is a little longer than its last layer, which ends at 0.03 + 0.09 = 0.12 s. The
    // glide from 660 to 990 Hz rises by a fifth, and the second tone sits an octave above its
    // start.
    SynthBuffer b(1, kRate, 0.14);
    b.AddTone({.duration = 0.11f,
               .frequency = 660,
               .frequencyEnd = 990,
               .wave = Wave::Triangle,
               .gain = 0.6f,
               .attack = 0.002f,
               .decay = 0.05f,
               .release = 0.03f,
               .brightness = 4000});
    b.AddTone({.start = 0.03f,
               .duration = 0.09f,
               .frequency = 1320,
               .gain = 0.25f,
               .attack = 0.002f,
               .decay = 0.03f,
               .release = 0.03f});
    // Eight milliseconds of band-limited noise give the blip its click at the front. The seed is
    // fixed, so the click does not vary.
    b.AddNoise({.duration = 0.008f,
                .gain = 0.25f,
                .attack = 0.0005f,
                .release = 0.005f,
                .lowHz = 1500,
                .highHz = 5000,
                .seed = 11});
    b.LowPass(7000);
    b.FadeOutEnd(0.005f);
    // Comes last because the filter and the fade both change the peak; normalising earlier would
    // leave the clip at some other level. The effects end with this same order, and their targets
    // set how loud they are against each other, from -9 for the small ticks to -3 for Success and
    // Go.
    b.NormalizePeak(-6);
    return b;
}

// The glide from 740 to 440 Hz falls nine semitones, where Button01 rises. A lower brightness, a
// lower filter and a peak one step down make it the softer of the pair.
SynthBuffer Button02() {  // back / close: the same blip, downwards and softer
    SynthBuffer b(1, kRate, 0.15);
    b.AddTone({.duration = 0.12f,
               .frequency = 740,
               .frequencyEnd = 440,
               .wave = Wave::Triangle,
               .gain = 0.6f,
               .attack = 0.002f,
               .decay = 0.06f,
               .release = 0.04f,
               .brightness = 3500});
    b.AddNoise({.duration = 0.008f,
                .gain = 0.2f,
                .attack = 0.0005f,
                .release = 0.005f,
                .lowHz = 1200,
                .highHz = 4000,
                .seed = 12});
    b.LowPass(6000);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-7);
    return b;
}

SynthBuffer Button03() {  // refused: a dull low double bonk
    SynthBuffer b(1, kRate, 0.24);
    // The first hit ends at 0.08 s and the second starts at 0.1 s. That 20 ms gap is what makes
    // two hits heard instead of one, and the second is three semitones lower.
    b.AddTone({.duration = 0.08f,
               .frequency = Hz(55),
               .wave = Wave::Square,
               .gain = 0.5f,
               .attack = 0.002f,
               .decay = 0.05f,
               .release = 0.02f,
               .brightness = 1500});
    b.AddTone({.start = 0.1f,
               .duration = 0.12f,
               .frequency = Hz(52),
               .wave = Wave::Square,
               .gain = 0.5f,
               .attack = 0.002f,
               .decay = 0.06f,
               .release = 0.03f,
               .brightness = 1500});
    b.LowPass(2500);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-6);
    return b;
}

SynthBuffer Button04() {  // shop tab: a soft short tick
    SynthBuffer b(1, kRate, 0.07);
    // The two tones are an octave apart (84 and 72). The upper one decays faster, so the tick
    // starts bright and ends rounder.
    b.AddTone({.duration = 0.06f,
               .frequency = Hz(84),
               .gain = 0.5f,
               .attack = 0.001f,
               .decay = 0.015f,
               .release = 0.02f});
    b.AddTone({.duration = 0.05f,
               .frequency = Hz(72),
               .wave = Wave::Triangle,
               .gain = 0.3f,
               .attack = 0.001f,
               .decay = 0.02f,
               .release = 0.02f,
               .brightness = 3000});
    b.AddNoise({.duration = 0.01f,
                .gain = 0.2f,
                .attack = 0.0005f,
                .release = 0.006f,
                .lowHz = 2000,
                .highHz = 6000,
                .seed = 14});
    b.LowPass(7000);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-9);
    return b;
}

// ---- pick-ups and rewards ----

SynthBuffer EatCoin() {  // the bright two-note coin blip
    SynthBuffer b(1, kRate, 0.34);
    // Lasts 0.075 s while the next note starts at 0.07 s. The 5 ms overlap covers this note's
    // release, so no hole is heard before the jump up by a fourth (83 to 88).
    b.AddTone({.duration = 0.075f,
               .frequency = Hz(83),
               .wave = Wave::Square,
               .gain = 0.45f,
               .attack = 0.001f,
               .release = 0.01f,
               .brightness = 5000});
    b.AddTone({.start = 0.07f,
               .duration = 0.26f,
               .frequency = Hz(88),
               .wave = Wave::Square,
               .gain = 0.45f,
               .attack = 0.001f,
               .decay = 0.09f,
               .release = 0.05f,
               .brightness = 5000});
    b.LowPass(7000);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-5);
    return b;
}

SynthBuffer FlyCoin() {  // a whoosh that ends in a sparkle
    SynthBuffer b(1, kRate, 0.5);
    // Both edges of the noise band move, from 300-1200 Hz up to 1500-5000 Hz, which is heard as
    // something rushing closer. The long attack and release fill 0.3 of the 0.36 s, so it swells
    // rather than hits.
    b.AddNoise({.duration = 0.36f,
                .gain = 0.6f,
                .attack = 0.14f,
                .release = 0.16f,
                .lowHz = 300,
                .highHz = 1200,
                .lowHzEnd = 1500,
                .highHzEnd = 5000,
                .seed = 21});
    // The bells start before the noise ends at 0.36 s, so the sparkle grows out of the whoosh.
    Bell(b, 0.28f, Hz(96), 0.18f, 0.04f);
    Bell(b, 0.32f, Hz(100), 0.14f, 0.04f);
    b.LowPass(7500);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-7);
    return b;
}

// Note 91 with its lower octave 79. Select2 opens with the same note and the same envelope, so a
// change of pitch here needs the same change there to keep the run of ticks even.
SynthBuffer Select1() {  // one tick of the shop's pick
    SynthBuffer b(1, kRate, 0.06);
    b.AddTone({.duration = 0.04f,
               .frequency = Hz(91),
               .gain = 0.5f,
               .attack = 0.001f,
               .decay = 0.01f,
               .release = 0.015f});
    b.AddTone({.duration = 0.035f,
               .frequency = Hz(79),
               .wave = Wave::Triangle,
               .gain = 0.3f,
               .attack = 0.001f,
               .decay = 0.012f,
               .release = 0.015f,
               .brightness = 3000});
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-9);
    return b;
}

SynthBuffer Select2() {  // the last tick lands on a chime
    SynthBuffer b(1, kRate, 0.6);
    b.AddTone({.duration = 0.04f,
               .frequency = Hz(91),
               .gain = 0.4f,
               .attack = 0.001f,
               .decay = 0.01f,
               .release = 0.015f});
    // A major triad that starts 20 ms after the tick. Its top note is the tick's own 91, so the
    // chime sounds like the tick opening up.
    for (int note : {84, 88, 91})
        Bell(b, 0.02f, Hz(note), 0.22f, 0.1f);
    b.LowPass(7000);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-5);
    return b;
}

SynthBuffer Chest() {  // a creaking lid, a thump, then a sparkle of treasure
    SynthBuffer b(1, kRate, 1.2);
    // The creak and its noise both last 0.45 s, and the thump starts at exactly 0.45 s. Changing
    // one length means moving the later starts too.
    b.AddTone({.duration = 0.45f,
               .frequency = 110,
               .frequencyEnd = 170,
               .wave = Wave::Saw,
               .gain = 0.3f,
               .attack = 0.05f,
               .release = 0.1f,
               .vibratoHz = 14,
               .vibratoDepth = 0.6f,
               .brightness = 2000});
    b.AddNoise({.duration = 0.45f,
                .gain = 0.12f,
                .attack = 0.05f,
                .release = 0.1f,
                .lowHz = 600,
                .highHz = 1800,
                .seed = 31});
    // A fast drop from 120 to 60 Hz makes a tone sound like a blow on something heavy; the short
    // noise burst below supplies the contact.
    b.AddTone({.start = 0.45f,
               .duration = 0.16f,
               .frequency = 120,
               .frequencyEnd = 60,
               .gain = 0.7f,
               .attack = 0.002f,
               .decay = 0.05f,
               .release = 0.04f});
    b.AddNoise({.start = 0.45f,
                .duration = 0.06f,
                .gain = 0.3f,
                .attack = 0.001f,
                .decay = 0.02f,
                .release = 0.02f,
                .lowHz = 80,
                .highHz = 600,
                .seed = 32});
    const int sparkle[] = {91, 96, 100, 103};
    // Starts at 0.56, 0.62, 0.68 and 0.74 s. With decay 0.08 the last bell needs 0.4 s and ends at
    // 1.14 s, inside the 1.2 s buffer.
    for (int i = 0; i < 4; ++i)
        Bell(b, 0.56f + 0.06f * float(i), Hz(sparkle[i]), 0.16f, 0.08f);
    b.LowPass(6000);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-4);
    return b;
}

SynthBuffer Failure() {  // a sad slide down by semitones
    SynthBuffer b(1, kRate, 1.45);
    const int notes[] = {67, 66, 65};
    // Three notes of 0.24 s placed end to end finish at 0.72 s, where the long last note and its
    // bass begin.
    for (int i = 0; i < 3; ++i)
        b.AddTone({.start = 0.24f * float(i),
                   .duration = 0.24f,
                   .frequency = Hz(notes[i]),
                   .wave = Wave::Saw,
                   .gain = 0.35f,
                   .attack = 0.02f,
                   .release = 0.06f,
                   .brightness = 1800});
    // Continues the descent from 65 to 64 and then slides one more semitone to 63 while it fades,
    // with vibrato for the wail. The bass at 40 holds still two octaves below, so the slide is
    // heard against it.
    b.AddTone({.start = 0.72f,
               .duration = 0.7f,
               .frequency = Hz(64),
               .frequencyEnd = Hz(63),
               .wave = Wave::Saw,
               .gain = 0.38f,
               .attack = 0.02f,
               .decay = 0.6f,
               .release = 0.3f,
               .vibratoHz = 5,
               .vibratoDepth = 0.35f,
               .brightness = 1800});
    b.AddTone({.start = 0.72f,
               .duration = 0.7f,
               .frequency = Hz(40),
               .wave = Wave::Triangle,
               .gain = 0.35f,
               .attack = 0.02f,
               .decay = 0.5f,
               .release = 0.3f,
               .brightness = 800});
    b.LowPass(2500);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-4);
    return b;
}

SynthBuffer Success() {  // a rising fanfare on a held major chord
    SynthBuffer b(1, kRate, 1.5);
    const int run[] = {72, 76, 79};
    // Steps of 0.12 s with notes of 0.13 s, so each overlaps the next by 10 ms. The fourth step,
    // 0.36 s, is where the long top note, the chord and the bass all enter.
    for (int i = 0; i < 3; ++i)
        b.AddTone({.start = 0.12f * float(i),
                   .duration = 0.13f,
                   .frequency = Hz(run[i]),
                   .wave = Wave::Square,
                   .gain = 0.3f,
                   .attack = 0.004f,
                   .release = 0.03f,
                   .brightness = 4000});
    b.AddTone({.start = 0.36f,
               .duration = 0.9f,
               .frequency = Hz(84),
               .wave = Wave::Square,
               .gain = 0.3f,
               .attack = 0.004f,
               .decay = 0.6f,
               .release = 0.35f,
               .vibratoHz = 5.5f,
               .vibratoDepth = 0.1f,
               .brightness = 4000});
    // The same chord tones as the run, lower and much quieter at 0.14 each, because four of them
    // add up.
    for (int note : {60, 64, 67, 72})
        b.AddTone({.start = 0.36f,
                   .duration = 0.95f,
                   .frequency = Hz(note),
                   .wave = Wave::Triangle,
                   .gain = 0.14f,
                   .attack = 0.01f,
                   .decay = 0.8f,
                   .release = 0.4f,
                   .brightness = 3000});
    b.AddTone({.start = 0.36f,
               .duration = 0.5f,
               .frequency = Hz(48),
               .frequencyEnd = Hz(46),
               .gain = 0.4f,
               .attack = 0.002f,
               .decay = 0.15f,
               .release = 0.2f});
    // The echo time equals the spacing of the run, so repeats fall on the beat. The longest layer
    // ends at 1.31 s, which leaves 0.19 s of the buffer for the first repeat.
    b.Echo(0.12f, 0.25f, 0.25f);
    b.LowPass(6500);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-3);
    return b;
}

SynthBuffer Ready() {  // countdown beep
    SynthBuffer b(1, kRate, 0.3);
    // Note 69 with a quieter octave, 81, on top. Go is built around these two notes, so the
    // pitches of the countdown should be changed together.
    b.AddTone({.duration = 0.26f,
               .frequency = Hz(69),
               .wave = Wave::Triangle,
               .gain = 0.5f,
               .attack = 0.004f,
               .decay = 0.2f,
               .release = 0.06f,
               .brightness = 3000});
    b.AddTone({.duration = 0.26f,
               .frequency = Hz(81),
               .gain = 0.2f,
               .attack = 0.004f,
               .decay = 0.15f,
               .release = 0.06f});
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-5);
    return b;
}

SynthBuffer Go() {  // the higher, longer "GO" beep with a fifth on top
    SynthBuffer b(1, kRate, 0.6);
    // The main note is 81, an octave above the main note of Ready. The tones below add 88, a fifth
    // higher, and 69, which ties the signal to the beeps before it.
    b.AddTone({.duration = 0.55f,
               .frequency = Hz(81),
               .wave = Wave::Triangle,
               .gain = 0.5f,
               .attack = 0.004f,
               .decay = 0.35f,
               .release = 0.12f,
               .brightness = 3500});
    b.AddTone({.duration = 0.55f,
               .frequency = Hz(88),
               .gain = 0.2f,
               .attack = 0.004f,
               .decay = 0.3f,
               .release = 0.12f});
    b.AddTone({.duration = 0.55f,
               .frequency = Hz(69),
               .gain = 0.2f,
               .attack = 0.004f,
               .decay = 0.3f,
               .release = 0.12f});
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-3);
    return b;
}

SynthBuffer Unlock() {  // a rising shimmer
    SynthBuffer b(1, kRate, 1.0);
    const int notes[] = {84, 88, 91, 96, 100};
    // Bells start 0.06 s apart, the last at 0.24 s. With decay 0.12 it rings for 0.6 s and ends at
    // 0.84 s, leaving room for the echo in the 1.0 s buffer.
    for (int i = 0; i < 5; ++i)
        Bell(b, 0.06f * float(i), Hz(notes[i]), 0.2f, 0.12f);
    b.AddTone({.duration = 0.3f,
               .frequency = Hz(72),
               .frequencyEnd = Hz(84),
               .wave = Wave::Triangle,
               .gain = 0.15f,
               .attack = 0.05f,
               .release = 0.1f,
               .brightness = 3000});
    // A quiet layer of high noise with a slow attack and release; it adds air without a start of
    // its own that would cover the bells.
    b.AddNoise({.duration = 0.7f,
                .gain = 0.06f,
                .attack = 0.2f,
                .release = 0.35f,
                .lowHz = 3000,
                .highHz = 7000,
                .seed = 41});
    b.Echo(0.09f, 0.3f, 0.3f);
    b.LowPass(7500);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-4);
    return b;
}

SynthBuffer EatKey() {  // a little jingle of keys on a ring
    SynthBuffer b(1, kRate, 0.6);
    // Uneven gaps on purpose for the ear: equal ones would sound like a rhythm instead of keys
    // knocking together. The two arrays are read in step, so they need the same length as the loop
    // count.
    const float times[] = {0.0f, 0.05f, 0.09f, 0.16f, 0.21f, 0.3f};
    const float freqs[] = {2300, 2750, 2450, 3100, 2600, 2900};
    for (int i = 0; i < 6; ++i) {
        b.AddTone({.start = times[i],
                   .duration = 0.25f,
                   .frequency = freqs[i],
                   .gain = 0.25f,
                   .attack = 0.001f,
                   .decay = 0.06f,
                   .release = 0.08f});
        // A second partial at 1.48 times the first, for example 3404 Hz over 2300 Hz. The ratio
        // misses a clean fifth, so the pair sounds like metal, and it dies sooner than the main
        // tone.
        b.AddTone({.start = times[i],
                   .duration = 0.2f,
                   .frequency = freqs[i] * 1.48f,
                   .gain = 0.08f,
                   .attack = 0.001f,
                   .decay = 0.04f,
                   .release = 0.06f});
    }
    b.AddNoise({.duration = 0.35f,
                .gain = 0.05f,
                .attack = 0.002f,
                .decay = 0.1f,
                .release = 0.1f,
                .lowHz = 4000,
                .highHz = 7500,
                .seed = 51});
    b.LowPass(8000);
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-5);
    return b;
}

SynthBuffer Popup() {  // a round plop
    SynthBuffer b(1, kRate, 0.2);
    // A quick upward glide of a plain tone gives the plop. The second, quieter one starts at 0.06
    // s, before the first ends at 0.1 s, so the two are heard as one sound.
    b.AddTone({.duration = 0.1f,
               .frequency = 280,
               .frequencyEnd = 720,
               .gain = 0.6f,
               .attack = 0.002f,
               .decay = 0.04f,
               .release = 0.03f});
    b.AddTone({.start = 0.06f,
               .duration = 0.1f,
               .frequency = 400,
               .frequencyEnd = 900,
               .gain = 0.25f,
               .attack = 0.002f,
               .decay = 0.035f,
               .release = 0.03f});
    b.FadeOutEnd(0.005f);
    b.NormalizePeak(-6);
    return b;
}

// ---- music: whole bars, an exact number of frames per beat, written round the loop ----

SynthBuffer MenuMusic() {
    // 100 beats a minute: 26460 frames a beat; four bars of Cmaj7 - Am7 - Fmaj7 - G6.
    constexpr std::int64_t kBeatFrames = 26460;
    // 26460 frames are 0.6 s at 100 beats a minute, so a bar is 2.4 s and the whole loop 9.6 s.
    constexpr float kBeat = float(kBeatFrames) / kRate;
    constexpr float kBar = 4 * kBeat;
    // Sized in frames, 16 × 26460 = 423360, not in seconds, so rounding cannot make the loop a
    // frame longer or shorter than its beats.
    SynthBuffer mix = SynthBuffer::WithFrames(2, kRate, 16 * kBeatFrames, true);
    // The bells get a buffer of their own so the echo falls on them alone; it has to match mix in
    // channels and length.
    SynthBuffer bells = SynthBuffer::WithFrames(2, kRate, 16 * kBeatFrames, true);
    const int pads[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 64}};
    const int bass[4] = {48, 45, 41, 43};
    // Pairs of a position in eighths of the bar and a note. {3, 79} starts three eighths in, 3 ×
    // 0.3 = 0.9 s after the bar line.
    const int arp[4][6][2] = {{{0, 72}, {2, 76}, {3, 79}, {4, 83}, {6, 79}, {7, 76}},
                              {{0, 72}, {2, 76}, {3, 81}, {4, 79}, {6, 76}, {7, 72}},
                              {{0, 69}, {2, 72}, {3, 76}, {4, 77}, {6, 76}, {7, 72}},
                              {{0, 71}, {2, 74}, {3, 79}, {4, 76}, {5, 74}, {6, 71}}};
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * kBar;
        // The pad lasts 0.6 s past its bar, so its release blends with the attack of the next
        // chord. The four voices are spread from -0.45 to 0.45 across the stereo field.
        for (int i = 0; i < 4; ++i) {
            // Each chord tone wavers at its own slow rate, so the pad breathes without a second,
            // detuned copy.
            mix.AddTone({.start = t0,
                         .duration = kBar + 0.6f,
                         .frequency = Hz(pads[bar][i]),
                         .wave = Wave::Triangle,
                         .gain = 0.1f,
                         .attack = 0.45f,
                         .release = 0.8f,
                         .vibratoHz = 3.7f + 0.6f * float(i),
                         .vibratoDepth = 0.05f,
                         .pan = -0.45f + 0.3f * float(i),
                         .brightness = 1500});
        }
        // Two bass notes a bar, on the first and third beats. At 1.9 beats (1.14 s of 1.2 s) each
        // one stops just before the next, which keeps the repeat of the same pitch audible.
        for (int half = 0; half < 2; ++half)
            mix.AddTone({.start = t0 + half * 2 * kBeat,
                         .duration = 1.9f * kBeat,
                         .frequency = Hz(bass[bar]),
                         .wave = Wave::Triangle,
                         .gain = 0.32f,
                         .attack = 0.01f,
                         .decay = 0.9f,
                         .release = 0.15f,
                         .brightness = 600});
        for (int n = 0; n < 6; ++n) {
            const float at = t0 + arp[bar][n][0] * kBeat / 2;
            // Even notes go left and odd ones right.
            Bell(bells, at, Hz(arp[bar][n][1]), 0.15f, 0.3f, (n % 2) ? 0.35f : -0.35f);
        }
        // Counted from zero, so these are the second and fourth beats. The seed 100 + bar × 4 +
        // beat runs from 101 to 115 without a repeat, so no two brushes are the same noise.
        for (int beat : {1, 3})
            mix.AddNoise({.start = t0 + beat * kBeat,
                          .duration = 0.14f,
                          .gain = 0.035f,
                          .attack = 0.02f,
                          .decay = 0.05f,
                          .release = 0.05f,
                          .lowHz = 2000,
                          .highHz = 6000,
                          .seed = std::uint32_t(100 + bar * 4 + beat)});
    }
    // One and a half eighths, 0.45 s, so repeats fall between the written notes. It has to run
    // before the bells are added to the mix, or there would be nothing left to echo separately.
    bells.Echo(1.5f * kBeat / 2, 0.35f, 0.35f);
    mix.AddBuffer(bells, 1.0f);
    mix.LowPass(7000);
    // The music has no FadeOutEnd: a fade would be heard as a dip at each repeat, so the seam is
    // handled by choosing where the loop starts.
    mix.StartAtQuietPoint(0.02f);
    mix.NormalizePeak(-6);
    return mix;
}

SynthBuffer GameMusic() {
    // 140 beats a minute: 18900 frames a beat; four bars of Am - F - C - G over a driving beat.
    constexpr std::int64_t kBeatFrames = 18900;
    // 18900 frames are about 0.429 s; a bar is about 1.71 s and the loop about 6.86 s. The eighth
    // and sixteenth lengths below derive from it, so a new tempo needs only kBeatFrames changed,
    // apart from the note lengths given in seconds.
    constexpr float kBeat = float(kBeatFrames) / kRate;
    constexpr float kBar = 4 * kBeat;
    constexpr float k8 = kBeat / 2;
    constexpr float k16 = kBeat / 4;
    SynthBuffer mix = SynthBuffer::WithFrames(2, kRate, 16 * kBeatFrames, true);
    SynthBuffer lead = SynthBuffer::WithFrames(2, kRate, 16 * kBeatFrames, true);
    const int roots[4] = {45, 41, 48, 43};
    const int chords[4][4] = {{69, 72, 76, 81}, {65, 69, 72, 77}, {67, 72, 76, 79}, {67, 71, 74, 79}};
    const int pads[4][3] = {{57, 60, 64}, {53, 57, 60}, {55, 60, 64}, {55, 59, 62}};
    // Semitones above the bar's root, one for each eighth. Over root 45 the line is 45, 45, 57,
    // 45, 45, 45, 57, 52.
    const int bassSteps[8] = {0, 0, 12, 0, 0, 0, 12, 7};
    // Indexes into the bar's row of chords, one for each sixteenth, so values must stay within 0
    // to 3.
    const int arpSteps[16] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
    // Raised before each noise, so every hit gets its own seed, from 1001 to 1043. Adding or
    // removing a noise shifts the seeds of all that follow and changes their sound slightly.
    std::uint32_t seed = 1000;
    for (int bar = 0; bar < 4; ++bar) {
        const float t0 = bar * kBar;
        for (int beat = 0; beat < 4; ++beat) {
            const float tb = t0 + beat * kBeat;
            // Kick on every beat.
            mix.AddTone({.start = tb,
                         .duration = 0.24f,
                         .frequency = 160,
                         .frequencyEnd = 48,
                         .gain = 0.6f,
                         .attack = 0.001f,
                         .decay = 0.08f,
                         .release = 0.05f});
            mix.AddNoise({.start = tb,
                          .duration = 0.006f,
                          .gain = 0.15f,
                          .attack = 0.0005f,
                          .release = 0.004f,
                          .lowHz = 1000,
                          .highHz = 4000,
                          .seed = ++seed});
            // Snare on two and four; a roll of sixteenths leads back into the loop.
            if (beat % 2 == 1) {
                // The last beat of the last bar gets four hits, one for each sixteenth.
                const int hits = (bar == 3 && beat == 3) ? 4 : 1;
                for (int h = 0; h < hits; ++h) {
                    const float ts = tb + h * k16;
                    // The roll grows through 0.25, 0.32, 0.39 and 0.46, so it ends above the
                    // ordinary 0.42 and pushes into the first beat.
                    const float level = hits > 1 ? 0.25f + 0.07f * h : 0.42f;
                    mix.AddNoise({.start = ts,
                                  .duration = 0.18f,
                                  .gain = level,
                                  .attack = 0.001f,
                                  .decay = 0.06f,
                                  .release = 0.05f,
                                  .lowHz = 900,
                                  .highHz = 6000,
                                  .seed = ++seed});
                    // The pitched body of the drum under the noise, at 70% of its level, so both
                    // grow together in the roll.
                    mix.AddTone({.start = ts,
                                 .duration = 0.1f,
                                 .frequency = 190,
                                 .wave = Wave::Triangle,
                                 .gain = level * 0.7f,
                                 .attack = 0.001f,
                                 .decay = 0.03f,
                                 .release = 0.03f,
                                 .brightness = 2000});
                }
            }
            // Hats on the off-beats.
            mix.AddNoise({.start = tb + k8,
                          .duration = 0.05f,
                          .gain = 0.1f,
                          .attack = 0.001f,
                          .decay = 0.015f,
                          .release = 0.02f,
                          .lowHz = 5000,
                          .highHz = 9000,
                          .pan = 0.3f,
                          .seed = ++seed});
        }
        // Notes of 0.2 s on steps of about 0.214 s leave a short gap, which keeps the repeated
        // roots separate.
        for (int s = 0; s < 8; ++s)
            mix.AddTone({.start = t0 + s * k8,
                         .duration = 0.2f,
                         .frequency = Hz(roots[bar] + bassSteps[s]),
                         .wave = Wave::Saw,
                         .gain = 0.3f,
                         .attack = 0.003f,
                         .decay = 0.12f,
                         .release = 0.03f,
                         .brightness = 1400});
        // Three saw waves at 0.04 each stay behind the bass and lead; the extra 0.2 s carries each
        // chord over the bar line.
        for (int note : pads[bar])
            mix.AddTone({.start = t0,
                         .duration = kBar + 0.2f,
                         .frequency = Hz(note),
                         .wave = Wave::Saw,
                         .gain = 0.04f,
                         .attack = 0.08f,
                         .release = 0.3f,
                         .pan = 0.0f,
                         .brightness = 1500});
        for (int s = 0; s < 16; ++s)
            lead.AddTone({.start = t0 + s * k16,
                          .duration = 0.11f,
                          .frequency = Hz(chords[bar][arpSteps[s]]),
                          .wave = Wave::Square,
                          .gain = 0.08f,
                          .attack = 0.002f,
                          .decay = 0.06f,
                          .release = 0.03f,
                          .pan = (s % 2) ? 0.25f : -0.25f,
                          .brightness = 3500});
    }
    // Three sixteenths, about 0.32 s, so repeats land on the grid but off the main beats. Only the
    // lead is echoed; on the drums it would blur the beat.
    lead.Echo(3 * k16, 0.3f, 0.3f);
    mix.AddBuffer(lead, 1.0f);
    mix.LowPass(8500);
    // Works on the finished mix, so drums and lead are driven together. It changes the peak, hence
    // its place before NormalizePeak.
    mix.Saturate(2.5f);
    mix.StartAtQuietPoint(0.02f);
    mix.NormalizePeak(-4);
    return mix;
}

// Pairs a clip name with the function that builds it. A plain function pointer is enough because
// the recipes take no input and capture nothing.
struct Recipe {
    const char* name;
    SynthBuffer (*make)();
};

// The order matters: ClipNames returns it, and LoadMissingIntoLibrary spends its budget from the
// top, so the two music tracks come first. Names must be unique, since Generate and GenerateAll
// both keep the first match. A new music track also has to be added to IsMusic.
const Recipe kRecipes[] = {
    {SoundBank::kMenuMusic, MenuMusic}, {SoundBank::kGameMusic, GameMusic}, {SoundBank::kButton01, Button01},
    {SoundBank::kButton02, Button02},   {SoundBank::kButton03, Button03},   {SoundBank::kButton04, Button04},
    {SoundBank::kEatCoin, EatCoin},     {SoundBank::kFlyCoin, FlyCoin},     {SoundBank::kSelect1, Select1},
    {SoundBank::kSelect2, Select2},     {SoundBank::kChest, Chest},         {SoundBank::kFailure, Failure},
    {SoundBank::kSuccess, Success},     {SoundBank::kReady, Ready},         {SoundBank::kGo, Go},
    {SoundBank::kUnlock, Unlock},       {SoundBank::kEatKey, EatKey},       {SoundBank::kPopup, Popup},
};
}  // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid.
const std::vector<std::string>& SoundBank::ClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const Recipe& r : kRecipes)
            out.emplace_back(r.name);
        return out;
    }();
    return names;
}

bool SoundBank::IsMusic(std::string_view name) {
    return name == kMenuMusic || name == kGameMusic;
}

// Names must match exactly; an unknown one gives an empty vector, which callers can test for. Each
// call synthesises the clip again.
std::vector<std::uint8_t> SoundBank::Generate(std::string_view name) {
    for (const Recipe& r : kRecipes)
        if (name == r.name)
            return r.make().ToWav();
    return {};
}

// Synthesises all clips in one go and holds their WAV data in memory together. The map orders them
// by name, not by their place in kRecipes.
std::map<std::string, std::vector<std::uint8_t>> SoundBank::GenerateAll() {
    std::map<std::string, std::vector<std::uint8_t>> out;
    for (const Recipe& r : kRecipes)
        out.emplace(r.name, r.make().ToWav());
    return out;
}

int SoundBank::LoadIntoLibrary() {
    int added = 0;
    // Bound by non-const reference so the bytes can be moved out of the temporary map instead of
    // copied.
    for (auto& [name, wav] : GenerateAll()) {
        // A clip that cannot be made from its bytes is skipped and not counted, so a result below
        // the number of names signals a failure.
        if (auto clip = qv::AudioClip::FromWavBytes(name, std::move(wav))) {
            qv::AudioClipLibrary::Add(std::move(clip));
            ++added;
        }
    }
    return added;
}

// Lets a caller spread the work over several calls. With 18 clips missing and maxClips 3, the
// first call adds three and returns 15, and the sixth returns 0. A maxClips of zero or less builds
// nothing and only counts what is missing.
int SoundBank::LoadMissingIntoLibrary(int maxClips, bool keepSamples) {
    int missing = 0;
    for (const Recipe& r : kRecipes) {
        // A clip already in the library under this name is kept, and it costs none of the budget.
        if (qv::AudioClipLibrary::Contains(r.name))
            continue;
        if (maxClips > 0) {
            // Spent before the attempt, so a failed clip uses its share too; it then falls through
            // and is counted as missing.
            --maxClips;
            if (auto clip = qv::AudioClip::FromWavBytes(r.name, r.make().ToWav())) {
                // Has to happen before Add, because clip is moved from there.
                if (!keepSamples)
                    clip->ReleaseWavBytes();
                qv::AudioClipLibrary::Add(std::move(clip));
                continue;
            }
        }
        ++missing;
    }
    return missing;
}

// Stops at the first file that fails, leaving those already written in place.
bool SoundBank::WriteWavFiles(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Tests the error code, not the return value, because create_directories also returns false
    // when the folder already exists.
    if (ec) {
        qv::Log::Warning("sounds: cannot create folder '" + dir.string() + "': " + ec.message());
        return false;
    }
    for (const auto& [name, wav] : GenerateAll()) {
        const std::filesystem::path file = dir / (name + ".wav");
        std::FILE* f = std::fopen(file.c_str(), "wb");
        const bool ok = f && std::fwrite(wav.data(), 1, wav.size(), f) == wav.size();
        // Closing flushes buffered data and can fail on a full disk, so its result counts too. It
        // runs even after a short write, so the handle is not leaked.
        const bool closed = f && std::fclose(f) == 0;
        if (!ok || !closed) {
            qv::Log::Warning("sounds: cannot write '" + file.string() + "'");
            return false;
        }
    }
    qv::Log::Plain("sounds: wrote " + std::to_string(ClipNames().size()) + " clips to " + dir.string());
    return true;
}

}  // namespace quorvex
