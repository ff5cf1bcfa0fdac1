/*
 * Stands in for a phone's platform services on the desktop: adverts are simulated on a clock,
 * analytics go to a file, and reminders, banners and rating requests are only logged. The clock
 * `now` moves only in Pump, and nothing here sleeps or uses a thread. Showing an advert queues the
 * messages it will cause, and Pump sends them once their time has come; closing an advert early
 * sends its end message at once. Settings can come from a JSON file, from the command line or from
 * a named advert mode, and an unusable value in the first two is logged and leaves the earlier one
 * in place.
 */
#include "game/platform/DesktopBridge.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"

namespace quorvex {

namespace {

using Json = nlohmann::json;

constexpr const char* kLog = "desktop bridge: ";

std::string Dump(const Json& j) {
    // Replace rather than throw on texts that are not valid UTF-8 (they come from outside).
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only logs. The setting keeps whatever it held before, which may come from an earlier source
// rather than from the built-in defaults.
void Reject(std::string_view origin, const std::string& key, const char* expected, const Json& value) {
    qv::Log::Warning(std::string(kLog) + "settings (" + std::string(origin) + "): \"" + key + "\" must be " +
                     expected + ", got " + Dump(value) + "; default kept");
}

// Strict about the type: the number 1 or the text "true" is rejected.
bool ReadBool(std::string_view origin, const std::string& key, const Json& value, bool& out) {
    if (!value.is_boolean()) {
        Reject(origin, key, "true or false", value);
        return false;
    }
    out = value.get<bool>();
    return true;
}

bool ReadSeconds(std::string_view origin, const std::string& key, const Json& value, double& out) {
    // The type test must come first, because get<double>() throws on a value that is not a number.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0) {
        Reject(origin, key, "a number of seconds >= 0", value);
        return false;
    }
    out = value.get<double>();
    return true;
}

// Handles each key on its own, so one bad or unknown key costs only itself and the rest still
// apply.
void ApplyObject(DesktopBridge::Settings& s, const Json& object, std::string_view origin) {
    for (const auto& [key, value] : object.items()) {
        if (key == "videoReady")
            ReadBool(origin, key, value, s.videoReady);
        else if (key == "interstitialReady")
            ReadBool(origin, key, value, s.interstitialReady);
        else if (key == "videoSeconds")
            ReadSeconds(origin, key, value, s.videoSeconds);
        else if (key == "adReloadSeconds")
            ReadSeconds(origin, key, value, s.adReloadSeconds);
        else if (key == "interstitialSeconds")
            ReadSeconds(origin, key, value, s.interstitialSeconds);
        else if (key == "loadingCoverSeconds")
            ReadSeconds(origin, key, value, s.loadingCoverSeconds);
        else if (key == "videoResult") {
            // Comparing the JSON value directly is fine for any type: a number or a boolean is
            // simply unequal and ends in Reject, where get<std::string>() would throw.
            if (value == "completed")
                s.videoCompletes = true;
            else if (value == "skipped")
                s.videoCompletes = false;
            else
                Reject(origin, key, "\"completed\" or \"skipped\"", value);
        } else if (key == "videoType") {
            if (value.is_string())
                s.videoType = value.get<std::string>();
            else
                Reject(origin, key, "a text", value);
        } else {
            qv::Log::Warning(std::string(kLog) + "settings (" + std::string(origin) + "): unknown key \"" +
                             key + "\" ignored");
        }
    }
}

// Seconds and milliseconds come from the same reading of the clock, so they can't disagree. For
// example, 1234567 ms after the epoch gives 1234 s and 567 ms, written as
// 1970-01-01T00:20:34.567Z.
std::string IsoTimeNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char buf[40];
    std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    // Continues at the end of the date, over its terminating zero; 19 + 5 characters and the new
    // terminator fit easily into 40.
    std::snprintf(buf + n, sizeof buf - n, ".%03dZ", int(millis));
    return buf;
}

// A stream drops trailing zeros, so 5.0 reads "5" and 2.5 reads "2.5", where std::to_string would
// give "5.000000".
std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

}  // namespace

// A missing file is normal and gives the defaults without a warning. An empty file does warn,
// because ApplyJson finds no object in it.
DesktopBridge::Settings DesktopBridge::LoadSettings(const std::filesystem::path& profileFolder) {
    Settings settings;
    std::filesystem::path file = profileFolder / SettingsFileName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return settings;
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        qv::Log::Warning(std::string(kLog) + "cannot read " + file.string() + "; default settings used");
        return settings;
    }
    ApplyJson(settings, text.str(), file.string());
    return settings;
}

bool DesktopBridge::ApplyJson(Settings& settings, std::string_view jsonText, std::string_view origin) {
    // With exceptions switched off, a syntax error comes back as a discarded value.
    Json j = Json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        qv::Log::Warning(std::string(kLog) + "settings (" + std::string(origin) +
                         ") are not a JSON object; default settings used");
        return false;
    }
    // If an exception is thrown halfway, the keys applied before it stay applied, and the result
    // is still true; false means only that the text was not a JSON object and `settings` was not
    // touched.
    try {
        ApplyObject(settings, j, origin);
    } catch (const std::exception& e) {
        qv::Log::Warning(std::string(kLog) + "settings (" + std::string(origin) + "): " + e.what());
    }
    return true;
}

// Pairs apply from left to right, so the last of several with the same key wins. Other arguments
// are passed over silently.
void DesktopBridge::ApplyCommandLine(Settings& settings, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--bridge")
            continue;
        if (i + 1 >= args.size()) {
            qv::Log::Warning(std::string(kLog) + "--bridge needs KEY=VALUE");
            break;
        }
        // Takes the next argument as the pair whatever it looks like, and moves past it so that it
        // isn't examined as an option.
        const std::string& pair = args[++i];
        std::size_t eq = pair.find('=');
        if (eq == std::string::npos || eq == 0) {
            qv::Log::Warning(std::string(kLog) + "--bridge \"" + pair + "\" is not KEY=VALUE; ignored");
            continue;
        }
        std::string text = pair.substr(eq + 1);
        // The value is read as JSON first, which gives it a type: videoSeconds=5 yields a number
        // and videoReady=true a boolean. In videoResult=skipped the word is not valid JSON, so it
        // is kept as text. A videoType made only of digits would become a number and be rejected
        // unless it carries JSON quotes.
        Json value = Json::parse(text, nullptr, false);
        if (value.is_discarded())
            value = text;  // a bare word such as skipped
        Json object = Json::object();
        object[pair.substr(0, eq)] = value;
        try {
            ApplyObject(settings, object, "--bridge");
        } catch (const std::exception& e) {
            qv::Log::Warning(std::string(kLog) + "--bridge \"" + pair + "\": " + e.what());
        }
    }
}

// Members are initialised in the order of their declaration, so `folder` must be declared before
// `analytics`, whose path is built from it. The body reads the member `settings`, since the
// parameter `s` has been moved from.
DesktopBridge::DesktopBridge(std::filesystem::path profileFolder, Settings s)
    : folder(std::move(profileFolder)), settings(std::move(s)), analytics(folder / AnalyticsFileName) {
    qv::Log::Plain(std::string(kLog) + "simulated adverts (video " +
                   (settings.videoReady ? (settings.videoCompletes ? "ready, completed" : "ready, skipped")
                                        : "never ready") +
                   "; interstitial " + (settings.interstitialReady ? "ready" : "never ready") +
                   "), analytics to " + AnalyticsFile().string());
    // Delay 0 doesn't send the message from within the constructor; it goes out with the first
    // Pump.
    if (settings.videoReady)
        Queue(0, "VideoAdsReadyCallBack");
}

DesktopBridge::~DesktopBridge() = default;

// Stores an absolute time on the bridge's clock. The list is left unsorted, as Pump puts the due
// messages in order.
void DesktopBridge::Queue(double delay, std::string message, std::string argument) {
    pending.push_back({now + delay, std::move(message), std::move(argument)});
}

// A negative, zero or non-finite step leaves the clock alone, but messages that are already due
// are still sent.
void DesktopBridge::Pump(double realDeltaSeconds) {
    if (std::isfinite(realDeltaSeconds) && realDeltaSeconds > 0)
        now += realDeltaSeconds;
    std::vector<Pending> due;
    // Due messages are moved out of `pending` before any is sent, because a receiver may call
    // Queue and make the vector reallocate during the loop. Both the partition and the sort are
    // stable, so messages due at the same moment go out in the order they were queued.
    auto split =
        std::stable_partition(pending.begin(), pending.end(), [&](const Pending& p) { return p.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(pending.end()));
    pending.erase(split, pending.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Pending& a, const Pending& b) { return a.due < b.due; });
    // Messages may show further adverts, which queue more; those wait for the next Pump.
    for (const Pending& p : due) {
        // Cleared before sending: a receiver that starts another advert sets `showing` itself, and
        // clearing afterwards would wipe that out.
        if (p.message == "VideoAdsClosedCallBack" || p.message == "VideoAdsSkipCallBack" ||
            p.message == "InterstitialAdCallBack")
            showing = AdvertKind::None;
        // This also drops the message when a receiver earlier in this loop has started a new
        // video, which moves `videoLoadedAt` on.
        if (p.message == "VideoAdsReadyCallBack" && !InternalIsVideoAdsReady())
            continue;  // switched off meanwhile
        SendToPlatform(p.message, p.argument);
    }
}

bool DesktopBridge::InternalIsVideoAdsReady() {
    return settings.videoReady && now >= videoLoadedAt;
}

bool DesktopBridge::ApplyAdsMode(Settings& s, const std::string& mode) {
    if (mode == "ready") {
        s.videoReady = s.interstitialReady = s.videoCompletes = true;
    } else if (mode == "none") {
        // `videoCompletes` and the durations stay as they were; they have no effect while nothing
        // is ready.
        s.videoReady = s.interstitialReady = false;
    } else if (mode == "fail") {
        s.videoReady = s.interstitialReady = true;
        s.videoCompletes = false;
        // With no duration, the end message is due at the next Pump, even one with a step of 0.
        s.videoSeconds = 0.0;
        s.interstitialSeconds = 0.0;
    } else {
        qv::Log::Warning(std::string(kLog) + "unknown advert mode '" + qv::Log::Printable(mode) +
                         "' (ready, none or fail); the settings stay");
        return false;
    }
    return true;
}

double DesktopBridge::AdvertSecondsLeft() const {
    // Clamped because `now` can already be past the end while Pump is still sending the messages
    // that were due before the advert's own.
    return showing == AdvertKind::None ? 0.0 : std::max(0.0, showingEndsAt - now);
}

void DesktopBridge::CloseAdvert() {
    if (showing == AdvertKind::None)
        return;
    // `message` is what to look for in the queue, `early` is what to send. They differ only for a
    // video, which counts as skipped when closed early even if it was going to be completed.
    const char* message = showing == AdvertKind::Video ? "VideoAdsClosedCallBack" : "InterstitialAdCallBack";
    const char* early = showing == AdvertKind::Video ? "VideoAdsSkipCallBack" : "InterstitialAdCallBack";
    // The message the advert would have sent at its end goes now, and as "not completed" for a video.
    for (auto it = pending.begin(); it != pending.end(); ++it) {
        if (it->message == message ||
            (showing == AdvertKind::Video && it->message == "VideoAdsSkipCallBack")) {
            // The argument is copied first because erasing destroys the entry and invalidates the
            // iterator; the return below ends the loop for the same reason.
            std::string argument = it->argument;
            pending.erase(it);
            qv::Log::Plain(std::string(kLog) + (showing == AdvertKind::Video
                                                    ? "rewarded video closed early: not completed"
                                                    : "interstitial closed"));
            // Cleared before sending, as in Pump, so that the receiver can show another advert.
            // The reload time is not brought forward: the next video is ready no sooner than if
            // this one had run to its end.
            showing = AdvertKind::None;
            SendToPlatform(early, argument);
            return;
        }
    }
    showing = AdvertKind::None;
}

void DesktopBridge::InternalShowVideoAds() {
    if (!InternalIsVideoAdsReady()) {
        qv::Log::Warning(std::string(kLog) + "no rewarded video is ready; nothing shown");
        return;
    }
    qv::Log::Plain(std::string(kLog) + "rewarded video playing for " + Seconds(settings.videoSeconds) +
                   " s (simulated; it will be " + (settings.videoCompletes ? "completed" : "skipped") + ")");
    // With now = 10, a video of 5 s and a reload of 3 s, the end message is due at 15 and the
    // ready message at 18. Until then InternalIsVideoAdsReady is false, so a second request is
    // refused.
    Queue(settings.videoSeconds, settings.videoCompletes ? "VideoAdsClosedCallBack" : "VideoAdsSkipCallBack",
          settings.videoType);
    showing = AdvertKind::Video;
    showingEndsAt = now + settings.videoSeconds;
    videoLoadedAt = now + settings.videoSeconds + settings.adReloadSeconds;
    Queue(settings.videoSeconds + settings.adReloadSeconds, "VideoAdsReadyCallBack");
}

bool DesktopBridge::InternalShowInterstitialAdsReady() {
    return settings.interstitialReady && now >= interstitialLoadedAt;
}

void DesktopBridge::InternalShowAdsInterstitial() {
    if (!InternalShowInterstitialAdsReady()) {
        qv::Log::Warning(std::string(kLog) + "no interstitial is ready; nothing shown");
        return;
    }
    qv::Log::Plain(std::string(kLog) + "interstitial showing for " + Seconds(settings.interstitialSeconds) +
                   " s (simulated)");
    Queue(settings.interstitialSeconds, "InterstitialAdCallBack", "interstitial");
    showing = AdvertKind::Interstitial;
    showingEndsAt = now + settings.interstitialSeconds;
    // Unlike for a video, no message announces the next interstitial; callers find out by asking
    // InternalShowInterstitialAdsReady.
    interstitialLoadedAt = now + settings.interstitialSeconds + settings.adReloadSeconds;
}

void DesktopBridge::InternalShowAdsBanner() {
    qv::Log::Plain(std::string(kLog) + "banner shown under the menu (simulated)");
}

void DesktopBridge::InternalRating() {
    qv::Log::Plain(std::string(kLog) + "rating page requested (there is no store page on the desktop)");
}

void DesktopBridge::FlurryLogEventMap(const std::string& title, const std::string& name,
                                      const std::string& value) {
    // The ordered type writes the keys in the order they are set here, where the plain one would
    // sort them by name.
    nlohmann::ordered_json line;
    line["title"] = title;
    line["name"] = name;
    line["value"] = value;
    line["time"] = IsoTimeNow();
    // Logged before the write, so the event can still be found in the log when the file can't be
    // written.
    qv::Log::Plain("analytics: " + title + " | " + name + " | " + value);
    // Indent -1 puts everything on one line, and line feeds inside the texts are escaped, which
    // keeps the rule of AnalyticsFile::Append that a line contains none. Invalid UTF-8 is replaced
    // instead of throwing.
    WriteLine(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Warns once per outage rather than once per event: `writeFailureLogged` stays set until a write
// succeeds, which logs the recovery and arms the warning again. Every event still tries the file.
bool DesktopBridge::WriteLine(const std::string& line) {
    std::string error;
    if (analytics.Append(line, error)) {
        if (writeFailureLogged) {
            qv::Log::Plain(std::string(kLog) + "analytics are written to " + AnalyticsFile().string() +
                           " again");
            writeFailureLogged = false;
        }
        return true;
    }
    if (!writeFailureLogged) {
        qv::Log::Warning(std::string(kLog) + "cannot write " + AnalyticsFile().string() + " (" + error +
                         "); analytics events are only logged until it works again");
        writeFailureLogged = true;
    }
    return false;
}

void DesktopBridge::SetNotificationAlarm(bool isNextDay, int info, int randomTime) {
    qv::Log::Plain(std::string(kLog) + "reminder scheduled (isNextDay=" + (isNextDay ? "true" : "false") +
                   ", info=" + std::to_string(info) + ", randomTime=" + std::to_string(randomTime) + ")");
}

void DesktopBridge::ClearNotification() {
    qv::Log::Plain(std::string(kLog) + "pending reminders cleared");
}

std::int64_t DesktopBridge::InternalGetTimeLeft() {
    double left = settings.loadingCoverSeconds - now;
    // Milliseconds, rounded up so that 0 is returned only once the time has really passed: with a
    // cover of 3 s and now = 1.2345, 1765.5 ms become 1766.
    return left > 0 ? std::int64_t(std::ceil(left * 1000.0)) : 0;
}

void DesktopBridge::InternalHideFakeLoading() {
    // Repeated calls do nothing, so the log shows the time of the first one.
    if (coverHidden)
        return;
    coverHidden = true;
    qv::Log::Plain(std::string(kLog) + "loading cover hidden after " + Seconds(now) + " s");
}

}  // namespace quorvex
