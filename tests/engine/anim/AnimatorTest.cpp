// The animator: parameters, triggers, transitions, Play, speed, clip events and frame placement.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "AnimTestFixture.h"
#include "engine/core/Time.h"

namespace {

using qv::Animator;
using qv::LogLevel;

// The parameter order matters to the tests that index ParameterValues(). Mode starts at 2, which
// satisfies neither the Hang nor the Climb condition, so states stay put until a test changes it.
// Spin plays a 2 s clip at speed 2, one cycle per second. Flurry has its exit time of 0.3 between
// its two events.
constexpr const char* kGraph = R"({
  "parameters": [
    {"name": "Grounded", "type": "bool"},
    {"name": "Mode", "type": "int", "default": 2},
    {"name": "Vy", "type": "float", "default": 0.5},
    {"name": "Go", "type": "trigger"},
    {"name": "Reset", "type": "trigger"}
  ],
  "defaultState": "Idle",
  "anyState": [
    {"to": "Idle", "conditions": [{"parameter": "Reset"}], "canTransitionToSelf": true},
    {"to": "Hang", "conditions": [{"parameter": "Mode", "mode": "equals", "value": 7}]}
  ],
  "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [{"to": "Run", "conditions": [{"parameter": "Go"}]}]},
    {"name": "Run", "length": 0.5, "loop": true, "transitions": [
      {"to": "Air", "conditions": [{"parameter": "Grounded", "mode": "false"}, {"parameter": "Vy", "mode": "less", "value": -1}]},
      {"to": "Climb", "conditions": [{"parameter": "Mode", "mode": "greater", "value": 3}]}]},
    {"name": "Air", "length": 1, "loop": true,
     "transitions": [{"to": "Run", "conditions": [{"parameter": "Grounded"}], "duration": 0.2}]},
    {"name": "Climb", "length": 1, "loop": true,
     "transitions": [{"to": "Run", "conditions": [{"parameter": "Mode", "mode": "notEquals", "value": 5}]}]},
    {"name": "Jump", "length": 0.8, "events": [{"time": 0.9, "function": "Land"}],
     "transitions": [{"to": "Air", "exitTime": 1.0}]},
    {"name": "Hang", "length": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "Mode", "mode": "less", "value": 7}]}]},
    {"name": "Spin", "length": 2, "loop": true, "speed": 2, "events": [{"time": 0.5, "function": "Half"}]},
    {"name": "Flurry", "length": 1, "events": [{"time": 0.2, "function": "First"}, {"time": 0.4, "function": "Second"}],
     "transitions": [{"to": "Air", "exitTime": 0.3}]}
  ]
})";

// Starts each test with kGraph on the rig, in its default state Idle.
class AnimatorTest : public qv::test::AnimTestFixture {
  protected:
    void SetUp() override {
        AnimTestFixture::SetUp();
        anim = MakeAnimator(kGraph);
    }
    // Counts how often an event name was recorded; each comparison adds 0 or 1.
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : recorder->names)
            n += s == name;
        return n;
    }
    Animator* anim = nullptr;
};

// A bool without a "default" starts false, and a trigger starts unset. Since Advance is never
// called here, no transition can use up the Reset trigger before it is read back.
TEST_F(AnimatorTest, ParametersStartAtDefaultsAndReadBack) {
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_FALSE(anim->GetBool("Grounded"));
    EXPECT_EQ(anim->GetInteger("Mode"), 2);
    EXPECT_FLOAT_EQ(anim->GetFloat("Vy"), 0.5f);
    EXPECT_FALSE(anim->IsTriggerSet("Go"));

    anim->SetBool("Grounded", true);
    anim->SetInteger("Mode", -4);
    anim->SetFloat("Vy", -2.5f);
    anim->SetTrigger("Reset");
    EXPECT_TRUE(anim->GetBool("Grounded"));
    EXPECT_EQ(anim->GetInteger("Mode"), -4);
    EXPECT_FLOAT_EQ(anim->GetFloat("Vy"), -2.5f);
    EXPECT_TRUE(anim->IsTriggerSet("Reset"));

    // The values come in the order of the JSON list, so index 1 is Mode and index 4 is Reset. A
    // trigger keeps its pending flag in `boolValue`.
    auto values = anim->ParameterValues();
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].name, "Grounded");
    EXPECT_TRUE(values[0].boolValue);
    EXPECT_EQ(values[1].intValue, -4);
    EXPECT_EQ(values[4].type, qv::AnimatorParameterType::Trigger);
    EXPECT_TRUE(values[4].boolValue);

    anim->ResetParameters();
    EXPECT_EQ(anim->GetInteger("Mode"), 2);
    EXPECT_FALSE(anim->IsTriggerSet("Reset"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Each round makes seven different mistakes. Three rounds are 21 calls but must give 7 warnings,
// and every stored value must still be its default at the end.
TEST_F(AnimatorTest, UnknownNamesAndWrongTypesWarnOncePerNameAndChangeNothing) {
    for (int round = 0; round < 3; ++round) {
        anim->SetBool("Nope", true);
        EXPECT_EQ(anim->GetInteger("AlsoNope"), 0);
        anim->SetInteger("Grounded", 1);  // a bool used as an int
        anim->SetTrigger("Mode");         // an int used as a trigger
        // NaN is refused and not stored. A stored NaN would make every "less" or "greater" test on
        // Vy false.
        anim->SetFloat("Vy", std::numeric_limits<float>::quiet_NaN());
        anim->Play("Nowhere");
        anim->Play("Run", 1);  // only layer 0 exists
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 7) << "one line per name, not per call";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown parameter 'Nope'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "parameter 'Grounded' is bool, not int"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown state 'Nowhere'"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "on 'Rig'"));
    EXPECT_FALSE(anim->GetBool("Grounded"));
    EXPECT_EQ(anim->GetInteger("Mode"), 2);
    EXPECT_FLOAT_EQ(anim->GetFloat("Vy"), 0.5f);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

// A second Animator on the rig that never gets a controller. Reads return neutral values, Advance
// does nothing, and this whole sequence of calls costs two warnings.
TEST_F(AnimatorTest, NoControllerIsHarmless) {
    auto* bare = rig->AddComponent<Animator>();
    bare->SetBool("OnGround", true);
    bare->Play("Idle");
    bare->Advance(0.1f);
    EXPECT_EQ(bare->CurrentStateName(), "");
    EXPECT_FALSE(bare->GetBool("OnGround"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Follows a trigger from being set to being used up by the transition that tests it.
TEST_F(AnimatorTest, ATriggerFiresOneTransitionAndIsConsumed) {
    anim->SetTrigger("Go");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentStateName(), "Run");
    EXPECT_FALSE(anim->IsTriggerSet("Go"));

    // Set where nothing tests it, it waits until a transition uses it.
    anim->SetTrigger("Go");
    anim->Advance(0.01f);
    EXPECT_TRUE(anim->IsTriggerSet("Go"));
    // Go and Reset are now both pending. One Advance takes one transition, so Reset wins as an
    // any-state transition, and Go is left for Idle to use on the next Advance.
    anim->SetTrigger("Reset");
    anim->Advance(0.01f);  // any-state Reset -> Idle; Go still waiting
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    EXPECT_TRUE(anim->IsTriggerSet("Go"));
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentStateName(), "Run");
    EXPECT_FALSE(anim->IsTriggerSet("Go"));

    anim->SetTrigger("Reset");
    // Withdraws the trigger before any Advance sees it; otherwise the any-state transition would
    // lead to Idle.
    anim->ResetTrigger("Reset");
    anim->Advance(0.01f);
    EXPECT_EQ(anim->CurrentStateName(), "Run");
}

// Each case places the animator in a state, changes parameters and allows one Advance.
TEST_F(AnimatorTest, TransitionsFollowTheirConditions) {
    struct Case {
        const char* name;
        const char* from;
        std::function<void(Animator&)> set;
        const char* expected;
        bool restarted;  // a state change happened even if the name stayed
    };
    const std::vector<Case> cases = {
        {"bool false and float below", "Run",
         [](Animator& a) {
             // Both conditions of Run to Air must hold: Grounded is false and −2 is below −1. The
             // next case leaves Grounded false but sets −0.5, which is not below −1, so Run stays.
             a.SetBool("Grounded", false);
             a.SetFloat("Vy", -2);
         },
         "Air", true},
        {"float not below the threshold", "Run", [](Animator& a) { a.SetFloat("Vy", -0.5f); }, "Run", false},
        {"int greater", "Run", [](Animator& a) { a.SetInteger("Mode", 4); }, "Climb", true},
        {"int greater is strict", "Run", [](Animator& a) { a.SetInteger("Mode", 3); }, "Run", false},
        {"int not-equals holds back", "Climb", [](Animator& a) { a.SetInteger("Mode", 5); }, "Climb", false},
        {"int not-equals lets go", "Climb", [](Animator& a) { a.SetInteger("Mode", 6); }, "Run", true},
        {"bool true", "Air", [](Animator& a) { a.SetBool("Grounded", true); }, "Run", true},
        {"any-state int equals", "Run", [](Animator& a) { a.SetInteger("Mode", 7); }, "Hang", true},
        {"any-state does not restart its own state", "Hang", [](Animator& a) { a.SetInteger("Mode", 7); },
         "Hang", false},
        {"any-state allowed to restart itself", "Idle", [](Animator& a) { a.SetTrigger("Reset"); }, "Idle",
         true},
        {"any-state before the state's own", "Run",
         [](Animator& a) {
             a.SetInteger("Mode", 7);  // Climb (own) and Hang (any) both qualify
         },
         "Hang", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Returns Mode to 2 and clears pending triggers, so no case inherits the values of the one
        // before.
        anim->ResetParameters();
        // Starts at 0.25 so that a restart at 0 can be told apart from a state that just went on
        // playing.
        anim->Play(c.from, 0, 0.25f);
        c.set(*anim);
        // Taken after Play, because Play raises the count too.
        const int before = anim->StateChangeCount();
        // A single step, because some results do not last: with Mode at 6, Climb leads to Run,
        // where the test "greater than 3" would lead back to Climb on the next Advance.
        anim->Advance(0.01f);
        EXPECT_EQ(anim->CurrentStateName(), c.expected);
        EXPECT_EQ(anim->StateChangeCount() != before, c.restarted);
        if (c.restarted) {
            // The new state begins at 0. The rest of the step that triggered the transition is not
            // spent on it.
            EXPECT_NEAR(anim->NormalizedTime(), 0.0f, 1e-6);
        }
    }
}

// Jump has no conditions, so only its exit time can end it. The frames are grouped to stop before
// the event, between the event and the end, and after the end.
TEST_F(AnimatorTest, ExitTimeWaitsForTheClipAndTheEventFiresOnce) {
    anim->Play("Jump");
    for (int i = 0; i < 42; ++i)  // 0.7 s: normalized 0.875, before the event at 0.9
        anim->Advance(1.0f / 60);
    EXPECT_EQ(anim->CurrentStateName(), "Jump");
    EXPECT_EQ(Count("Land"), 0);
    for (int i = 0; i < 5; ++i)  // crosses 0.9 (0.72 s)
        anim->Advance(1.0f / 60);
    // 47 frames are about 0.783 s, or 0.98 of the 0.8 s clip: past the event at 0.9 but short of
    // the exit time.
    EXPECT_EQ(Count("Land"), 1);
    EXPECT_EQ(anim->CurrentStateName(), "Jump");
    for (int i = 0; i < 5; ++i)  // reaches 1.0 (0.8 s)
        anim->Advance(1.0f / 60);
    // After 52 frames, about 0.867 s, the exit time has passed. The count of Land stays at 1, so
    // the frame that ends the clip does not fire it again.
    EXPECT_EQ(anim->CurrentStateName(), "Air");
    EXPECT_EQ(Count("Land"), 1);
}

TEST_F(AnimatorTest, PlayStartsFromTheGivenNormalizedTime) {
    anim->Play("Jump", 0, 0.5f);
    EXPECT_TRUE(anim->IsPlaying("Jump"));
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.5f);
    // 0.2 s of a 0.8 s clip is 0.25, which takes the time from 0.5 to 0.75.
    anim->Advance(0.2f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.75f, 1e-6);

    // Starting past an event never fires it; Play of the current state restarts it.
    const int changes = anim->StateChangeCount();
    anim->Play("Jump", 0, 0.95f);
    EXPECT_EQ(anim->StateChangeCount(), changes + 1);
    // Moves from 0.95 to 0.975. The event at 0.9 lies behind the start and so is never crossed.
    anim->Advance(0.02f);
    EXPECT_EQ(Count("Land"), 0);

    // A start time that is not finite falls back to the beginning of the clip.
    anim->Play("Jump", 0, std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(anim->NormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, SpeedMultipliesWithTheStateSpeed) {
    anim->Play("Spin");  // 2 s clip at state speed 2: one cycle per second
    anim->SetSpeed(1.5f);
    // 0.5 s × state speed 2 × animator speed 1.5 is 1.5 s of a 2 s clip, or 0.75.
    anim->Advance(0.5f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.75f, 1e-6);

    // NaN is refused with one warning, and the speed of 1.5 stays in force.
    anim->SetSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(anim->Speed(), 1.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);

    anim->SetSpeed(-1.0f);
    // 0.25 s × 2 × −1 is −0.5 s of the clip, a quarter cycle back from 0.75 to 0.5.
    anim->Advance(0.25f);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-6);
}

// A loop event fires at most once per Advance, however many cycles that step covers.
TEST_F(AnimatorTest, LoopEventsFireOncePerCrossingWhateverTheFrameLength) {
    struct Case {
        const char* name;
        float speed;
        std::vector<float> frames;
        int expected;
    };
    // The start is 0.25 and the event 0.5. A step of 2.5 s ends at 2.75 and passes the event three
    // times, yet fires it once. At speed 100 a 1/60 s frame covers about 1.67 cycles, so each of
    // 60 frames passes it at least once and the count is 60. Backward for 2 s, the time runs to
    // −1.75 and meets the event at −0.5 and −1.5.
    const std::vector<Case> cases = {
        {"30 frames of 0.1 s: three cycles", 1.0f, std::vector<float>(30, 0.1f), 3},
        {"one frame of 2.5 s: one moment", 1.0f, {2.5f}, 1},
        {"speed 100, one 1/60 s frame", 100.0f, {1.0f / 60}, 1},
        {"speed 100, 60 frames", 100.0f, std::vector<float>(60, 1.0f / 60), 60},
        {"backward, 20 frames of 0.1 s", -1.0f, std::vector<float>(20, 0.1f), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder lives as long as the test, so the names of the previous case have to go
        // before counting.
        recorder->names.clear();
        anim->Play("Spin", 0, 0.25f);  // the event sits at 0.5 of the cycle
        anim->SetSpeed(c.speed);
        for (float f : c.frames)
            anim->Advance(f);
        EXPECT_EQ(Count("Half"), c.expected);
    }
}

// Without the handler this step would also fire Second and take the transition to Air. Once Play
// has changed the state from inside First, nothing more of Flurry may run.
TEST_F(AnimatorTest, AHandlerThatChangesTheStateEndsTheOldStatesFrame) {
    recorder->onEvent = [this](const qv::AnimationEvent& e) {
        if (e.function == "First")
            anim->Play("Idle");
    };
    anim->Play("Flurry");
    anim->Advance(0.5f);  // crosses First (0.2), Second (0.4) and the exit time (0.3)
    EXPECT_EQ(recorder->names, std::vector<std::string>{"First"});
    EXPECT_EQ(anim->CurrentStateName(), "Idle") << "the exit-time transition of the old state must not fire";
}

// An event is offered to the receivers on the object, and one that handles it is enough to avoid a
// warning.
TEST_F(AnimatorTest, EventsReachOnlyEnabledReceiversAndUnknownNamesWarnOnce) {
    auto* second = rig->AddComponent<qv::test::AnimEventRecorder>();
    recorder->known = {"Somebody"};  // does not know "Half"
    anim->Play("Spin", 0, 0.25f);
    // From 0.25 to 0.75, so the event at 0.5 is crossed once.
    anim->Advance(0.5f);
    EXPECT_TRUE(recorder->names.empty());
    EXPECT_EQ(second->names, std::vector<std::string>{"Half"});
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // The remaining enabled receiver returns false for Half. Each of the next two steps is a full
    // cycle and crosses the event once, so two unhandled events must share one warning.
    second->SetEnabled(false);
    anim->Advance(1.0f);
    anim->Advance(1.0f);
    EXPECT_EQ(second->names.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "nobody handles it: one line, not one per crossing";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "animation event 'Half' (state 'Spin')"));
}

/// Sets animator values from its Update, as the racer does.
class FrameDriver : public qv::Component {
    QV_COMPONENT(FrameDriver)
  public:
    // Borrowed; the test sets it after adding the driver, and Update does nothing with it while it
    // is null.
    Animator* target = nullptr;
    // A one-time request: the next Update clears it, whether or not there is a target.
    bool fire = false;
    void Update() override {
        if (fire && target)
            target->SetTrigger("Go");
        fire = false;
    }
};

TEST_F(AnimatorTest, AdvancesInLateUpdateAfterTheFramesUpdates) {
    // The animator was created before the driver, so its own Update (if it had one) would run
    // first: only a LateUpdate placement sees the trigger in the same frame.
    auto* driver = rig->AddComponent<FrameDriver>();
    driver->target = anim;
    world->RunFrame(1.0 / 60);
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
    driver->fire = true;
    // The driver's Update sets Go, and the animator uses it later in this same frame. If the
    // animator advanced earlier, the state would still be Idle after this call.
    world->RunFrame(1.0 / 60);
    EXPECT_EQ(anim->CurrentStateName(), "Run");

    anim->Play("Spin");  // 1 cycle per second
    // 30 frames of 1/60 s at one cycle per second make half a cycle.
    for (int i = 0; i < 30; ++i)
        world->RunFrame(1.0 / 60);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4);

    // The time scale is global and outlives this test, so it is set back to 1 below.
    qv::Time::SetTimeScale(0.0f);
    world->RunFrame(1.0 / 60);
    EXPECT_NEAR(anim->NormalizedTime(), 0.5f, 1e-4) << "scaled time stands still at time scale 0";
    // Unscaled time keeps running at scale 0, so a frame of 0.25 s adds a quarter cycle, from 0.5
    // to 0.75.
    anim->SetUseUnscaledTime(true);
    world->RunFrame(0.25);
    EXPECT_NEAR(anim->NormalizedTime(), 0.75f, 1e-4);
    qv::Time::SetTimeScale(1.0f);

    // Unscaled time is still on, so being disabled is the one thing that holds the time at 0.75
    // here.
    anim->SetEnabled(false);
    world->RunFrame(0.25);
    EXPECT_NEAR(anim->NormalizedTime(), 0.75f, 1e-4);
}

/// Records what the visual half would be asked to pose.
class RecordingSampler : public qv::IClipSampler {
  public:
    // One Sample call; `clips` and `weights` run in parallel, index by index.
    struct Call {
        std::vector<std::string> clips;
        std::vector<float> weights;
    };
    std::vector<Call> calls;
    void Sample(qv::GameObject&, std::span<const qv::ClipSample> samples) override {
        Call c;
        for (const auto& s : samples) {
            // Builds an own string from the name, so the record does not depend on the samples
            // after the call returns.
            c.clips.emplace_back(s.clip);
            c.weights.push_back(s.weight);
        }
        calls.push_back(c);
    }
};

// Checks the fade from Air to Run at its middle and after its end.
TEST_F(AnimatorTest, TheSamplerGetsACrossFadeWithWeightsThatAddUp) {
    // The test keeps its own shared pointer so that it can read the recorded calls after the
    // animator has made them.
    auto sampler = std::make_shared<RecordingSampler>();
    anim->SetClipSampler(sampler);
    anim->Play("Air");
    anim->SetBool("Grounded", true);
    // This step only starts the fade; its 0.05 s does not count toward the 0.2 s. The next step of
    // 0.1 s therefore lands exactly in the middle, with a weight of 0.5 for each clip.
    anim->Advance(0.05f);  // Air -> Run with a 0.2 s fade
    anim->Advance(0.1f);
    // Two Advances give two Sample calls. The size is asserted because the lines below index the
    // second call.
    ASSERT_EQ(sampler->calls.size(), 2u);
    ASSERT_EQ(sampler->calls[1].clips, (std::vector<std::string>{"Air", "Run"}));
    EXPECT_NEAR(sampler->calls[1].weights[0], 0.5f, 1e-5);
    EXPECT_NEAR(sampler->calls[1].weights[0] + sampler->calls[1].weights[1], 1.0f, 1e-6);
    // Brings the fade to 0.25 s, beyond its 0.2 s, so Air is no longer in the list and Run has the
    // full weight.
    anim->Advance(0.15f);
    EXPECT_EQ(sampler->calls.back().clips, std::vector<std::string>{"Run"});
    EXPECT_FLOAT_EQ(sampler->calls.back().weights[0], 1.0f);
}

}  // namespace
