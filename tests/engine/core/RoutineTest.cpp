/*
 * Checks how routines started on a component advance frame by frame and what stops them early.
 * Host's routines leave marks in `log` or count `ticks`; the tests start them, step the world with
 * RunFrame and compare the marks with the expected order. Time comes from the RunFrame argument,
 * so even the real-time wait needs no sleeping.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {
class Host : public qv::Component {
    QV_COMPONENT(Host)
  public:
    std::vector<int> log;
    // Logs the frame number before each wait and -1 after the last. Counter(3) logs 0 on starting,
    // 1 and 2 in the next two frames, and -1 in the third.
    qv::Routine Counter(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back(int(qv::Time::FrameCount()));
            co_await qv::NextFrame{};
        }
        log.push_back(-1);
    }
    qv::Routine Child() {
        log.push_back(100);
        co_await qv::NextFrame{};
        log.push_back(101);
    }
    qv::Routine Parent() {
        log.push_back(1);
        // The child starts at once inside this await, so 100 is logged before StartRoutine
        // returns.
        co_await Child();
        log.push_back(2);
        co_await qv::Seconds{0.5f};
        log.push_back(3);
    }
    qv::Routine RealWait() {
        co_await qv::RealSeconds{1.0f};
        log.push_back(int(qv::Time::FrameCount()));
    }
    qv::Routine Forever() {
        for (;;) {
            // Counted before the wait, so starting gives one tick and each frame one more.
            ++ticks;
            co_await qv::NextFrame{};
        }
    }
    qv::Routine SelfStop() {
        co_await qv::NextFrame{};
        GetGameObject().SetActive(false);  // stops this very routine while it runs
        // Still runs, because stopping takes effect only at the next wait; the coroutine's state
        // must stay alive until then.
        log.push_back(7);
        co_await qv::NextFrame{};
        log.push_back(8);  // never reached
    }
    int ticks = 0;
};
}  // namespace

TEST(Routine, RunsAtOnceUntilItsFirstWaitThenOncePerFrame) {
    qv::World world;
    auto* h = world.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(h->Counter(3));
    EXPECT_EQ(h->log, (std::vector<int>{0}));
    // The fourth frame shows that nothing runs after the end.
    for (int i = 0; i < 4; ++i)
        world.RunFrame(1.0 / 60);
    EXPECT_EQ(h->log, (std::vector<int>{0, 1, 2, -1}));
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST(Routine, ChildRoutinesRunToTheirEndBeforeTheParentGoesOn) {
    qv::World world;
    auto* h = world.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(h->Parent());
    EXPECT_EQ(h->log, (std::vector<int>{1, 100}));
    world.RunFrame(0.1);
    // The parent goes on in the same frame in which its child ends, without losing one.
    EXPECT_EQ(h->log, (std::vector<int>{1, 100, 101, 2}));
    for (int i = 0; i < 4; ++i)
        world.RunFrame(0.1);
    EXPECT_EQ(h->log.size(), 4u);  // 0.4 s of the 0.5 s wait
    world.RunFrame(0.1);
    EXPECT_EQ(h->log.back(), 3);
}

TEST(Routine, SecondsStopWithTimeScaleButRealSecondsDoNot) {
    qv::World world;
    auto* h = world.CreateObject("h")->AddComponent<Host>();
    // NextFrame waits ignore the time scale, so Parent still gets as far as its Seconds wait.
    qv::Time::SetTimeScale(0);
    h->StartRoutine(h->Parent());
    h->StartRoutine(h->RealWait());
    for (int i = 0; i < 70; ++i)
        world.RunFrame(1.0 / 60);
    // The real-time wait ended after 60 frames; the scaled one never does while time stands still.
    EXPECT_EQ(h->log, (std::vector<int>{1, 100, 101, 2, 60}));
}

TEST(Routine, DeactivationAndDestructionStopRoutines) {
    qv::World world;
    qv::GameObject* parent = world.CreateObject("parent");
    qv::GameObject* child = world.CreateObject("child", parent);
    auto* h = child->AddComponent<Host>();
    h->StartRoutine(h->Forever());
    world.RunFrame(1.0 / 60);
    // One tick from the start and one from the frame.
    EXPECT_EQ(h->ticks, 2);
    parent->SetActive(false);  // deactivating an ancestor stops it too
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(h->ticks, 2);
    EXPECT_EQ(world.Routines().RunningCount(h), 0);

    // Reactivating does not bring the stopped routine back. Only the new one ticks, once on
    // starting and once in the frame, so 2 becomes 4; a revived one would make it 5.
    parent->SetActive(true);
    h->StartRoutine(h->Forever());
    h->SetEnabled(false);  // disabling the component alone does not stop routines
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(h->ticks, 4);
    qv::GameObject::Destroy(child);
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST(Routine, ARoutineThatDeactivatesItsOwnObjectStopsCleanly) {
    qv::World world;
    auto* h = world.CreateObject("h")->AddComponent<Host>();
    h->StartRoutine(h->SelfStop());
    for (int i = 0; i < 3; ++i)
        world.RunFrame(1.0 / 60);
    EXPECT_EQ(h->log, (std::vector<int>{7}));
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST(Routine, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    qv::World world;
    qv::GameObject* o = world.CreateObject("sleeper");
    auto* h = o->AddComponent<Host>();
    o->SetActive(false);
    qv::LogCapture log;
    // An id of 0 means refused. The body does not even run to its first wait, so `ticks` stays 0.
    EXPECT_EQ(h->StartRoutine(h->Forever()), 0u);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "sleeper"));
    EXPECT_EQ(h->ticks, 0);
}
