#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/AnalyticsFile.h"
#include "game/platform/NativeBridge.h"

namespace quorvex {

/// The native part on the desktop. Adverts are simulated: readiness and the outcome of a rewarded
/// video come from the settings, and a shown advert answers after a simulated duration, delivered
/// by `Pump` (which `Platform` calls every frame). Analytics events are appended to
/// "analytics.jsonl" in the profile folder, one JSON object a line:
///   {"title":"Stage","name":"play_1_10","value":"1_1","time":"2026-05-01T17:03:12.345Z"}
/// with "time" the wall-clock moment in UTC (ISO 8601, milliseconds), so that lines appended by
/// several runs stay comparable. Each line is written whole or not at all (AnalyticsFile). A folder or file
/// that cannot be written logs one warning and events are then only logged; it never stops the game.
/// Reminders, the rating page, the banner and the loading cover are plain log lines.
///
/// Simulated time is the sum of the frame times given to `Pump` (unscaled), so headless runs with a
/// fixed frame time repeat exactly.
class DesktopBridge : public NativeBridge {
  public:
    /// How the simulated native part behaves. Read from "bridge.json" in the profile folder, then
    /// from `--bridge KEY=VALUE` arguments; the keys are the field names:
    ///   {"videoReady":true, "videoResult":"completed", "videoType":"rewarded", "videoSeconds":1.0,
    ///    "adReloadSeconds":2.0, "interstitialReady":true, "interstitialSeconds":1.0,
    ///    "loadingCoverSeconds":0}
    struct Settings {
        /// A rewarded video can be loaded at all.
        bool videoReady = true;
        /// True: a shown video is watched to the end ("videoResult":"completed"); false: it is left
        /// early ("videoResult":"skipped").
        bool videoCompletes = true;
        /// The advert type the native part passes back with the end of a video.
        std::string videoType = "rewarded";
        /// Simulated length of a rewarded video, seconds (>= 0). The card on screen counts it down.
        double videoSeconds = 5.0;
        /// After an advert ends, seconds until the next one of its kind is loaded (>= 0).
        double adReloadSeconds = 2.0;
        /// An interstitial advert can be loaded at all.
        bool interstitialReady = true;
        /// Simulated time an interstitial stays up, seconds (>= 0).
        double interstitialSeconds = 1.0;
        /// How long the start-up loading cover wants to stay, seconds from the bridge's start (>= 0).
        double loadingCoverSeconds = 0.0;
    };

    /// Name of the settings file inside the profile folder.
    static constexpr const char* SettingsFileName = "bridge.json";
    /// Name of the analytics file inside the profile folder.
    static constexpr const char* AnalyticsFileName = "analytics.jsonl";

    /// Reads "bridge.json" from `profileFolder` over the defaults. A missing file gives the defaults
    /// silently; an unreadable or malformed file, an unknown key or a value of the wrong kind logs a
    /// warning and keeps the default of what it could not use.
    static Settings LoadSettings(const std::filesystem::path& profileFolder);
    /// Applies the JSON object `jsonText` over `settings` with the rules above. `origin` names the
    /// source in log lines. Returns false when the text is not a JSON object (settings untouched).
    static bool ApplyJson(Settings& settings, std::string_view jsonText, std::string_view origin);
    /// Applies every `--bridge KEY=VALUE` pair of `args` (other arguments are ignored). VALUE is read
    /// as JSON when it parses (true, 2.5) and as a text otherwise (skipped). Bad pairs log a warning.
    static void ApplyCommandLine(Settings& settings, const std::vector<std::string>& args);
    /// Applies the command line's `--ads MODE`: "ready" — videos and interstitials load and a video
    /// watched for its length completes; "none" — nothing ever loads; "fail" — adverts report
    /// ready, but a shown video ends at once as not completed (a provider that fails to play).
    /// Returns false (settings untouched) for another mode.
    static bool ApplyAdsMode(Settings& settings, const std::string& mode);

    /// The advert on screen now, for the visible stand-in card.
    enum class AdvertKind { None, Video, Interstitial };
    /// What is showing now.
    AdvertKind ShowingAdvert() const { return showing; }
    /// Seconds left of the showing advert (0 when none).
    double AdvertSecondsLeft() const;
    /// Closes the showing advert early: a video reports "not completed" (VideoAdsSkipCallBack), an
    /// interstitial its close. Nothing when none shows.
    void CloseAdvert();

    /// A bridge writing into `profileFolder` (created when missing, on the first event) and behaving
    /// as `settings` say. When a video is ready from the start, "VideoAdsReadyCallBack" is sent on
    /// the first Pump.
    DesktopBridge(std::filesystem::path profileFolder, Settings settings);
    ~DesktopBridge() override;

    /// The behaviour in force; changes take effect from the next call.
    Settings& GetSettings() { return settings; }
    /// The file analytics events are appended to.
    std::filesystem::path AnalyticsFile() const { return folder / AnalyticsFileName; }
    /// Simulated seconds since the bridge started (sum of the Pump times).
    double Now() const { return now; }

    bool InternalIsVideoAdsReady() override;
    void InternalShowVideoAds() override;
    bool InternalShowInterstitialAdsReady() override;
    void InternalShowAdsInterstitial() override;
    void InternalShowAdsBanner() override;
    void InternalRating() override;
    void FlurryLogEventMap(const std::string& title, const std::string& name,
                           const std::string& value) override;
    void SetNotificationAlarm(bool isNextDay, int info, int randomTime) override;
    void ClearNotification() override;
    std::int64_t InternalGetTimeLeft() override;
    void InternalHideFakeLoading() override;
    /// Advances simulated time by `realDeltaSeconds` (negative or non-finite counts as 0) and sends
    /// every message that has come due, in the order they were due.
    void Pump(double realDeltaSeconds) override;

  private:
    struct Pending {
        double due = 0;
        std::string message;
        std::string argument;
    };
    void Queue(double delay, std::string message, std::string argument = {});
    bool WriteLine(const std::string& line);

    std::filesystem::path folder;
    Settings settings;
    std::vector<Pending> pending;
    quorvex::AnalyticsFile analytics;
    double now = 0;
    double videoLoadedAt = 0;         // no video until then (one is showing or loading)
    double interstitialLoadedAt = 0;  // the same for interstitials
    bool writeFailureLogged = false;
    bool coverHidden = false;
    AdvertKind showing = AdvertKind::None;
    double showingEndsAt = 0;
};

}  // namespace quorvex
