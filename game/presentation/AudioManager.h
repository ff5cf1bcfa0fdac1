#pragma once
#include <memory>
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/presentation/SoundBank.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

/// The scene's one player of music and sound effects (AudioManager::Instance()). Plays the menu
/// and race tracks with cross-fades on the background source, and every effect on its own source,
/// honouring the player's two switches (sound, music) kept in the progress store.
///
/// The scene sets the sources (one qv::AudioSource each; the background one looping) and the
/// clip names below; clip names are looked up in qv::AudioClipLibrary, which SoundBank fills.
/// Effects play only while SoundState is on. The coin, flying-coin and shop-pick sounds are
/// one-shots that may overlap themselves; every other effect starts only when its source is not
/// already playing (a second request meanwhile is dropped). Turning sound off does not cut what
/// already plays. Fades advance in FixedUpdate by the physics step, so they pause with the game.
class AudioManager : public SceneSingleton<AudioManager> {
    QV_COMPONENT(AudioManager)
  public:
    /// Background track ids, as PlayBGMusic takes them.
    enum class BgType : int { Menu = 0, Game = 1 };
    /// What the background fade is doing.
    enum class FadeMode : int { None = 0, FadeIn = 1, FadeOut = 2 };

    /// Volume a fade-in ends at.
    float MaxBgVolume = 1.0f;
    /// The player's switches (read from the progress store at creation).
    bool SoundState = false;
    bool MusicState = false;

    /// Clip names of the menu and race tracks.
    std::string bgm_main = SoundBank::kMenuMusic;
    std::string bgm_game = SoundBank::kGameMusic;
    /// The background (music) source.
    qv::Ref<qv::AudioSource> BgSource;
    /// The track last asked for (a BgType value); -1 after a stop.
    int PreBgID = -1;

    /// Effect sources, each with its clip set in the scene.
    qv::Ref<qv::AudioSource> Failure, Success, Button01, Button02, Button03, Button04;
    std::string EatCoinClip = SoundBank::kEatCoin;
    qv::Ref<qv::AudioSource> EatCoinSource;
    std::string FlyCoinClip = SoundBank::kFlyCoin;
    qv::Ref<qv::AudioSource> FlyCoinSource;
    qv::Ref<qv::AudioSource> Ready, Go, Unlock, EatKey, Popup, Chest;

    /// Background fade state (seconds).
    FadeMode m_fadeMode = FadeMode::None;
    float m_fadeOutTime = 0, m_fadeOutTimer = 0, m_fadeInTime = 0, m_fadeInTimer = 0;
    /// The track to start once a fade-out ends.
    std::shared_ptr<qv::AudioClip> m_NextSoundClip;
    /// Fade-out target and start volumes.
    float MinVolume = 0, CurVolume = 0;

    /// Clip names of the shop's pick ticks, and their source.
    std::string select1 = SoundBank::kSelect1;
    std::string select2 = SoundBank::kSelect2;
    qv::Ref<qv::AudioSource> selectAudio;

    /// Designer fields: the clip names and every source.
    static void DescribeFields(qv::FieldTableBuilder<AudioManager>& b);

    /// Registers the instance, then reads the switches: on a Worst-quality device both are first
    /// stored as off (at every start). Logs one warning naming any source the scene left unset.
    void Awake() override;
    /// Advances a running fade by the physics step.
    void FixedUpdate() override;

    /// Sets the sound switch and stores it (1 or 0). Sounds already playing go on.
    void SetSoundState(bool isOn);
    /// Off: fades the track down over 0.5 s and stops it (StopBGM(0.5, 0)), then clears and
    /// stores the switch at once. On: sets and stores the switch and starts the menu track.
    void SetMusicState(bool isOn);
    /// Starts the menu track (full volume, 0.5 s fades); when the main menu opens.
    void PlayMenuMusic();
    /// Starts the race track (half volume, 0.5 s fades); at a race's countdown and the tutorial.
    void PlayGameMusic();
    /// Switches to track `BGid` (a BgType value) ending at volume `maxvo`: a playing track fades
    /// out over `fadeouttime` s first, then the new one fades in over `fadeintime` s. Nothing when
    /// music is off or the same track was asked for last (and not stopped since).
    void PlayBGMusic(int BGid, float maxvo, float fadeouttime, float fadeintime);
    /// Fades the track to `targetvolume` over `_fadeTime` s (a running cross-fade is abandoned);
    /// at or below 0.1 the track then stops, above it keeps playing there. The next PlayBGMusic
    /// may start any track again.
    void StopBGM(float _fadeTime, float targetvolume);
    /// Silences and stops the track at once (quitting).
    void ExitStopBGM();
    /// Plays the button click of `btntype`: 1 go on, 2 back or close, 3 refused, 4 shop tab; any
    /// other type plays nothing.
    void PlayButtonSound(int btntype);
    /// One-shot of the coin clip at volume 1 (a track coin is eaten).
    void PlayEatCoinSound();
    /// One-shot of the flying-coin clip (a flying coin lands).
    void PlayFlyCoinSound();
    /// One-shot of the shop's pick tick; `isLast` picks the final tick.
    void PlaySelectSound(bool isLast);
    /// A chest opens.
    void PlayChestSound();
    /// The race is lost.
    void PlayFailureSound();
    /// The race is won.
    void PlaySuccessSound();
    /// Countdown "ready".
    void PlayReadySound();
    /// Countdown "GO".
    void PlayGoSound();
    /// A key is picked up.
    void PlayEatKey();
    /// A level unlocks.
    void PlayUnlock();
    /// A dialog pops up (daily bonus, exit, rating).
    void PlayPopUp();
    /// Stops the failure sound if it plays.
    void StopFailureSound();

  private:
    void PlaySource(const qv::Ref<qv::AudioSource>& source);
    void PlayOneShot(const qv::Ref<qv::AudioSource>& source, const std::string& clipName);
    void SetBgVolume(float volume);
    float BgVolume() const;
    qv::Routine StopFadeRoutine(float fadeTime);

    qv::RoutineId stopRoutine = 0;
};

}  // namespace quorvex
