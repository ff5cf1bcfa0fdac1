// Pins the frame order every system relies on: which hook and which routine wait runs before which.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {
std::vector<std::string>* g_trace = nullptr;
void Note(const std::string& s) {
    if (g_trace)
        g_trace->push_back(s);
}

class Recorder : public qv::Component {
    QV_COMPONENT(Recorder)
  public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        StartRoutine(WaitNext());
        StartRoutine(WaitEnd());
        StartRoutine(WaitFixed());
        StartRoutine(WaitSeconds());
        StartRoutine(WaitUntilFlag());
    }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        flag = true;
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    qv::Routine WaitNext() {
        co_await qv::NextFrame{};
        Note("routine:NextFrame");
    }
    qv::Routine WaitEnd() {
        co_await qv::EndOfFrame{};
        Note("routine:EndOfFrame");
    }
    qv::Routine WaitFixed() {
        co_await qv::FixedStep{};
        Note("routine:FixedStep");
    }
    qv::Routine WaitSeconds() {
        co_await qv::Seconds{0};
        Note("routine:Seconds");
    }
    qv::Routine WaitUntilFlag() {
        co_await qv::Until{[this] { return flag; }};
        Note("routine:Until");
    }
    bool flag = false;
};

struct TraceScope {
    std::vector<std::string> trace;
    TraceScope() { g_trace = &trace; }
    ~TraceScope() { g_trace = nullptr; }
};
}  // namespace

TEST(FrameOrder, HooksAndRoutineWaitsRunInTheDocumentedOrder) {
    TraceScope scope;
    qv::World world;
    world.GetHooks().pollInput = [] { Note("poll"); };
    world.GetHooks().physicsStep = [](float) { Note("physics"); };
    world.GetHooks().render = [](float) { Note("render"); };

    qv::GameObject* o = world.CreateObject("o");
    o->AddComponent<Recorder>();
    EXPECT_EQ(scope.trace, (std::vector<std::string>{"Awake", "OnEnable"}));
    scope.trace.clear();

    // Frame 1: 0.02 s gives exactly one fixed step. Start runs before the first fixed step; the
    // fixed-step and end-of-frame waits started in Start end in this frame, the others in the next.
    world.RunFrame(0.02);
    EXPECT_EQ(scope.trace,
              (std::vector<std::string>{"poll", "Start", "FixedUpdate", "routine:FixedStep", "physics",
                                        "Update", "LateUpdate", "render", "routine:EndOfFrame"}));
    scope.trace.clear();

    world.RunFrame(0.02);
    EXPECT_EQ(scope.trace,
              (std::vector<std::string>{"poll", "FixedUpdate", "physics", "Update", "routine:NextFrame",
                                        "routine:Seconds", "routine:Until", "LateUpdate", "render"}));
    scope.trace.clear();

    qv::GameObject::Destroy(o);
    world.RunFrame(0.0);  // no fixed step at 0 s; a destroyed object gets no more Updates
    EXPECT_EQ(scope.trace, (std::vector<std::string>{"poll", "render", "OnDisable", "OnDestroy"}));
}

TEST(FrameOrder, FixedStepsFollowAccumulatedScaledTime) {
    struct Case {
        double frame;
        int frames;
        std::int64_t steps;
    };
    // 144 fps for 20 s must give exactly 1000 steps (a float accumulator drops one).
    for (Case c : {Case{1.0 / 144, 2880, 1000}, Case{1.0 / 60, 600, 500}, Case{1.0 / 30, 300, 500},
                   Case{0.1, 10, 50}, Case{0.25, 4, 32} /* at most 8 steps a frame */, Case{1.0, 1, 8}}) {
        qv::World world;
        for (int i = 0; i < c.frames; ++i)
            world.RunFrame(c.frame);
        EXPECT_EQ(qv::Time::FixedStepCount(), c.steps) << "frame " << c.frame;
    }
}

TEST(FrameOrder, TimeScaleZeroStopsFixedStepsAndScaledWaits) {
    qv::World world;
    qv::Time::SetTimeScale(0);
    for (int i = 0; i < 60; ++i)
        world.RunFrame(1.0 / 60);
    EXPECT_EQ(qv::Time::FixedStepCount(), 0);
    EXPECT_DOUBLE_EQ(qv::Time::GameTime(), 0.0);
    EXPECT_NEAR(qv::Time::RealtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_EQ(qv::Time::FrameCount(), 60);
}

namespace {
// Only Update: the world must still call it, and must not need the other two.
class UpdateOnly : public qv::Component {
    QV_COMPONENT(UpdateOnly)
  public:
    void Update() override { Note("UpdateOnly.Update"); }
};
// Adds LateUpdate without a QV_COMPONENT of its own: the world cannot know, so it calls all hooks.
class UpdateOnlyPlusLate : public UpdateOnly {
  public:
    void LateUpdate() override { Note("PlusLate.LateUpdate"); }
};
class Scenery : public qv::Component {
    QV_COMPONENT(Scenery)
};
}  // namespace

TEST(FrameHooks, OnlyTheHooksAClassOverridesAreCalledInCreationOrder) {
    EXPECT_EQ(Scenery().FrameHooks(), 0u) << "scenery is never visited per frame";
    EXPECT_EQ(UpdateOnly().FrameHooks(), qv::Component::kUpdateHook);
    EXPECT_EQ(UpdateOnlyPlusLate().FrameHooks(), qv::Component::kAllFrameHooks);
    EXPECT_EQ(Recorder().FrameHooks(), qv::Component::kAllFrameHooks);

    std::vector<std::string> trace;
    g_trace = &trace;
    {
        qv::World world;
        world.CreateObject("a")->AddComponent<UpdateOnly>();
        world.CreateObject("b")->AddComponent<Scenery>();
        world.CreateObject("c")->AddComponent<UpdateOnlyPlusLate>();
        world.RunFrame(0.02);
    }
    g_trace = nullptr;
    EXPECT_EQ(trace,
              (std::vector<std::string>{"UpdateOnly.Update", "UpdateOnly.Update", "PlusLate.LateUpdate"}));
}
