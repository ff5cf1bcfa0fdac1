#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shared/Delegates.h"
#include "game/shared/ComponentSingleton.h"

namespace quorvex {

class NativeBridge;

/// The one gateway to the app's native part (adverts, analytics, reminders, rating page, start-up
/// loading cover). Lives on a persistent root object named "Platform" that survives scene changes;
/// `Instance` finds or creates it and a second copy destroys its own object at creation.
///
/// Every operation forwards to the bridge the component took at creation (`SetCurrentBridge`);
/// without one it returns the default given with it and does nothing else. Native answers arrive
/// as the four messages below (see `NativeBridge::SendToPlatform`). Main thread only.
///
/// Per frame, until `IsHaveshowFakeLoadingover` is set, it counts frames in `timecount`; once the
/// bridge reports no cover time left and at least 11 frames have run, it sets the flag and hides
/// the native cover. Reminders: cleared at start and when focus comes back; on focus loss or quit
/// the pending one is replaced by one new reminder. On quit it destroys its own object.
class Platform : public PersistentSingleton<Platform> {
    QV_COMPONENT(Platform)
  public:
    /// Name of the object the native part sends its messages to.
    static constexpr const char* ObjectName = "Platform";
    /// Frames the loading cover stays up at least, however early the native part is done.
    static constexpr int MinFakeLoadingFrames = 11;

    /// The live instance: the registered one, else a `Platform` found in the active world, else a
    /// new persistent object "Platform" carrying one. Null only when no world is active (a warning is
    /// logged); callers then skip the call, which is what "no native part" means. (Hides the base's
    /// Instance, which only reports the registered one.)
    static Platform* Instance();

    /// Sets the bridge that instances take when they are created (the analogue of the native
    /// activity being there at start-up). Set it before the first `Instance`; null means none.
    /// With a bridge the store's unlocks are reported to analytics (FlurryManager::ReportUnlocks).
    static void SetCurrentBridge(std::shared_ptr<NativeBridge> bridge);
    /// The bridge new instances take; may be null.
    static std::shared_ptr<NativeBridge> CurrentBridge();
    /// Replaces this instance's bridge (null: fall back to the defaults).
    void SetBridge(std::shared_ptr<NativeBridge> value) { bridge = std::move(value); }
    /// This instance's bridge, or null.
    NativeBridge* GetBridge() const { return bridge.get(); }

    /// Readiness changes of the rewarded video: raised with true when the native part reports a
    /// video loaded; the screens with a video button also raise it with the current readiness after a
    /// video ends. Every such screen subscribes while it lives.
    static inline qv::Event<bool> OnVideoAdsStateChange;
    /// The single handler told how the last rewarded video ended (true = watched to the end).
    /// The screen whose video button was pressed assigns itself, replacing the previous one; a screen
    /// that goes away must clear it if it is still its own. Empty = nobody is told.
    static inline Void_Bool_Delegate OnVideoAdsFinished;
    /// Raised when the native part reports an interstitial advert closed. The race manager
    /// subscribes and runs its interstitial-closed step (clears its pending-interstitial flag and
    /// restarts the 30 s pacing clock).
    static inline qv::Event<> InterstitialFinishedEvent;
    /// Set once per process when the start-up loading cover has gone; the loading scene waits for it.
    static inline bool IsHaveshowFakeLoadingover = false;

    /// Sets where the local hour of day (0..23) comes from; an empty function restores the system
    /// clock. Tests use it to pin the evening rule of reminders.
    static void SetLocalHourSource(std::function<int()> source);
    /// The local hour of day, 0..23, from the source above.
    static int LocalHour();
    /// Puts every static above back to its start-up value (no bridge, no hour source, no
    /// subscribers, no handler, flag cleared). For tests; the registration ends with its World.
    static void ResetStatics();

    /// Frames counted while waiting for the loading cover (see the class comment).
    int timecount = 0;

    /// "internalIsVideoAdsReady"; false without a bridge.
    bool IsVideoAdsReady();
    /// "internalShowVideoAds"; a video message follows (none without a bridge).
    void ShowVideoAds();
    /// "internalShowInterstitialAdsReady"; false without a bridge.
    bool IsShowInterstitialAdsReady();
    /// "internalShowAdsInterstitial"; returns at once, the close is reported later.
    void ShowAdsInterstitial();
    /// "internalShowAdsBanner": the banner under the menu.
    void ShowFeatureView();
    /// "internalRating": the store's rating page.
    void Rating();
    /// "flurryLogEventMap": one analytics event; nothing without a bridge.
    void FlurryLogEventMap(const std::string& title, const std::string& name, const std::string& value);
    /// "setNotificationAlarm": schedules one reminder.
    void SetNotificationAlarm(bool isNextDay, int info, int randomTime);
    /// "ClearNotification": no reminder pending afterwards.
    void ClearNotification();
    /// "internalGetTimeLeft": milliseconds the loading cover still wants; -1 without a bridge.
    std::int64_t GetTimeLeft();
    /// "internalHideFakeLoading": removes the native loading cover.
    void HideFakeLoading();

    /// Replaces any pending reminder with one new one: draws randomTime from 0..9 (engine random),
    /// isNextDay = local hour > 18 (from 19:00 on), info 0; clears, then schedules.
    void SetNotification();

    /// Native message: a rewarded video is ready; raises OnVideoAdsStateChange(true).
    void VideoAdsReadyCallBack();
    /// Native message: the rewarded video was watched to the end. Calls OnVideoAdsFinished(true) when
    /// a handler is set, then logs the analytics event ("VideoAds", "Finish", adsVideoType). The
    /// event is logged with or without a handler: it records what the native part reported.
    void VideoAdsClosedCallBack(const std::string& adsVideoType);
    /// Native message: the rewarded video was left early; as above with false and "Skip".
    void VideoAdsSkipCallBack(const std::string& adsVideoType);
    /// Native message: an interstitial advert closed; raises InterstitialFinishedEvent.
    void InterstitialAdCallBack(const std::string& adstr);
    /// Dispatches a native message by its name to one of the four calls above. Returns false, with a
    /// warning, for an unknown name.
    bool ReceiveMessage(std::string_view message, std::string_view argument);

    /// Registers the instance (a duplicate destroys its object) and takes the current bridge.
    void Awake() override;
    /// Clears pending reminders.
    void Start() override;
    /// Pumps the bridge, then runs the loading-cover countdown.
    void Update() override;
    /// Focus back: clear reminders. Focus lost: SetNotification().
    void OnApplicationFocus(bool focused) override;
    /// SetNotification(), then destroys the "Platform" object.
    void OnApplicationQuit() override;
    /// Ends the registration.
    void OnDestroy() override;

  private:
    void FinishVideo(bool completed, const char* eventName, const std::string& adsVideoType);

    std::shared_ptr<NativeBridge> bridge;
};

}  // namespace quorvex
