/*
 * Fades background music on a single source and plays short effects on sources of their own, each
 * group gated by its saved on/off switch. PlayBGMusic only prepares a cross-fade or fade-in, which
 * FixedUpdate then advances step by step. StopBGM lowers the volume in a coroutine instead. Both
 * ways write the same source volume and share CurVolume and MinVolume, so each cancels the other
 * before it starts. PreBgID holds the track last asked for, which makes repeated requests
 * harmless, and a stop clears it.
 */
#include "game/presentation/AudioManager.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/presentation/QualityManager.h"

namespace quorvex {

namespace {
// Fades shorter than this are no fades: the volume jumps (a division by such a length would
// only produce noise).
constexpr float kInstantFade = 0.001f;
}  // namespace

void AudioManager::DescribeFields(qv::FieldTableBuilder<AudioManager>& b) {
    b.Name("AudioManager")
        .Field("bgm_main", &AudioManager::bgm_main)
        .Field("bgm_game", &AudioManager::bgm_game)
        .Field("BgSource", &AudioManager::BgSource)
        .Field("Failure", &AudioManager::Failure)
        .Field("Success", &AudioManager::Success)
        .Field("Button01", &AudioManager::Button01)
        .Field("Button02", &AudioManager::Button02)
        .Field("Button03", &AudioManager::Button03)
        .Field("Button04", &AudioManager::Button04)
        .Field("EatCoinClip", &AudioManager::EatCoinClip)
        .Field("EatCoinSource", &AudioManager::EatCoinSource)
        .Field("FlyCoinClip", &AudioManager::FlyCoinClip)
        .Field("FlyCoinSource", &AudioManager::FlyCoinSource)
        .Field("Ready", &AudioManager::Ready)
        .Field("Go", &AudioManager::Go)
        .Field("Unlock", &AudioManager::Unlock)
        .Field("EatKey", &AudioManager::EatKey)
        .Field("Popup", &AudioManager::Popup)
        .Field("Chest", &AudioManager::Chest)
        .Field("select1", &AudioManager::select1)
        .Field("select2", &AudioManager::select2)
        .Field("selectAudio", &AudioManager::selectAudio);
}

void AudioManager::Awake() {
    ComponentSingleton::Awake();
    // Weak devices start silent every time: the mixer's cost is better spent on the frame rate.
    if (QualityManager::CurrentQuality() == Quality::Worst) {
        // Written before the two reads below, so both switches come out off in this run too, and a
        // choice the player saved earlier is overwritten.
        PlayerPrefsManager::SetMusicState(0);
        PlayerPrefsManager::SetSoundState(0);
    }
    // Only the stored value 1 counts as on; any other number means off.
    SoundState = PlayerPrefsManager::GetSoundState() == 1;
    MusicState = PlayerPrefsManager::GetMusicState() == 1;

    const std::pair<const char*, const qv::Ref<qv::AudioSource>*> sources[] = {
        {"BgSource", &BgSource},
        {"Failure", &Failure},
        {"Success", &Success},
        {"Button01", &Button01},
        {"Button02", &Button02},
        {"Button03", &Button03},
        {"Button04", &Button04},
        {"EatCoinSource", &EatCoinSource},
        {"FlyCoinSource", &FlyCoinSource},
        {"Ready", &Ready},
        {"Go", &Go},
        {"Unlock", &Unlock},
        {"EatKey", &EatKey},
        {"Popup", &Popup},
        {"Chest", &Chest},
        {"selectAudio", &selectAudio},
    };
    std::string missing;
    // Gathers all the gaps into one warning. If Ready and Go are unset, the text lists "Ready,
    // Go". A missing source is not fatal, because the play methods test their reference first.
    for (const auto& [name, ref] : sources) {
        if (*ref)
            continue;
        missing += missing.empty() ? "" : ", ";
        missing += name;
    }
    if (!missing.empty())
        qv::Log::Warning("AudioManager: no audio source set for " + missing + "; those sounds stay silent");
}

void AudioManager::SetBgVolume(float volume) {
    if (BgSource)
        BgSource->SetVolume(volume);
}

float AudioManager::BgVolume() const {
    return BgSource ? BgSource->Volume() : 0.0f;
}

// Advances the music fade by one step. A cross-fade goes from FadeOut through the clip change to
// FadeIn and then None; a start from silence enters at FadeIn. In None nothing is written, which
// leaves the volume to the stop coroutine.
void AudioManager::FixedUpdate() {
    const float t = qv::Time::DeltaTime();
    if (m_fadeMode == FadeMode::FadeIn) {
        if (std::abs(m_fadeInTime) < kInstantFade) {
            m_fadeInTimer = 0;
            m_fadeMode = FadeMode::None;
            SetBgVolume(MaxBgVolume);
            return;
        }
        m_fadeInTimer += t;
        // The volume grows in proportion to the time passed: 0.25 s into a 0.5 s fade towards 0.5
        // gives 0.25.
        SetBgVolume(m_fadeInTimer / m_fadeInTime * MaxBgVolume);
        // The last step usually overshoots, for example 0.52 s of 0.5 s gives 1.04 times the
        // target, so the volume is set to exactly MaxBgVolume within the same call.
        if (m_fadeInTimer >= m_fadeInTime) {
            m_fadeInTimer = 0;
            m_fadeMode = FadeMode::None;
            SetBgVolume(MaxBgVolume);
        }
    } else if (m_fadeMode == FadeMode::FadeOut) {
        bool done = std::abs(m_fadeOutTime) < kInstantFade;
        if (!done) {
            m_fadeOutTimer += t;
            // Runs from the volume at the time of the request down to MinVolume: from 1.0 to 0,
            // after 0.1 s of 0.5 s, it gives 0.8. MaxBgVolume cannot serve as the start, because
            // it already holds the level of the next track.
            SetBgVolume(CurVolume - m_fadeOutTimer / m_fadeOutTime * (CurVolume - MinVolume));
            done = m_fadeOutTimer >= m_fadeOutTime;
        }
        if (!done)
            return;
        // The clip is changed only once the fade-out is complete, so the old track is heard until
        // then.
        if (BgSource)
            BgSource->SetClip(m_NextSoundClip);
        if (m_fadeInTime > 0) {
            m_fadeOutTimer = 0;
            // Silenced before Play below, so the new track does not start with a burst at the old
            // level.
            SetBgVolume(0);
            m_fadeMode = FadeMode::FadeIn;
        } else {
            // No fade-in asked for: the new track starts at its full volume, not at the bottom of
            // the fade-out (which would leave it playing unheard).
            m_fadeMode = FadeMode::None;
            SetBgVolume(MaxBgVolume);
        }
        if (BgSource)
            BgSource->Play();
    }
}

void AudioManager::SetSoundState(bool isOn) {
    // Only gates sounds started from now on; one that is already playing runs to its end.
    SoundState = isOn;
    PlayerPrefsManager::SetSoundState(isOn ? 1 : 0);
}

void AudioManager::SetMusicState(bool isOn) {
    if (!isOn) {
        // Must run before MusicState is cleared, because StopBGM starts its fade only while that
        // flag is set.
        StopBGM(0.5f, 0.0f);
        MusicState = false;
        PlayerPrefsManager::SetMusicState(0);
    } else {
        // Set before the request below, since PlayBGMusic returns at once while music is off.
        // Turning music on asks for the menu track, whichever one played before.
        MusicState = true;
        PlayerPrefsManager::SetMusicState(1);
        PlayBGMusic(int(BgType::Menu), 1.0f, 0.5f, 0.5f);
    }
}

void AudioManager::PlayMenuMusic() {
    PlayBGMusic(int(BgType::Menu), 1.0f, 0.5f, 0.5f);
}

void AudioManager::PlayGameMusic() {
    PlayBGMusic(int(BgType::Game), 0.5f, 0.5f, 0.5f);
}

void AudioManager::PlayBGMusic(int BGid, float maxvo, float fadeouttime, float fadeintime) {
    // Asking again for the current track changes nothing, so a screen can request its music each
    // time it opens without restarting it.
    if (!MusicState || BGid == PreBgID)
        return;
    PreBgID = BGid;
    MaxBgVolume = maxvo;
    const std::string* name = BGid == int(BgType::Game)   ? &bgm_game
                              : BGid == int(BgType::Menu) ? &bgm_main
                                                          : nullptr;
    std::shared_ptr<qv::AudioClip> clip = name ? qv::AudioClipLibrary::Find(*name) : nullptr;
    if (!clip || !BgSource)
        return;
    // A stop fade still running would end by stopping the source, cutting the track asked for
    // now; the new request wins, as a new stop abandons a cross-fade.
    StopRoutine(stopRoutine);
    stopRoutine = 0;
    // A playing source has to fade out first, and FixedUpdate changes the clip later. A silent one
    // takes the new clip at once and only fades in.
    if (BgSource->IsPlaying()) {
        m_fadeInTime = fadeintime;
        m_fadeOutTime = fadeouttime;
        m_fadeInTimer = 0;
        m_fadeOutTimer = 0;
        m_NextSoundClip = clip;
        MinVolume = 0;
        // Taken from the real volume, so a request in the middle of another fade carries on from
        // the level heard, say 0.3, without a jump.
        CurVolume = BgVolume();
        m_fadeMode = FadeMode::FadeOut;
    } else {
        m_fadeInTimer = 0;
        m_fadeInTime = fadeintime;
        BgSource->SetClip(clip);
        SetBgVolume(0);
        BgSource->Play();
        // With a fade-in time of 0, the next FixedUpdate treats the fade as instant and jumps to
        // MaxBgVolume.
        m_fadeMode = FadeMode::FadeIn;
    }
}

void AudioManager::StopBGM(float _fadeTime, float targetvolume) {
    MinVolume = targetvolume;
    // Abandons a cross-fade in progress. Its waiting clip is not swapped in, and the track now
    // playing is the one that fades.
    m_fadeMode = FadeMode::None;
    CurVolume = BgVolume();
    if (MusicState) {
        // One stop fade at a time: two would fight over the volume with the same start and target.
        StopRoutine(stopRoutine);
        stopRoutine = StartRoutine(StopFadeRoutine(_fadeTime));
    }
    // Forgets the track, so the same one can be started again after a stop; otherwise PlayBGMusic
    // would ignore the request as a repeat.
    PreBgID = -1;
}

// Lowers the volume once per frame from CurVolume towards MinVolume. Both are read from the
// members on each pass, which is why PlayBGMusic stops this routine before it changes them.
qv::Routine AudioManager::StopFadeRoutine(float fadeTime) {
    if (!BgSource || !BgSource->IsPlaying())
        co_return;
    float left = fadeTime;
    // A fade time of 0 or less skips the loop, so the division by fadeTime is never reached with
    // zero. From 1.0 to 0 over 0.5 s, with 0.3 s left, the volume is 0.6.
    while (left > 0) {
        SetBgVolume(CurVolume - (1 - left / fadeTime) * (CurVolume - MinVolume));
        left -= qv::Time::DeltaTime();
        co_await qv::NextFrame{};
        // The source may have gone away while the routine waited for the next frame, so it is
        // tested again before the next use.
        if (!BgSource)
            co_return;
    }
    // A stop with a target above 0.1 only turns the music down and leaves it playing.
    if (MinVolume <= 0.1f)
        BgSource->Stop();
}

void AudioManager::ExitStopBGM() {
    if (!BgSource)
        return;
    // Cuts the music at once, with no fade and whatever the music switch says.
    BgSource->SetVolume(0);
    BgSource->Stop();
}

void AudioManager::PlaySource(const qv::Ref<qv::AudioSource>& source) {
    // A source still sounding is left alone, so quick repeated presses do not restart the sound
    // from its beginning.
    if (!SoundState || !source || source->IsPlaying())
        return;
    source->Play();
}

void AudioManager::PlayOneShot(const qv::Ref<qv::AudioSource>& source, const std::string& clipName) {
    // Unlike PlaySource there is no IsPlaying test, so coins picked up in quick succession each
    // trigger their own sound.
    if (!SoundState || !source)
        return;
    source->PlayOneShot(clipName, 1.0f);
}

void AudioManager::PlayButtonSound(int btntype) {
    switch (btntype) {
        case 1:
            PlaySource(Button01);
            break;
        case 2:
            PlaySource(Button02);
            break;
        case 3:
            PlaySource(Button03);
            break;
        case 4:
            PlaySource(Button04);
            break;
        default:
            break;
    }
}

void AudioManager::PlayEatCoinSound() {
    PlayOneShot(EatCoinSource, EatCoinClip);
}

void AudioManager::PlayFlyCoinSound() {
    PlayOneShot(FlyCoinSource, FlyCoinClip);
}

void AudioManager::PlaySelectSound(bool isLast) {
    // Both selection sounds share one source and differ only in the clip name passed along.
    PlayOneShot(selectAudio, isLast ? select2 : select1);
}

void AudioManager::PlayChestSound() {
    PlaySource(Chest);
}

void AudioManager::PlayFailureSound() {
    PlaySource(Failure);
}

void AudioManager::PlaySuccessSound() {
    PlaySource(Success);
}

void AudioManager::PlayReadySound() {
    PlaySource(Ready);
}

void AudioManager::PlayGoSound() {
    PlaySource(Go);
}

void AudioManager::PlayEatKey() {
    PlaySource(EatKey);
}

void AudioManager::PlayUnlock() {
    PlaySource(Unlock);
}

void AudioManager::PlayPopUp() {
    PlaySource(Popup);
}

void AudioManager::StopFailureSound() {
    // Does not look at SoundState, so a failure sound begun before the switch was turned off can
    // still be stopped.
    if (Failure && Failure->IsPlaying())
        Failure->Stop();
}

}  // namespace quorvex
