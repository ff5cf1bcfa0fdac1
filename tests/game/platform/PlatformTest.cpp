/*
 * Tests Platform as the link between the game and a native bridge, with a RecordingBridge in the
 * native side's place. Calls from the game are compared with what the bridge recorded. Messages
 * the other way are sent with Fire, which needs the Platform object to exist, and reach the game
 * through static handlers and events. Frames drive the loading cover, while focus changes and
 * quitting drive the reminders. Much of this state is static, so cases that need a clean start
 * call Restart or clear the bridge first.
 */
#include "game/platform/Platform.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "PlatformFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace quorvex {
namespace {

using Call = RecordingBridge::Call;
using Ev = RecordingBridge::AnalyticsEvent;

using PlatformTest = PlatformFixture;

// The instance is made on first request and takes the bridge that was current then. A later copy
// gives way: it is marked for destruction as soon as it is added, but leaves the world only with
// the next frame, hence the frame before the count.
TEST_F(PlatformTest, InstanceLivesOnOnePersistentObjectNamedPlatform) {
    Platform* p = Platform::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->GetGameObject().Name(), "Platform");
    EXPECT_TRUE(p->GetGameObject().IsPersistent());
    EXPECT_EQ(p->GetBridge(), bridge.get());
    EXPECT_EQ(Platform::Instance(), p);

    // A second copy, as a scene might carry one, removes its own object and leaves the first.
    qv::GameObject* second = world->CreateObject("Platform");
    second->AddComponent<Platform>();
    EXPECT_TRUE(second->IsDestroying());
    Frames(1);
    EXPECT_EQ(world->FindObjectsOfType<Platform>(true).size(), 1u);
    EXPECT_EQ(Platform::Instance(), p);
    EXPECT_FALSE(p->IsDestroying());
}

TEST_F(PlatformTest, InstanceFindsAPlatformTheSceneAlreadyHasEvenBeforeItWakes) {
    Platform* placed = nullptr;
    {
        // While a template is being built its components have not woken; asking for the instance
        // then must not make a second one.
        qv::World::DeferActivation building(*world);
        placed = world->CreateObject("Platform")->AddComponent<Platform>();
        EXPECT_EQ(Platform::Instance(), placed);
    }
    // The component wakes once the deferral ends. It must then recognise itself as the instance
    // already handed out, or it would remove itself as a second copy.
    EXPECT_EQ(Platform::Instance(), placed);
    EXPECT_FALSE(placed->IsDestroying());
    EXPECT_EQ(placed->GetBridge(), bridge.get());
    EXPECT_EQ(world->FindObjectsOfType<Platform>(true).size(), 1u);
}

TEST_F(PlatformTest, WithoutAWorldThereIsNoInstanceAndNoCrash) {
    world.reset();
    qv::LogCapture log;
    EXPECT_EQ(Platform::Instance(), nullptr);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "no active world"));
}

TEST_F(PlatformTest, OperationsCallTheirJavaMethodAndAnswerTheBridgesValues) {
    bridge->videoReady = true;
    bridge->interstitialReady = true;
    bridge->timeLeft = 1234;
    Platform* p = Platform::Instance();
    // Drops anything recorded while the instance was made. No frame runs after this, so the list
    // holds just the calls below.
    bridge->Clear();

    EXPECT_TRUE(p->IsVideoAdsReady());
    EXPECT_TRUE(p->IsShowInterstitialAdsReady());
    EXPECT_EQ(p->GetTimeLeft(), 1234);
    p->ShowVideoAds();
    p->ShowAdsInterstitial();
    p->ShowFeatureView();
    p->Rating();
    p->FlurryLogEventMap("t", "n", "v");
    p->SetNotificationAlarm(true, 0, 7);
    p->ClearNotification();
    p->HideFakeLoading();

    // The names don't always match the game's side: ShowFeatureView arrives as
    // internalShowAdsBanner, for one. Order counts in the comparison, and arguments are recorded
    // as text, so true becomes "true".
    std::vector<Call> expected{
        {"internalIsVideoAdsReady", {}},
        {"internalShowInterstitialAdsReady", {}},
        {"internalGetTimeLeft", {}},
        {"internalShowVideoAds", {}},
        {"internalShowAdsInterstitial", {}},
        {"internalShowAdsBanner", {}},
        {"internalRating", {}},
        {"flurryLogEventMap", {"t", "n", "v"}},
        {"setNotificationAlarm", {"true", "0", "7"}},
        {"ClearNotification", {}},
        {"internalHideFakeLoading", {}},
    };
    EXPECT_EQ(bridge->Calls(), expected);
}

TEST_F(PlatformTest, WithoutABridgeEveryOperationGivesItsDefault) {
    Platform* p = Platform::Instance();
    // The bridge is taken away before the first frame, so even the clearing of reminders at start
    // reaches nobody. That is why the recorder's list is still empty at the end.
    p->SetBridge(nullptr);
    EXPECT_FALSE(p->IsVideoAdsReady());
    EXPECT_FALSE(p->IsShowInterstitialAdsReady());
    // With -1 the native part counts as done, so the loading cover isn't held up for lack of a
    // bridge and is gone within the 12 frames below.
    EXPECT_EQ(p->GetTimeLeft(), -1);
    // The rest are silent no-ops; a run of frames and the focus changes must not trip on them.
    p->ShowVideoAds();
    p->ShowAdsInterstitial();
    p->ShowFeatureView();
    p->Rating();
    p->FlurryLogEventMap("t", "n", "v");
    p->SetNotification();
    p->HideFakeLoading();
    Frames(12);
    world->BroadcastFocus(false);
    world->BroadcastFocus(true);
    EXPECT_TRUE(Platform::IsHaveshowFakeLoadingover);
    EXPECT_TRUE(bridge->Calls().empty());
}

TEST_F(PlatformTest, VideoMessagesTellTheOneHandlerAndLogTheirEvent) {
    struct Case {
        const char* message;
        bool withHandler;
        std::vector<bool> handlerCalls;
        Ev event;
    };
    // The message decides what the handler is told, true for closed and false for skipped, and the
    // text sent with it becomes the event's value. The event is logged whether or not a handler is
    // set.
    const Case cases[] = {
        {"VideoAdsClosedCallBack", true, {true}, {"VideoAds", "Finish", "rewarded_a"}},
        {"VideoAdsSkipCallBack", true, {false}, {"VideoAds", "Skip", "rewarded_a"}},
        {"VideoAdsClosedCallBack", false, {}, {"VideoAds", "Finish", "rewarded_a"}},
        {"VideoAdsSkipCallBack", false, {}, {"VideoAds", "Skip", "rewarded_a"}},
    };
    Platform::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.message) + (c.withHandler ? " with handler" : " without handler"));
        bridge->Clear();
        std::vector<bool> calls;
        int stateChanges = 0;
        auto token = Platform::OnVideoAdsStateChange.Subscribe([&](bool) { ++stateChanges; });
        // The handler is static and would otherwise outlast its case, still pointing at the
        // `calls` vector of an earlier turn of the loop.
        Platform::OnVideoAdsFinished = nullptr;
        if (c.withHandler)
            Platform::OnVideoAdsFinished = [&](bool completed) { calls.push_back(completed); };

        ASSERT_TRUE(bridge->Fire(c.message, "rewarded_a"));

        EXPECT_EQ(calls, c.handlerCalls);
        EXPECT_EQ(bridge->Events(), std::vector<Ev>{c.event});
        // The end of a video is not news about readiness, so state listeners must hear nothing.
        EXPECT_EQ(stateChanges, 0);
    }
}

TEST_F(PlatformTest, ReplacingTheHandlerOnlyTheNewOneHearsAndAHandlerMayClearItself) {
    Platform::Instance();
    std::vector<std::string> heard;
    // There is one handler slot, not a list, so the next assignment replaces this one before it
    // has heard anything.
    Platform::OnVideoAdsFinished = [&](bool) { heard.push_back("first screen"); };
    // The screen's state lives in the handler (large enough to be held on the heap, so that a
    // sanitizer build sees any use after the handler is dropped).
    std::string screen = "second screen, with a name long enough to leave any small buffer";
    // `screen` is copied into the function object and read again after the slot is cleared.
    // Platform must therefore keep the running handler alive until it returns, for instance by
    // calling a copy.
    Platform::OnVideoAdsFinished = [&heard, screen](bool c) {
        heard.push_back(c ? "second screen: done" : "second screen: skipped");
        Platform::OnVideoAdsFinished = nullptr;  // the running function object must survive this
        heard.push_back("still running in " + screen.substr(0, 13));
    };
    bridge->Fire("VideoAdsSkipCallBack", "t");
    // The slot is empty by now, so `heard` doesn't grow, but the event is still logged, which
    // makes two.
    bridge->Fire("VideoAdsClosedCallBack", "t");
    EXPECT_EQ(heard, (std::vector<std::string>{"second screen: skipped", "still running in second screen"}));
    EXPECT_EQ(bridge->Events().size(), 2u);
}

// Unlike the single finish handler, these events take several listeners, and both must be told.
// Neither message leaves an analytics event.
TEST_F(PlatformTest, ReadyAndInterstitialMessagesReachTheirListeners) {
    Platform::Instance();
    std::vector<bool> a, b;
    int interstitialsClosed = 0;
    auto ta = Platform::OnVideoAdsStateChange.Subscribe([&](bool r) { a.push_back(r); });
    auto tb = Platform::OnVideoAdsStateChange.Subscribe([&](bool r) { b.push_back(r); });
    auto ti = Platform::InterstitialFinishedEvent.Subscribe([&] { ++interstitialsClosed; });

    EXPECT_TRUE(bridge->Fire("VideoAdsReadyCallBack"));
    EXPECT_TRUE(bridge->Fire("InterstitialAdCallBack", "closed"));

    EXPECT_EQ(a, std::vector<bool>{true});
    EXPECT_EQ(b, std::vector<bool>{true});
    EXPECT_EQ(interstitialsClosed, 1);
    EXPECT_TRUE(bridge->Events().empty());
}

TEST_F(PlatformTest, MessagesThatCannotBeDeliveredAreReportedNotLost) {
    qv::LogCapture log;
    // Delivery fails in two ways, both giving false and a warning that names the message: here
    // there is no object to receive it, and further down the object doesn't know the name.
    EXPECT_FALSE(bridge->Fire("VideoAdsReadyCallBack"));  // no "Platform" object yet
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "VideoAdsReadyCallBack"));

    Platform::Instance();
    log.Clear();
    EXPECT_FALSE(bridge->Fire("VideoAdsFinishedCallBack", "x"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "unknown native message 'VideoAdsFinishedCallBack'"));
    EXPECT_TRUE(bridge->Events().empty());
}

TEST_F(PlatformTest, LoadingCoverGoesOnceTheNativePartIsDoneAndElevenFramesHaveRun) {
    struct Case {
        const char* name;
        int framesWithTimeLeft;  // frames during which the native part still wants the cover
        int expectedFrame;       // the frame in which the flag is set and the cover hidden
    };
    // The expected frame is the later of 11 and the first frame without time left. After 5 frames
    // of waiting that would be frame 6, so 11 wins; after 30 it is frame 31.
    const Case cases[] = {
        {"native part done at once", 0, 11},
        {"native part done after frame 5", 5, 11},
        {"native part done after frame 30", 30, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag is static and stays set once the cover is gone, so each case needs a restart to
        // begin at frame 1 with it unset.
        Restart();
        Platform::Instance();
        int flaggedAt = 0;
        for (int frame = 1; frame <= 40; ++frame) {
            // Set before the frame runs, so frame 30 still sees 500 and frame 31 is the first to
            // see 0.
            bridge->timeLeft = frame <= c.framesWithTimeLeft ? 500 : 0;
            Frames(1);
            if (Platform::IsHaveshowFakeLoadingover && !flaggedAt)
                flaggedAt = frame;
        }
        EXPECT_EQ(flaggedAt, c.expectedFrame);
        // The condition stays true for the rest of the 40 frames, yet the bridge must be told to
        // hide the cover just once.
        EXPECT_EQ(bridge->CallsTo("internalHideFakeLoading").size(), 1u);
    }
}

TEST_F(PlatformTest, RemindersAreClearedAtStartAndOnReturnAndReplacedWhenLeaving) {
    struct Case {
        int hour;
        const char* isNextDay;
    };
    // The switch lies between 18 and 19: from 19 on, the reminder is marked for the next day.
    const Case cases[] = {{0, "false"}, {18, "false"}, {19, "true"}, {23, "true"}};
    Platform::Instance();
    Frames(1);
    EXPECT_EQ(bridge->Actions(), (std::vector<Call>{{"ClearNotification", {}}}));

    for (const Case& c : cases) {
        SCOPED_TRACE("hour " + std::to_string(c.hour));
        Platform::SetLocalHourSource([&] { return c.hour; });
        bridge->Clear();
        // Losing focus clears first and then schedules. The other way round, the clearing would
        // remove the new reminder, and without it reminders would pile up each time the player
        // leaves.
        world->BroadcastFocus(false);
        std::vector<Call> actions = bridge->Actions();
        ASSERT_EQ(actions.size(), 2u);
        EXPECT_EQ(actions[0], (Call{"ClearNotification", {}}));
        EXPECT_EQ(actions[1].method, "setNotificationAlarm");
        EXPECT_EQ(actions[1].args[0], c.isNextDay);
        EXPECT_EQ(actions[1].args[1], "0");

        bridge->Clear();
        world->BroadcastFocus(true);
        EXPECT_EQ(bridge->Actions(), (std::vector<Call>{{"ClearNotification", {}}}));
    }
}

TEST_F(PlatformTest, ReminderRandomTimeCoversZeroToNineFromTheEngineGenerator) {
    Platform* p = Platform::Instance();
    auto draw = [&] {
        bridge->Clear();
        p->SetNotification();
        return std::stoi(bridge->CallsTo("setNotificationAlarm").at(0).args[2]);
    };
    std::set<int> seen;
    // With ten equally likely values, the chance that 300 draws miss a given one is 0.9 to the
    // power 300, about 2 in 10^14, so a gap in the set means a wrong range rather than bad luck.
    for (int i = 0; i < 300; ++i)
        seen.insert(draw());
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // The same seed must give the same draw, which holds only if the value comes from the engine's
    // generator and nothing else draws from it in between.
    qv::Random::InitState(77);
    int first = draw();
    qv::Random::InitState(77);
    EXPECT_EQ(draw(), first);
}

TEST_F(PlatformTest, QuitLeavesOneReminderAndRemovesThePlatformObject) {
    Platform* p = Platform::Instance();
    Frames(1);
    bridge->Clear();
    Platform::SetLocalHourSource([] { return 20; });
    // Quitting clears and schedules as losing focus does, and hour 20 falls in the next-day part.
    // The object is marked at once but is still in the world until the frame below has run.
    world->BroadcastQuit();
    std::vector<Call> actions = bridge->Actions();
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(actions[0].method, "ClearNotification");
    EXPECT_EQ(actions[1].method, "setNotificationAlarm");
    EXPECT_EQ(actions[1].args[0], "true");
    EXPECT_TRUE(p->GetGameObject().IsDestroying());
    Frames(1);
    EXPECT_TRUE(world->FindObjectsOfType<Platform>(true).empty());
}

}  // namespace
}  // namespace quorvex
