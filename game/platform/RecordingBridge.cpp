/*
 * Keeps one ordered log of bridge calls, with arguments flattened to text, and answers queries
 * from public fields that a test sets. The log is the only record: CallsTo, Events and Actions
 * filter it by method name when asked, so the strings written by the recording methods must match
 * those used in the filters.
 */
#include "game/platform/RecordingBridge.h"

namespace quorvex {

namespace {
// Lists the names logged by the three methods that return an answer. A new query must be added
// here too, or Actions would report it as something the game did.
bool IsQuery(const std::string& method) {
    return method == "internalIsVideoAdsReady" || method == "internalShowInterstitialAdsReady" ||
           method == "internalGetTimeLeft";
}
}  // namespace

bool RecordingBridge::InternalIsVideoAdsReady() {
    calls.push_back({"internalIsVideoAdsReady", {}});
    return videoReady;
}

void RecordingBridge::InternalShowVideoAds() {
    calls.push_back({"internalShowVideoAds", {}});
}

bool RecordingBridge::InternalShowInterstitialAdsReady() {
    calls.push_back({"internalShowInterstitialAdsReady", {}});
    return interstitialReady;
}

void RecordingBridge::InternalShowAdsInterstitial() {
    calls.push_back({"internalShowAdsInterstitial", {}});
}

void RecordingBridge::InternalShowAdsBanner() {
    calls.push_back({"internalShowAdsBanner", {}});
}

void RecordingBridge::InternalRating() {
    calls.push_back({"internalRating", {}});
}

void RecordingBridge::FlurryLogEventMap(const std::string& title, const std::string& name,
                                        const std::string& value) {
    calls.push_back({"flurryLogEventMap", {title, name, value}});
}

void RecordingBridge::SetNotificationAlarm(bool isNextDay, int info, int randomTime) {
    // For example, (true, 0, 7) is stored as "true", "0", "7".
    calls.push_back({"setNotificationAlarm",
                     {isNextDay ? "true" : "false", std::to_string(info), std::to_string(randomTime)}});
}

void RecordingBridge::ClearNotification() {
    calls.push_back({"ClearNotification", {}});
}

// Platform::Update polls this on each frame until the cover has gone, so the log can fill with
// these entries; Actions leaves them out.
std::int64_t RecordingBridge::InternalGetTimeLeft() {
    calls.push_back({"internalGetTimeLeft", {}});
    return timeLeft;
}

void RecordingBridge::InternalHideFakeLoading() {
    calls.push_back({"internalHideFakeLoading", {}});
}

// Returns copies, so the result stays valid after Clear or further calls. An unknown name gives an
// empty list.
std::vector<RecordingBridge::Call> RecordingBridge::CallsTo(std::string_view method) const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (c.method == method)
            out.push_back(c);
    return out;
}

std::vector<RecordingBridge::AnalyticsEvent> RecordingBridge::Events() const {
    std::vector<AnalyticsEvent> out;
    // The size test protects the three index reads below.
    for (const Call& c : calls)
        if (c.method == "flurryLogEventMap" && c.args.size() == 3)
            out.push_back({c.args[0], c.args[1], c.args[2]});
    return out;
}

std::vector<RecordingBridge::Call> RecordingBridge::Actions() const {
    std::vector<Call> out;
    for (const Call& c : calls)
        if (!IsQuery(c.method))
            out.push_back(c);
    return out;
}

}  // namespace quorvex
