/*
 * Paces adverts through a shared timestamp and a pending flag. A granted interstitial raises the
 * flag without touching the stamp, which moves once the close is reported or focus returns.
 * Rewarded videos move it at both ends.
 */
#include "game/core/AdvertPacing.h"

#include "engine/core/Time.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/Platform.h"

namespace quorvex {

float AdvertPacing::RealTimeNow() {
    return float(qv::Time::RealtimeSinceStartup());
}

bool AdvertPacing::ShowInterstitialAds() {
    // The stamp starts at 0, so a call 20 s after start-up is refused and one at exactly 30 s goes
    // on to the platform check.
    if (RealTimeNow() - lastInterstitialTime < DelayInSecondsBetweenInterstitialAds)
        return false;
    Platform* platform = Platform::Instance();
    if (!platform || !platform->IsShowInterstitialAdsReady())
        return false;
    isShowInterstitial = true;
    FlurryManager::InterAdsShow();
    platform->ShowAdsInterstitial();
    return true;
}

void AdvertPacing::InterstitialDisplayed() {
    isShowInterstitial = false;
    lastInterstitialTime = RealTimeNow();
}

void AdvertPacing::ShowRewardVideo() {
    Platform* platform = Platform::Instance();
    if (!platform || !platform->IsVideoAdsReady())
        return;
    lastInterstitialTime = RealTimeNow();
    platform->ShowVideoAds();
}

void AdvertPacing::RewardedVideoDisplayed(bool completed) {
    (void)completed;
    lastInterstitialTime = RealTimeNow();
}

void AdvertPacing::OnApplicationFocus(bool focused) {
    if (focused) {
        if (Platform* platform = Platform::Instance())
            platform->ClearNotification();
        // The flag limits this to one restart: later focus changes leave the stamp alone until
        // another interstitial is requested.
        if (isShowInterstitial) {
            isShowInterstitial = false;
            lastInterstitialTime = RealTimeNow();
        }
    } else {
        SetNotification();
    }
    PlayerPrefsManager::Save();
}

void AdvertPacing::SetNotification() {
    if (Platform* platform = Platform::Instance())
        platform->SetNotification();
}

}  // namespace quorvex
