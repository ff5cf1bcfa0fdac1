/*
 * Passes the game's requests for adverts, analytics, reminders and the loading cover to a native
 * bridge, and turns the native part's named messages back into events or a handler call. A
 * process-wide slot holds the bridge for new components; Awake copies it into the instance, so
 * changing the slot later does not affect an instance that already took one. ReceiveMessage picks
 * a callback by name, and both video endings meet in FinishVideo. Update pumps the bridge and ends
 * the loading cover, while focus changes and quitting keep the reminder up to date.
 */
#include "game/platform/Platform.h"

#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/platform/FlurryManager.h"
#include "game/platform/NativeBridge.h"

namespace quorvex {

namespace {

// The static lives inside the function, so it is built on first use and does not depend on the
// order in which other files initialise their globals.
std::shared_ptr<NativeBridge>& CurrentBridgeSlot() {
    static std::shared_ptr<NativeBridge> slot;
    return slot;
}

std::function<int()>& HourSource() {
    static std::function<int()> source;
    return source;
}

int SystemLocalHour() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    // If the time cannot be converted, the hour is 0, which SetNotification treats as not yet
    // evening.
    if (!localtime_r(&now, &local))
        return 0;
    return local.tm_hour;
}

}  // namespace

Platform* Platform::Instance() {
    Platform* live = ComponentSingleton::Instance();
    // A registered instance that is already being destroyed is passed over, here and in the search
    // below, so callers do not get a component on its way out.
    if (live && !live->IsDestroying())
        return live;
    qv::World* world = qv::World::Active();
    if (!world) {
        qv::Log::Warning("Platform: no active world, native call skipped");
        return nullptr;
    }
    // Also finds one whose Awake has not run yet (activation deferred, or an inactive object).
    for (Platform* p : world->FindObjectsOfType<Platform>(true))
        if (!p->IsDestroying())
            return p;
    qv::GameObject* object = world->CreateObject(ObjectName);
    return object->AddComponent<Platform>();
}

void Platform::SetCurrentBridge(std::shared_ptr<NativeBridge> value) {
    // This must come before the move below: a moved-from shared_ptr is null, so the test would
    // then report that there is no bridge.
    FlurryManager::ReportUnlocks(value != nullptr);
    CurrentBridgeSlot() = std::move(value);
}

std::shared_ptr<NativeBridge> Platform::CurrentBridge() {
    return CurrentBridgeSlot();
}

void Platform::SetLocalHourSource(std::function<int()> source) {
    HourSource() = std::move(source);
}

int Platform::LocalHour() {
    return HourSource() ? HourSource()() : SystemLocalHour();
}

void Platform::ResetStatics() {
    // Only statics are reset. A component that is still alive keeps its own bridge and its
    // timecount.
    CurrentBridgeSlot().reset();
    FlurryManager::ReportUnlocks(false);
    HourSource() = nullptr;
    OnVideoAdsStateChange.Clear();
    OnVideoAdsFinished = nullptr;
    InterstitialFinishedEvent.Clear();
    IsHaveshowFakeLoadingover = false;
}

void Platform::Awake() {
    ComponentSingleton::Awake();
    // A duplicate stops here without a bridge. The later callbacks repeat the IsInit check, so it
    // neither pumps the bridge nor touches the reminders.
    if (!IsInit()) {
        qv::Log::Plain("Platform: a second copy on '" + GetGameObject().Path() + "' removed itself");
        return;
    }
    // A bridge already given through SetBridge is kept; the shared slot only fills a gap.
    if (!bridge)
        bridge = CurrentBridge();
}

void Platform::Start() {
    if (!IsInit())
        return;
    ClearNotification();
}

void Platform::Update() {
    if (!IsInit())
        return;
    // Pumping comes before the early return below, so it goes on for the whole life of the
    // instance and not just while the cover is up.
    if (bridge)
        bridge->Pump(qv::Time::UnscaledDeltaTime());
    if (IsHaveshowFakeLoadingover)
        return;
    ++timecount;
    // Both conditions must hold. With no time left from the start, the tenth update still fails
    // (10 >= 11) and the eleventh passes. Without a bridge GetTimeLeft gives -1, which counts as
    // no time left, so the loading scene is still released.
    if (GetTimeLeft() <= 0 && timecount >= MinFakeLoadingFrames) {
        IsHaveshowFakeLoadingover = true;
        HideFakeLoading();
    }
}

void Platform::OnApplicationFocus(bool focused) {
    if (!IsInit())
        return;
    if (focused)
        ClearNotification();
    else
        SetNotification();
}

void Platform::OnApplicationQuit() {
    if (!IsInit())
        return;
    // The reminder goes through this instance's bridge, so it is scheduled before the object is
    // given up for destruction.
    SetNotification();
    qv::GameObject::Destroy(&GetGameObject());
}

void Platform::OnDestroy() {
    ComponentSingleton::OnDestroy();
}

bool Platform::IsVideoAdsReady() {
    return bridge ? bridge->InternalIsVideoAdsReady() : false;
}

void Platform::ShowVideoAds() {
    if (bridge)
        bridge->InternalShowVideoAds();
}

bool Platform::IsShowInterstitialAdsReady() {
    return bridge ? bridge->InternalShowInterstitialAdsReady() : false;
}

void Platform::ShowAdsInterstitial() {
    if (bridge)
        bridge->InternalShowAdsInterstitial();
}

void Platform::ShowFeatureView() {
    if (bridge)
        bridge->InternalShowAdsBanner();
}

void Platform::Rating() {
    if (bridge)
        bridge->InternalRating();
}

void Platform::FlurryLogEventMap(const std::string& title, const std::string& name,
                                 const std::string& value) {
    if (bridge)
        bridge->FlurryLogEventMap(title, name, value);
}

void Platform::SetNotificationAlarm(bool isNextDay, int info, int randomTime) {
    if (bridge)
        bridge->SetNotificationAlarm(isNextDay, info, randomTime);
}

void Platform::ClearNotification() {
    if (bridge)
        bridge->ClearNotification();
}

std::int64_t Platform::GetTimeLeft() {
    return bridge ? bridge->InternalGetTimeLeft() : -1;
}

void Platform::HideFakeLoading() {
    if (bridge)
        bridge->InternalHideFakeLoading();
}

void Platform::SetNotification() {
    int randomTime = qv::Random::Range(0, 10);
    // The comparison is strict and uses whole hours: at 18:59 the hour is 18 and the result is
    // false, at 19:00 it is true.
    bool isNextDay = LocalHour() > 18;
    // Losing focus and then quitting runs this method twice. Clearing first keeps the second run
    // from adding another reminder to the first.
    ClearNotification();
    SetNotificationAlarm(isNextDay, 0, randomTime);
}

void Platform::VideoAdsReadyCallBack() {
    OnVideoAdsStateChange.Invoke(true);
}

void Platform::FinishVideo(bool completed, const char* eventName, const std::string& adsVideoType) {
    // Call a copy: the handler commonly replaces or clears OnVideoAdsFinished, which would destroy
    // the function object while it runs.
    Void_Bool_Delegate handler = OnVideoAdsFinished;
    if (handler)
        handler(completed);
    // Sent after the handler has run, so any event the handler logs itself comes earlier in the
    // sequence.
    FlurryLogEventMap("VideoAds", eventName, adsVideoType);
}

void Platform::VideoAdsClosedCallBack(const std::string& adsVideoType) {
    FinishVideo(true, "Finish", adsVideoType);
}

void Platform::VideoAdsSkipCallBack(const std::string& adsVideoType) {
    FinishVideo(false, "Skip", adsVideoType);
}

void Platform::InterstitialAdCallBack(const std::string& adstr) {
    qv::Log::Plain("Platform: interstitial closed (" + adstr + ")");
    InterstitialFinishedEvent.Invoke();
}

bool Platform::ReceiveMessage(std::string_view message, std::string_view argument) {
    // The callbacks take a std::string, so the view is copied once here. The ready message ignores
    // its argument.
    std::string arg(argument);
    if (message == "VideoAdsReadyCallBack")
        VideoAdsReadyCallBack();
    else if (message == "VideoAdsClosedCallBack")
        VideoAdsClosedCallBack(arg);
    else if (message == "VideoAdsSkipCallBack")
        VideoAdsSkipCallBack(arg);
    else if (message == "InterstitialAdCallBack")
        InterstitialAdCallBack(arg);
    else {
        qv::Log::Warning("Platform: unknown native message '" + std::string(message) + "'");
        return false;
    }
    return true;
}

}  // namespace quorvex
