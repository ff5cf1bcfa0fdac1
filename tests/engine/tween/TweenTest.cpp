// The code tween library and the tween components: values over time with their curves, delays,
// loops, sequences with pauses and calls, real time through a stopped clock, and owners.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRect.h"

namespace qv::test {
namespace {

// Gives each test its own World and an empty set of tweens. The set behind Tweens is shared by the
// whole process, so a tween left over from one test would be counted by ActiveCount in the next.
class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Tweens::KillAll();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        // Tweens go before the world because they act on its objects. Their callbacks also refer
        // to local variables of the test body, which has already ended, so they must not run
        // again.
        Tweens::KillAll();
        world.reset();
    }
    // Frames of 0.1 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(0.1);
    }
    std::unique_ptr<World> world;
};

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndTheNamedOnesHaveTheirShape) {
    // Walks the enum by number from 0, so it covers the curves as long as InOutBounce stays the
    // last one and the values have no gaps.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 0.0f), 0.0f, 1e-4f);
        EXPECT_NEAR(Easing::Evaluate(static_cast<Ease>(e), 1.0f), 1.0f, 1e-4f);
        EXPECT_TRUE(std::isfinite(Easing::Evaluate(static_cast<Ease>(e), 0.37f)));
    }
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::InQuad, 0.5f), 0.25f);
    // The mirror image of InQuad: 1 - (1 - 0.5)² = 0.75, where InQuad gives 0.5² = 0.25.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::OutQuad, 0.5f), 0.75f);
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f) << "overshoots";
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f) << "pulls back first";
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, 7.0f), 1.0f) << "clamped";
    // Comparisons with NaN are false, so it can slip through a plain range check; the curve has to
    // answer 0 instead of passing it on.
    EXPECT_FLOAT_EQ(Easing::Evaluate(Ease::Linear, NAN), 0.0f);
}

TEST_F(TweenTest, AValueTweenWaitsItsDelayRunsItsCurveAndCompletesOnce) {
    // -1 lies outside the tween's range of 0 to 10, so finding it after 0.4 s proves that the
    // setter has not been called during the delay.
    float v = -1.0f;
    int completed = 0;
    Tweens::Value(0.0f, 10.0f, 1.0f, [&](float x) { v = x; })
        ->SetEase(Ease::Linear)
        ->SetDelay(0.5f)
        ->OnComplete([&] { ++completed; });
    Frames(4);  // 0.4 s: still waiting
    EXPECT_FLOAT_EQ(v, -1.0f);
    Frames(6);  // 1.0 s: half way
    // Of the 1.0 s passed, 0.5 s was delay, so the tween is half way through its own second: 10 *
    // 0.5 = 5.
    EXPECT_NEAR(v, 5.0f, 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(v, 10.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForthAndEndlessOnesNeverComplete) {
    float restart = 0.0f, yoyo = 0.0f, forever = 0.0f;
    int steps = 0, completed = 0;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { restart = x; })->SetEase(Ease::Linear)->SetLoops(3);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { yoyo = x; })
        ->SetEase(Ease::Linear)
        ->SetLoops(2, LoopType::Yoyo)
        ->OnStepComplete([&] { ++steps; });
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { forever = x; })
        ->SetEase(Ease::Linear)
        ->SetLoops(-1)
        ->OnComplete([&] { ++completed; });
    Frames(15);  // 1.5 s
    // At 1.5 s both looping tweens are half way through their second pass, where forward and
    // backward meet at 0.5. The next check, at 1.8 s, tells them apart: 1 - 0.8 = 0.2.
    EXPECT_NEAR(restart, 0.5f, 1e-3f);
    EXPECT_NEAR(yoyo, 0.5f, 1e-3f);
    Frames(3);  // 1.8 s
    EXPECT_NEAR(yoyo, 0.2f, 1e-3f) << "on its way back";
    Frames(10);
    EXPECT_FLOAT_EQ(yoyo, 0.0f);
    // One step for each pass, the last included. A yoyo of two passes ends where it began, hence
    // the 0 above.
    EXPECT_EQ(steps, 2);
    Frames(50);
    EXPECT_EQ(completed, 0);
    EXPECT_GT(forever, 0.0f);
    // The three passes of the first tween ended at 3.0 s and the yoyo at 2.0 s. At 7.8 s the
    // endless one is left, and TearDown has to kill it.
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweenTest, ASequencePlaysItsPartsInOrderWithPausesAndCalls) {
    GameObject* o = world->CreateObject("Button");
    std::vector<std::string> log;
    auto seq = Tweens::Sequence();
    // The timeline: the turn runs from 0 to 0.5 s, the pause to 1.0 s, then comes the call, and
    // the move runs from 1.0 to 2.0 s. Join starts the scale together with the move instead of
    // after it.
    seq->Append(Tweens::Rotate(*o, {0, 0, 5}, 0.5f)->SetEase(Ease::Linear))
        ->AppendInterval(0.5f)
        ->AppendCallback([&] { log.push_back("pause over"); })
        ->Append(Tweens::Move(*o, {100, 0, 0}, 1.0f)->SetEase(Ease::Linear))
        ->Join(Tweens::Scale(*o, {2, 2, 2}, 1.0f)->SetEase(Ease::Linear))
        ->OnComplete([&] { log.push_back("done"); });
    EXPECT_EQ(Tweens::ActiveCount(), 1) << "the parts belong to the sequence";
    Frames(7);  // 0.7 s: turned, pausing
    EXPECT_NEAR(o->GetTransform().LocalEulerAngles().z, 5.0f, 1e-2f);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 0.0f, 1e-3f);
    Frames(4);  // 1.1 s
    EXPECT_EQ(log, std::vector<std::string>{"pause over"});
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 10.0f, 0.5f);
    Frames(5);  // 1.6 s: the move and the scale together
    EXPECT_NEAR(o->GetTransform().LocalPosition().x, 60.0f, 0.5f);
    // 0.6 s into the joined part the scale has gone 60% of the way from 1 to 2, which is 1.6, just
    // as the move stands at 60 of 100.
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 1.6f, 0.01f);
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"pause over", "done"}));
    EXPECT_FLOAT_EQ(o->GetTransform().LocalPosition().x, 100.0f);
}

TEST_F(TweenTest, RealTimeTweensRunThroughAStoppedClockAndScaledOnesWait) {
    float scaled = 0.0f, real = 0.0f;
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { scaled = x; })->SetEase(Ease::Linear);
    Tweens::Value(0.0f, 1.0f, 1.0f, [&](float x) { real = x; })->SetEase(Ease::Linear)->SetRealTime();
    Time::SetTimeScale(0.0f);
    Frames(5);
    // The time scale is shared by the process, so it is put back before the checks and later tests
    // do not inherit a stopped clock.
    Time::SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(scaled, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-3f);
}

TEST_F(TweenTest, TweensDieWithTheirObjectAndKillFindsThemByTarget) {
    GameObject* a = world->CreateObject("A");
    GameObject* b = world->CreateObject("B");
    int completed = 0, killed = 0;
    Tweens::Move(*a, {10, 0, 0}, 1.0f)->OnComplete([&] { ++completed; })->OnKill([&] { ++killed; });
    Tweens::Scale(*b, {3, 3, 3}, 1.0f);
    Tweens::Shake(*b, {5, 5, 0}, 1.0f);
    Frames(1);
    // Destroying the object ends its tween as killed and not as completed, so code waiting for
    // OnComplete does not run for an object that is gone.
    GameObject::Destroy(a);
    Frames(2);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_TRUE(Tweens::IsTweening(b));
    // With true, each tween is brought to its end value before it is removed. The 2 counts the
    // scale and the shake, and the tween of the destroyed object has no part in it.
    EXPECT_EQ(Tweens::Kill(b, true), 2);
    EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().x, 3.0f) << "completed to its end";
    EXPECT_EQ(b->GetTransform().LocalPosition(), glm::vec3(0.0f)) << "a shake ends where it began";
    EXPECT_FALSE(Tweens::IsTweening(b));
}

TEST_F(TweenTest, AJumpHopsAndLandsOnItsTarget) {
    GameObject* o = world->CreateObject("Coin");
    // Two hops in 1 s last 0.5 s each, so the object is back on the ground at 0.5 s and at 1.0 s.
    Tweens::Jump(*o, {100, 0, 0}, 50.0f, 2, 1.0f);
    float highest = 0.0f;
    // Twelve frames go 0.2 s past the end, so the exact landing position also shows that nothing
    // moves the object afterwards.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        highest = std::max(highest, o->GetTransform().LocalPosition().y);
        if (i == 4) {  // 0.5 s: between the hops
            EXPECT_NEAR(o->GetTransform().LocalPosition().y, 0.0f, 1e-3f);
        }
    }
    // The frames at 0.2 s and 0.3 s stand at 0.4 and 0.6 of the first hop. The peak of 50 lies
    // between them and is not sampled, so 48 is the highest value seen.
    EXPECT_NEAR(highest, 48.0f, 0.5f);  // sampled at 0.2 and 0.3 of a hop: 4 × 0.4 × 0.6 × 50
    EXPECT_EQ(o->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
}

TEST_F(TweenTest, TweenComponentsPlayForwardAndBackResetAndSayWhenTheyAreDone) {
    GameObject* o = world->CreateObject("Popup");
    UIRect* rect = o->AddComponent<UIRect>();
    TweenAlpha* fade = o->AddComponent<TweenAlpha>();
    fade->from = 0.0f;
    fade->to = 1.0f;
    fade->duration = 0.5f;
    TweenScale* pop = o->AddComponent<TweenScale>();
    pop->from = glm::vec3(0.5f);
    pop->to = glm::vec3(1.0f);
    pop->duration = 1.0f;
    pop->style = TweenStyle::PingPong;
    int finished = 0;
    EventToken t = fade->OnFinished.Subscribe([&] { ++finished; });
    Frames(3);
    // 0.3 s of 0.5 s gives 0.6, the value of a straight line from 0 to 1.
    EXPECT_NEAR(rect->alpha, 0.6f, 1e-3f);
    Frames(3);
    EXPECT_FLOAT_EQ(rect->alpha, 1.0f);
    EXPECT_EQ(finished, 1);
    // The component switches itself off at its end. PlayReverse below sets it going again, and the
    // second finish is reported like the first.
    EXPECT_FALSE(fade->Enabled());

    fade->PlayReverse();
    Frames(6);
    EXPECT_FLOAT_EQ(rect->alpha, 0.0f);
    EXPECT_EQ(finished, 2);
    fade->ResetToBeginning();
    // Factor runs from 0 at "from" to 1 at "to". The last direction was backward, so the beginning
    // is now at 1.
    EXPECT_FLOAT_EQ(fade->Factor(), 1.0f) << "the start of the way it plays";

    // 6 + 6 frames = 1.2 s of ping-pong: up to 1 at 1.0 s, back down 0.2 since.
    EXPECT_NEAR(o->GetTransform().LocalScale().x, 0.5f + 0.5f * 0.8f, 1e-3f);
}

}  // namespace
}  // namespace qv::test
