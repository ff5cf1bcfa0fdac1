#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/NativeBridge.h"

namespace quorvex {

/// A bridge for tests: records every call with its arguments, answers the queries with values the
/// test sets, and lets the test fire native messages at the object "Platform". Nothing is sent on
/// its own; `Pump` does nothing.
class RecordingBridge : public NativeBridge {
  public:
    /// One recorded call: the Java method name ("flurryLogEventMap", "setNotificationAlarm", ...) and
    /// its arguments as texts (bools as "true"/"false", integers in decimal).
    struct Call {
        std::string method;
        std::vector<std::string> args;
        bool operator==(const Call&) const = default;
    };
    /// One recorded analytics event.
    struct AnalyticsEvent {
        std::string title;
        std::string name;
        std::string value;
        bool operator==(const AnalyticsEvent&) const = default;
    };

    /// Answer of "internalIsVideoAdsReady".
    bool videoReady = false;
    /// Answer of "internalShowInterstitialAdsReady".
    bool interstitialReady = false;
    /// Answer of "internalGetTimeLeft", milliseconds.
    std::int64_t timeLeft = 0;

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

    /// Every call so far, in order (queries included).
    const std::vector<Call>& Calls() const { return calls; }
    /// The calls to one Java method, in order.
    std::vector<Call> CallsTo(std::string_view method) const;
    /// Every analytics event so far, in order.
    std::vector<AnalyticsEvent> Events() const;
    /// The calls other than the answered queries ("internalIsVideoAdsReady",
    /// "internalShowInterstitialAdsReady", "internalGetTimeLeft"): what the game asked the native
    /// part to do.
    std::vector<Call> Actions() const;
    /// Forgets what was recorded (the answers stay).
    void Clear() { calls.clear(); }
    /// Sends a native message as the native part would (see NativeBridge::SendToPlatform).
    bool Fire(std::string_view message, std::string_view argument = {}) {
        return SendToPlatform(message, argument);
    }

  private:
    std::vector<Call> calls;
};

}  // namespace quorvex
