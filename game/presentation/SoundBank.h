#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvex {

/// Every sound of the game, made in code at start-up (qv::SynthBuffer: oscillators, envelopes,
/// filtered noise, echo), so no sound file is ever committed or shipped. The same build gives the
/// same bytes on every run. Clips are 16-bit PCM at 44100 Hz: effects mono, the two music tracks
/// stereo and seamless when looped. Peaks sit between -3 and -9 dBFS (never clipping); highs
/// are kept soft by band-limited oscillators and low-pass filters.
///
/// The clip names are the names AudioManager's fields and the scene's audio sources use.
class SoundBank {
  public:
    SoundBank() = delete;

    static constexpr const char* kMenuMusic = "bgm_main";  ///< calm loop for the menus
    static constexpr const char* kGameMusic = "bgm_game";  ///< energetic loop for races
    static constexpr const char* kButton01 = "Button01";   ///< button: go on / confirm
    static constexpr const char* kButton02 = "Button02";   ///< button: back / close
    static constexpr const char* kButton03 = "Button03";   ///< button: refused press
    static constexpr const char* kButton04 = "Button04";   ///< button: shop tab switch
    static constexpr const char* kEatCoin = "EatCoin";     ///< a track coin is picked up
    static constexpr const char* kFlyCoin = "FlyCoin";     ///< a flying coin lands on the counter
    static constexpr const char* kSelect1 = "select1";     ///< shop pick tick
    static constexpr const char* kSelect2 = "select2";     ///< shop pick: the final tick
    static constexpr const char* kChest = "Chest";         ///< a chest creaks open
    static constexpr const char* kFailure = "Failure";     ///< race lost
    static constexpr const char* kSuccess = "Success";     ///< race won
    static constexpr const char* kReady = "Ready";         ///< countdown "ready"
    static constexpr const char* kGo = "Go";               ///< countdown "GO"
    static constexpr const char* kUnlock = "Unlock";       ///< a level unlocks
    static constexpr const char* kEatKey = "EatKey";       ///< a key is picked up
    static constexpr const char* kPopup = "Popup";         ///< a dialog pops up

    /// Sample rate of every clip, in Hz.
    static constexpr int kSampleRate = 44100;

    /// The names of every clip, music first, in the order GenerateAll makes them.
    static const std::vector<std::string>& ClipNames();
    /// True for the two music tracks (stereo, looping).
    static bool IsMusic(std::string_view name);

    /// Synthesises one clip as a WAV file; empty for an unknown name.
    static std::vector<std::uint8_t> Generate(std::string_view name);
    /// Synthesises every clip: name → WAV file bytes.
    static std::map<std::string, std::vector<std::uint8_t>> GenerateAll();
    /// Synthesises every clip and adds it to qv::AudioClipLibrary under its name (replacing older
    /// ones). Returns the number of clips added. Call once at start-up, before the game scene.
    static int LoadIntoLibrary();
    /// Start-up in steps (e.g. one call a frame under the loading bar): synthesises up to
    /// `maxClips` of the clips that qv::AudioClipLibrary does not hold yet and adds them. Returns
    /// how many are still missing afterwards (0: done). The menu track, the costliest, takes
    /// about 0.1 s in an optimised build; every effect a few milliseconds. With `keepSamples`
    /// false (a run with no audio device) each clip keeps its name and length but frees its
    /// samples (qv::AudioClip::ReleaseWavBytes): nothing will ever play them.
    static int LoadMissingIntoLibrary(int maxClips, bool keepSamples = true);
    /// Developer path (--write-sounds DIR): writes every clip as DIR/<name>.wav, creating DIR.
    /// Returns false, with one warning naming the file, when something cannot be written.
    static bool WriteWavFiles(const std::filesystem::path& dir);
};

}  // namespace quorvex
