#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace quorvex {

/// The app's native part as the game sees it: one call per Java method of the activity, and the
/// messages the native part sends back to the object named "Platform".
///
/// Only `Platform` calls these; the rest of the game goes through `Platform`, which supplies the
/// defaults when no bridge is present. Implementations: `DesktopBridge` (simulated adverts, analytics
/// to a file), `RecordingBridge` (tests); an Android one over JNI later. Every call is made on the
/// main thread and must return without blocking; none may throw.
class NativeBridge {
  public:
    virtual ~NativeBridge() = default;

    /// "internalIsVideoAdsReady": true when a rewarded video can be shown now.
    virtual bool InternalIsVideoAdsReady() = 0;
    /// "internalShowVideoAds": shows a rewarded video. The native part answers later with
    /// "VideoAdsClosedCallBack" (watched to the end) or "VideoAdsSkipCallBack" (left early).
    virtual void InternalShowVideoAds() = 0;
    /// "internalShowInterstitialAdsReady": true when an interstitial advert can be shown now.
    virtual bool InternalShowInterstitialAdsReady() = 0;
    /// "internalShowAdsInterstitial": shows an interstitial; the game goes on at once and the native
    /// part sends "InterstitialAdCallBack" when it closes.
    virtual void InternalShowAdsInterstitial() = 0;
    /// "internalShowAdsBanner": shows the banner under the menu.
    virtual void InternalShowAdsBanner() = 0;
    /// "internalRating": opens the store's rating page.
    virtual void InternalRating() = 0;
    /// "flurryLogEventMap": hands one analytics event (three texts) to the analytics service.
    virtual void FlurryLogEventMap(const std::string& title, const std::string& name,
                                   const std::string& value) = 0;
    /// "setNotificationAlarm": schedules one local reminder. `isNextDay` asks for tomorrow rather
    /// than later today; `info` and `randomTime` are passed through for the native part to interpret.
    virtual void SetNotificationAlarm(bool isNextDay, int info, int randomTime) = 0;
    /// "ClearNotification": cancels every pending local reminder.
    virtual void ClearNotification() = 0;
    /// "internalGetTimeLeft": time the native start-up loading cover still wants to stay up, in
    /// milliseconds; zero or less once it may go.
    virtual std::int64_t InternalGetTimeLeft() = 0;
    /// "internalHideFakeLoading": removes the native start-up loading cover.
    virtual void InternalHideFakeLoading() = 0;

    /// Called by `Platform` once per frame with the unscaled frame time in seconds, so that a bridge
    /// can deliver messages it holds (the desktop one answers adverts after a simulated duration).
    /// The default does nothing.
    virtual void Pump(double realDeltaSeconds) { (void)realDeltaSeconds; }

    /// Sends one native message to the object named "Platform" in the active world, the way the
    /// native part answers: `message` is one of "VideoAdsReadyCallBack", "VideoAdsClosedCallBack",
    /// "VideoAdsSkipCallBack", "InterstitialAdCallBack"; `argument` is its text (ignored by the first).
    /// Main thread only: a native thread must hand the message over to the main thread first.
    /// Returns false, with a warning, when there is no such object or no `Platform` on it, or the
    /// message is unknown; nothing else happens then.
    static bool SendToPlatform(std::string_view message, std::string_view argument = {});
};

}  // namespace quorvex
