// The sound switches and every sound effect: when each one plays, when a request is dropped, and
// what the device grade does to the switches.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "AudioManagerTestFixture.h"
#include "engine/core/LogCapture.h"

namespace {
using audio_manager_test::AudioManagerFixture;
using quorvex::AudioManager;
using quorvex::PlayerPrefsManager;
using quorvex::Quality;

// Runs the real AudioManager on a silent backend and checks which sounds start and which requests
// are dropped. Usually a test calls Start() for a fresh scene, sets a switch, requests sounds,
// lets game time pass with Seconds(), then reads the sources and the number of voices started.
// That number belongs to the audio device, not to the world, so tests compare it with a value
// taken just before. The progress store survives Start(), which lets one test play two launches in
// a row with the same saved settings.
class AudioManagerTest : public AudioManagerFixture {};

TEST_F(AudioManagerTest, SwitchesComeFromTheStoreAndWorstDevicesStartSilentEveryTime) {
    struct Case {
        const char* what;
        Quality quality;
        std::optional<int> storedSound, storedMusic;  // nothing: never stored
        bool sound, music;
    };
    const Case cases[] = {
        {"first start", Quality::High, {}, {}, true, true},
        {"sound off", Quality::High, 0, 1, false, true},
        {"music off", Quality::Low, 1, 0, true, false},
        {"only 1 means on", Quality::Medium, 2, -5, false, false},
        {"worst, first start", Quality::Worst, {}, {}, false, false},
        {"worst, player had both on", Quality::Worst, 1, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the previous row saved, so a row with nothing stored really is a first start.
        qv::KeyValueStore::Main().Close();
        SetDevice(c.quality);
        if (c.storedSound)
            PlayerPrefsManager::SetSoundState(*c.storedSound);
        if (c.storedMusic)
            PlayerPrefsManager::SetMusicState(*c.storedMusic);
        // Must exist before Start(), because the warning about missing sources comes while the
        // manager is being created.
        qv::LogCapture log;
        AudioManager* am = Start();
        ASSERT_NE(am, nullptr);
        int warnings = 0;
        for (const qv::LogEntry& e : log.Entries())
            warnings += e.level == qv::LogLevel::Warning &&
                        !e.text.starts_with("progress:");  // a stored 2 is reported
        EXPECT_EQ(warnings, 0) << "the template sets every source";
        EXPECT_EQ(am->SoundState, c.sound);
        EXPECT_EQ(am->MusicState, c.music);
        // On this grade the start also overwrites the stored switches: the row that saved 1 and 1
        // reads back 0 and 0.
        if (c.quality == Quality::Worst) {
            EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 0);
            EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 0);
        }
    }

    // The player turns both on in the settings; the next start on the same device is silent again.
    SetDevice(Quality::Worst);
    AudioManager* am = Start();
    am->SetSoundState(true);
    am->SetMusicState(true);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 1);
    SetDevice(Quality::Worst);
    // Start() destroys the old world and its manager, so the pointer has to be taken again. The
    // store stays open, so this launch finds the two 1s just saved.
    am = Start();
    EXPECT_FALSE(am->SoundState);
    EXPECT_FALSE(am->MusicState);
}

// Every effect that plays its own source: it plays once, a second request while it sounds is
// dropped, and it plays again once it has ended; nothing plays with sound off.
TEST_F(AudioManagerTest, EachEffectPlaysOnlyWhenSoundIsOnAndItsSourceIsIdle) {
    AudioManager* am = Start();
    struct Effect {
        const char* name;
        std::function<void()> play;
        // A pointer to member, so a row can name its source without holding the object;
        // am->*e.source picks the field.
        qv::Ref<qv::AudioSource> AudioManager::*source;
    };
    const Effect effects[] = {
        {"Button01", [am] { am->PlayButtonSound(1); }, &AudioManager::Button01},
        {"Button02", [am] { am->PlayButtonSound(2); }, &AudioManager::Button02},
        {"Button03", [am] { am->PlayButtonSound(3); }, &AudioManager::Button03},
        {"Button04", [am] { am->PlayButtonSound(4); }, &AudioManager::Button04},
        {"Chest", [am] { am->PlayChestSound(); }, &AudioManager::Chest},
        {"Failure", [am] { am->PlayFailureSound(); }, &AudioManager::Failure},
        {"Success", [am] { am->PlaySuccessSound(); }, &AudioManager::Success},
        {"Ready", [am] { am->PlayReadySound(); }, &AudioManager::Ready},
        {"Go", [am] { am->PlayGoSound(); }, &AudioManager::Go},
        {"EatKey", [am] { am->PlayEatKey(); }, &AudioManager::EatKey},
        {"Unlock", [am] { am->PlayUnlock(); }, &AudioManager::Unlock},
        {"Popup", [am] { am->PlayPopUp(); }, &AudioManager::Popup},
    };
    for (const Effect& e : effects) {
        SCOPED_TRACE(e.name);
        qv::AudioSource& source = *(am->*e.source);
        // The clip carries the name of the field, which catches a template that wires a clip to
        // the wrong source.
        ASSERT_EQ(source.ClipName(), e.name);
        const double length = source.Clip()->LengthSeconds();

        am->SetSoundState(false);
        e.play();
        EXPECT_FALSE(source.IsPlaying());

        am->SetSoundState(true);
        const auto before = Started();
        e.play();
        EXPECT_TRUE(source.IsPlaying());
        // Half the clip leaves the source sounding for the second request. The later wait brings
        // the total to length + 0.05 s, a margin for Seconds() rounding to whole frames of 0.02 s.
        Seconds(length / 2);
        e.play();
        EXPECT_EQ(Started(), before + 1) << "the second request, during playback, is dropped";
        Seconds(length / 2 + 0.05);
        EXPECT_FALSE(source.IsPlaying());
        e.play();
        EXPECT_EQ(Started(), before + 2);
        // Lets the replay end, so the next row begins in silence.
        Seconds(length + 0.05);
    }
}

TEST_F(AudioManagerTest, ButtonTypesOneToFourPickTheirClickAndOthersPlayNothing) {
    AudioManager* am = Start();
    const qv::Ref<qv::AudioSource>* buttons[] = {&am->Button01, &am->Button02, &am->Button03, &am->Button04};
    // Runs past both ends of the valid range: -1 and 0 below it, 5 and 6 above it.
    for (int type = -1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        const auto before = Started();
        am->PlayButtonSound(type);
        // Index b holds button b + 1, so type 3 must leave buttons[2] playing and the other three
        // idle.
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ((*buttons[b])->IsPlaying(), b + 1 == type) << "Button0" << b + 1;
        EXPECT_EQ(Started(), before + (type >= 1 && type <= 4 ? 1 : 0));
        // 25 frames, enough for the click to end; otherwise it would still count as playing when
        // the next type is checked.
        Seconds(0.5);
    }
}

TEST_F(AudioManagerTest, CoinFlyAndPickSoundsOverlapThemselves) {
    AudioManager* am = Start();
    am->PlayEatCoinSound();
    // Two frames later the first coin is still sounding, so the next two requests bring the count
    // to 3. One-shots stack on a source instead of being dropped while it is busy.
    Seconds(0.04);
    am->PlayEatCoinSound();
    am->PlayEatCoinSound();
    am->PlayFlyCoinSound();
    am->PlayFlyCoinSound();
    EXPECT_EQ(am->EatCoinSource->OneShotsPlaying(), 3);
    EXPECT_EQ(am->FlyCoinSource->OneShotsPlaying(), 2);

    // The final pick tick rings on (0.6 s); the ordinary tick is a click of 0.06 s.
    am->PlaySelectSound(false);
    am->PlaySelectSound(false);
    EXPECT_EQ(am->selectAudio->OneShotsPlaying(), 2);
    Seconds(0.1);
    EXPECT_EQ(am->selectAudio->OneShotsPlaying(), 0);
    am->PlaySelectSound(true);
    // The same 0.1 s that silenced two ordinary ticks leaves the final one ringing, which shows
    // that the flag chose the longer clip.
    Seconds(0.1);
    EXPECT_EQ(am->selectAudio->OneShotsPlaying(), 1);

    Seconds(1);
    am->SetSoundState(false);
    const auto before = Started();
    am->PlayEatCoinSound();
    am->PlayFlyCoinSound();
    am->PlaySelectSound(true);
    EXPECT_EQ(Started(), before);
}

TEST_F(AudioManagerTest, SoundOffLetsPlayingSoundsFinishAndFailureCanBeCut) {
    AudioManager* am = Start();
    am->PlaySuccessSound();
    am->PlayFailureSound();
    // The switch is saved at once and blocks new requests, but does not stop what is already
    // sounding.
    am->SetSoundState(false);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 0);
    EXPECT_TRUE(am->Success->IsPlaying());
    EXPECT_TRUE(am->Failure->IsPlaying());
    am->StopFailureSound();
    EXPECT_FALSE(am->Failure->IsPlaying());
    EXPECT_TRUE(am->Success->IsPlaying());
    am->StopFailureSound();  // not playing: nothing happens
    am->SetSoundState(true);
    EXPECT_EQ(PlayerPrefsManager::GetSoundState(), 1);
    EXPECT_TRUE(am->SoundState);
}

TEST_F(AudioManagerTest, AManagerWithoutSourcesSaysSoOnceAndStaysQuiet) {
    // Built by hand instead of from the template, so no source is ever assigned.
    world = std::make_unique<qv::World>();
    qv::LogCapture log;
    AudioManager* am = world->CreateObject("Bare")->AddComponent<AudioManager>();
    ASSERT_EQ(log.Count(qv::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("AudioManager: no audio source set for BgSource, Failure, Success, Button01"));
    EXPECT_TRUE(log.Contains("Chest, selectAudio; those sounds stay silent"));
    // From here on, calls that would use a missing source must neither start a voice nor warn
    // again.
    const auto before = Started();
    for (int t = 1; t <= 4; ++t)
        am->PlayButtonSound(t);
    am->PlayEatCoinSound();
    am->PlaySelectSound(true);
    am->PlayMenuMusic();
    Frames(5);
    am->StopBGM(0.5f, 0);
    am->ExitStopBGM();
    am->StopFailureSound();
    Frames(5);
    EXPECT_EQ(Started(), before);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
}

}  // namespace
