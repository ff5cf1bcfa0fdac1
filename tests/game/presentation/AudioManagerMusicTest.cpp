// The two background tracks: fades in and out, cross-fades between them, the stops of a race's
// end and of the opponent search, and the music switch.
#include <gtest/gtest.h>

#include "AudioManagerTestFixture.h"
#include "engine/core/Time.h"

namespace {
using audio_manager_test::AudioManagerFixture;
using quorvex::AudioManager;
using quorvex::PlayerPrefsManager;
using Fade = quorvex::AudioManager::FadeMode;

// Drives the background music one 0.02 s frame at a time and reads the result off the manager's
// own BgSource: volume, clip name, playing state, and the fade mode beside them. SetUp starts a
// fresh scene for each test, so nothing is playing and no track is remembered at the start.
// Requests take effect in two stages: the call records the track and the fade, and the following
// frames move the volume and, after a fade out, change the clip. Both pointers belong to the
// fixture's world and end with it in TearDown.
class AudioManagerMusicTest : public AudioManagerFixture {
  protected:
    void SetUp() override {
        AudioManagerFixture::SetUp();
        am = Start();
        music = am->BgSource.Get();
    }
    float Volume() const { return music->Volume(); }

    AudioManager* am = nullptr;
    qv::AudioSource* music = nullptr;
};

TEST_F(AudioManagerMusicTest, MenuTrackFadesInToFullAndTheRaceTrackCrossFadesToHalf) {
    am->PlayMenuMusic();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->ClipName(), "bgm_main");
    EXPECT_EQ(Volume(), 0.0f);
    EXPECT_EQ(am->m_fadeMode, Fade::FadeIn);
    EXPECT_EQ(am->PreBgID, 0);
    // Ten frames are 0.2 s of a 0.5 s fade to 1.0, so the volume is 0.2 / 0.5 = 0.4.
    Frames(10);
    EXPECT_NEAR(Volume(), 0.4f, 1e-3);
    Frames(16);  // 0.5 s of steps, and one for the rounding of their sum
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    EXPECT_EQ(am->m_fadeMode, Fade::None);

    // Race: the menu track fades out over 0.5 s, then the race track fades in to half volume.
    am->PlayGameMusic();
    EXPECT_EQ(am->m_fadeMode, Fade::FadeOut);
    Frames(10);
    EXPECT_NEAR(Volume(), 0.6f, 1e-3);
    EXPECT_EQ(music->ClipName(), "bgm_main");
    // 26 frames in total make 0.52 s: the fade out needs 25, which leaves about one step for the
    // new track. A step of the fade to 0.5 adds 0.02, hence the limit of 0.05 below.
    Frames(16);
    EXPECT_EQ(music->ClipName(), "bgm_game");
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_LE(Volume(), 0.05f) << "the race track starts from silence";
    EXPECT_EQ(am->m_fadeMode, Fade::FadeIn);
    Frames(26);
    EXPECT_FLOAT_EQ(Volume(), 0.5f);
    EXPECT_EQ(am->m_fadeMode, Fade::None);
    Seconds(20);
    EXPECT_TRUE(music->IsPlaying()) << "the track loops";
}

TEST_F(AudioManagerMusicTest, TheSameTrackAgainDoesNothingUntilAStop) {
    am->PlayMenuMusic();
    Frames(30);
    const auto before = Started();
    am->PlayMenuMusic();
    // The id alone decides whether the track is the same one: the lower volume of 0.3 is ignored
    // too, and MaxBgVolume stays at 1.
    am->PlayBGMusic(0, 0.3f, 0, 0);
    Frames(5);
    EXPECT_EQ(Started(), before);
    EXPECT_FLOAT_EQ(am->MaxBgVolume, 1.0f);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);

    // Unknown ids are remembered but start nothing.
    am->PlayBGMusic(7, 1, 0.5f, 0.5f);
    EXPECT_EQ(am->PreBgID, 7);
    Frames(30);
    EXPECT_EQ(music->ClipName(), "bgm_main");

    // A stop resets the remembered id to -1, so the next menu request counts as new. The target of
    // 0.2 keeps the source playing, which is why that request has something to fade out first.
    am->StopBGM(0.5f, 0.2f);
    EXPECT_EQ(am->PreBgID, -1);
    Frames(30);
    am->PlayMenuMusic();
    EXPECT_EQ(am->m_fadeMode, Fade::FadeOut) << "the low track fades out, then in again";
    Frames(60);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
    EXPECT_EQ(music->ClipName(), "bgm_main");
}

TEST_F(AudioManagerMusicTest, RaceEndLowersTheTrackAndTheSearchStopsIt) {
    struct Case {
        const char* what;
        float fade, target;
        // Midway between full volume and the target: from 1.0 to 0.2 it is 0.6, from 1.0 to 0.1 it
        // is 0.55.
        float halfway;  // volume at half the fade
        bool playing;   // after the fade
        float after;    // volume after the fade
    };
    // A stop ends playback at a target of 0.1 but not at 0.2, so a low target can still silence
    // the track while the source's volume stays above zero.
    const Case cases[] = {
        {"race end", 0.5f, 0.2f, 0.6f, true, 0.2f},
        {"opponent search", 1.0f, 0.0f, 0.5f, false, 0.0f},
        {"to 0.1 still stops", 0.5f, 0.1f, 0.55f, false, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings each case back to silence. The race end case leaves the track sounding at 0.2,
        // and a menu request would then fade out before fading in, which takes longer than the 30
        // frames given below.
        am->StopBGM(0.1f, 0);
        Frames(10);
        am->PlayMenuMusic();
        Frames(30);
        ASSERT_FLOAT_EQ(Volume(), 1.0f);

        am->StopBGM(c.fade, c.target);
        // 0.25 s rounds to 13 frames, or 0.26 s, so the race end case reads about 0.584 instead of
        // 0.6; the tolerance covers this.
        Seconds(c.fade / 2);
        EXPECT_NEAR(Volume(), c.halfway, 0.05f);
        EXPECT_TRUE(music->IsPlaying());
        Seconds(c.fade / 2 + 0.1);
        EXPECT_EQ(music->IsPlaying(), c.playing);
        EXPECT_NEAR(Volume(), c.after, 0.05f);
    }
}

TEST_F(AudioManagerMusicTest, StopAbandonsACrossFadeAndQuittingCutsAtOnce) {
    am->PlayMenuMusic();
    Frames(30);
    am->PlayGameMusic();
    Frames(10);
    // The stop arrives 0.2 s into the fade out, before the clip has changed. It has to drop the
    // waiting race track as well, or that track would start once the volume reached zero.
    am->StopBGM(1.0f, 0.0f);
    EXPECT_EQ(am->m_fadeMode, Fade::None);
    Seconds(1.2);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(music->ClipName(), "bgm_main") << "the race track was never started";

    am->PlayMenuMusic();
    Frames(30);
    // No frame runs between this call and the checks, so the cut can't depend on a fade step.
    am->ExitStopBGM();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(AudioManagerMusicTest, MusicSwitchFadesOutStoresAtOnceAndTurnsBackOnWithTheMenuTrack) {
    am->PlayMenuMusic();
    Frames(30);
    am->SetMusicState(false);
    EXPECT_FALSE(am->MusicState);
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 0) << "stored at once, not after the fade";
    Seconds(0.25);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_NEAR(Volume(), 0.5f, 0.05f);
    Seconds(0.35);
    EXPECT_FALSE(music->IsPlaying());

    // With music off no track starts, and a stop starts no fade.
    am->PlayMenuMusic();
    am->PlayGameMusic();
    am->StopBGM(0.5f, 0);
    Frames(40);
    EXPECT_FALSE(music->IsPlaying());

    am->SetMusicState(true);
    EXPECT_EQ(PlayerPrefsManager::GetMusicState(), 1);
    // Checked before any frame: switching the music on starts the menu track within the call, and
    // the frames below only raise its volume.
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->ClipName(), "bgm_main");
    Frames(26);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
}

TEST_F(AudioManagerMusicTest, ZeroLengthFadesSwitchAtOnceInsteadOfStayingSilent) {
    am->PlayBGMusic(0, 0.8f, 0, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(Volume(), 0.8f);
    EXPECT_EQ(am->m_fadeMode, Fade::None);

    // One frame has to complete the fade out, the clip change and the fade in.
    am->PlayBGMusic(1, 0.7f, 0, 0);
    Frames(1);
    EXPECT_EQ(music->ClipName(), "bgm_game");
    EXPECT_FLOAT_EQ(Volume(), 0.7f);
    EXPECT_EQ(am->m_fadeMode, Fade::None);
}

TEST_F(AudioManagerMusicTest, ATrackAskedForDuringAStopFadeIsNotCutWhenTheFadeEnds) {
    am->PlayMenuMusic();
    Frames(30);
    am->StopBGM(1.0f, 0.0f);  // opponent search
    Seconds(0.2);
    am->PlayGameMusic();  // the countdown starts early
    // Runs well past the moment, 1 s after the stop, at which the first fade would have ended and
    // stopped the source.
    Seconds(2);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_EQ(music->ClipName(), "bgm_game");
    EXPECT_FLOAT_EQ(Volume(), 0.5f);
}

TEST_F(AudioManagerMusicTest, FadesFollowGameTimeAndHoldWhileTheGameIsPaused) {
    am->PlayMenuMusic();
    Frames(10);
    // Frames still run at time scale 0, but without physics steps. The 50 frames would otherwise
    // be 1 s, enough to finish the fade.
    qv::Time::SetTimeScale(0);
    Frames(50);
    EXPECT_NEAR(Volume(), 0.4f, 1e-3) << "no physics steps, no fade";
    qv::Time::SetTimeScale(1);
    // With the 10 frames before the pause this makes 26, the same count an uninterrupted fade
    // needs.
    Frames(16);
    EXPECT_FLOAT_EQ(Volume(), 1.0f);
}

}  // namespace
