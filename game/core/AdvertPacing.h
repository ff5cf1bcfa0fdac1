#pragma once

namespace quorvex {

/// The pacing of full-screen (interstitial) adverts against rewarded videos, one part of
/// GameManager: an interstitial is shown only when 30 s of real time have passed since the app
/// started, since the last interstitial closed and since the last rewarded video began or ended.
/// Also the app's focus and quit: reminders and the store flush.
///
/// The clock is real time since start-up (qv::Time::RealtimeSinceStartup), which keeps running
/// while the game is paused. Lives inside its GameManager. Main thread only.
class AdvertPacing {
  public:
    /// Seconds of real time that must pass after an advert before an interstitial may be shown.
    static constexpr float DelayInSecondsBetweenInterstitialAds = 30.0f;

    /// Shows an interstitial when the pacing allows it and the bridge has one ready; returns
    /// whether it was asked for.
    bool ShowInterstitialAds();
    /// An interstitial closed: pacing restarts from now.
    void InterstitialDisplayed();
    /// Starts a rewarded video when one is ready (pacing restarts from now).
    void ShowRewardVideo();
    /// A rewarded video ended (watched or not): pacing restarts from now.
    void RewardedVideoDisplayed(bool completed);
    /// Focus back: reminders cleared, a pending interstitial counts as ended. Focus lost: the
    /// reminder is scheduled. Both: the store is flushed.
    void OnApplicationFocus(bool focused);
    /// Replaces the pending reminder with one new one (Platform::SetNotification).
    void SetNotification();

    /// Real time since start-up at which the last advert ended or a rewarded video began; 0 at start.
    float LastInterstitialTime() const { return lastInterstitialTime; }
    /// An interstitial was requested and has not yet been seen to end.
    bool IsShowInterstitial() const { return isShowInterstitial; }
    /// Real time since start-up, the clock of the pacing.
    static float RealTimeNow();

  private:
    float lastInterstitialTime = 0.0f;
    bool isShowInterstitial = false;
};

}  // namespace quorvex
