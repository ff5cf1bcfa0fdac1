#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/opponents/AIPlayerNew.h"
#include "game/opponents/TriggerInfo.h"

namespace quorvex {
namespace {

// A brain on its own (its decisions need no racer) and hint volumes to hand it.
class BrainDecisionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        world = std::make_unique<qv::World>();
        brain = world->CreateObject("Opponent")->AddComponent<AIPlayerNew>();
        qv::Random::InitState(1234);
    }
    void TearDown() override {
        world.reset();
        qv::Log::SetQuiet(false);
    }
    // A hint volume; `flags` sets its TriggerInfo (none at all when null).
    qv::Collider& Volume(const std::function<void(TriggerInfo&)>& flags) {
        qv::GameObject* o = world->CreateObject("Hint");
        o->SetLayer(15);
        auto* box = o->AddComponent<qv::BoxCollider>();
        box->SetTrigger(true);
        if (flags)
            flags(*o->AddComponent<TriggerInfo>());
        return *box;
    }
    // Fresh brain state, then one entry.
    void Enter(qv::Collider& volume, float hardness, float freezeBefore = 0.7f) {
        brain->SetAIHardnessLevel(int(hardness));
        brain->onUpdate = false;
        brain->isDoubleJumpActive = false;
        brain->isClimbingUp = false;
        brain->reactionFreezeTime = freezeBefore;
        brain->climbingReactionFreezeTime = -1.0f;
        brain->OnTriggerEnterFun(volume);
    }
    // How often `armed` holds over many entries.
    double Share(qv::Collider& volume, float hardness, const std::function<bool(const AIPlayerNew&)>& armed) {
        const int n = 20200;
        int hits = 0;
        for (int i = 0; i < n; ++i) {
            Enter(volume, hardness);
            hits += armed(*brain) ? 1 : 0;
        }
        return double(hits) / n;
    }

    std::unique_ptr<qv::World> world;
    AIPlayerNew* brain = nullptr;
};

TEST_F(BrainDecisionTest, HardestOpponentTakesEveryActionAtOnce) {
    struct Case {
        const char* what;
        std::function<void(TriggerInfo&)> flags;  // null: a volume without TriggerInfo
        bool armed, doubleJump, climbing;
        float freezeLo, freezeHi;  // reactionFreezeTime after entering (it was 0.7)
    };
    const Case cases[] = {
        {"no hint info", nullptr, true, false, false, 0.0f, 0.0f},
        {"plain jump", [](TriggerInfo&) {}, true, false, false, 0.7f, 0.7f},  // the delay is kept
        {"optional", [](TriggerInfo& t) { t.isOptional = true; }, true, false, false, 0.7f, 0.7f},
        {"best line", [](TriggerInfo& t) { t.isBestWay = true; }, true, false, false, 0.7f, 0.7f},
        {"delayed", [](TriggerInfo& t) { t.isDelayedJump = true; }, true, false, false, 0.0f, 0.0f},
        {"double", [](TriggerInfo& t) { t.isDoubleJump = true; }, true, true, false, 0.0f, 0.0f},
        {"sudden double",
         [](TriggerInfo& t) {
             t.isDoubleJump = true;
             t.suddenFirstJumpWhenDoubleJump = true;
         },
         true, true, false, 0.0f, 0.05f},
        {"optional double",
         [](TriggerInfo& t) {
             t.isDoubleJump = true;
             t.isOptional = true;
         },
         true, true, false, 0.0f, 0.0f},
        {"climb", [](TriggerInfo& t) { t.isClimbingUp = true; }, true, false, true, 0.7f, 0.7f},
    };
    for (const Case& c : cases) {
        Enter(Volume(c.flags), 100);
        EXPECT_EQ(brain->onUpdate, c.armed) << c.what;
        EXPECT_EQ(brain->isDoubleJumpActive, c.doubleJump) << c.what;
        EXPECT_EQ(brain->isClimbingUp, c.climbing) << c.what;
        EXPECT_GE(brain->reactionFreezeTime, c.freezeLo) << c.what;
        EXPECT_LE(brain->reactionFreezeTime, c.freezeHi) << c.what;
        EXPECT_FALSE(brain->isPerfectClimbingUp) << c.what;
    }
    // A climbing section's first tap waits the climbing delay (0.1 at hardness 100), a perfect one
    // none.
    Enter(Volume([](TriggerInfo& t) { t.isClimbingUp = true; }), 100);
    EXPECT_FLOAT_EQ(brain->climbingReactionFreezeTime, 0.1f);
    Enter(Volume([](TriggerInfo& t) {
              t.isClimbingUp = true;
              t.isPerfectClimbingUp = true;
          }),
          100);
    EXPECT_FLOAT_EQ(brain->climbingReactionFreezeTime, 0.0f);
    EXPECT_TRUE(brain->isPerfectClimbingUp);
}

TEST_F(BrainDecisionTest, WeakestOpponentGambles) {
    qv::Collider& optional = Volume([](TriggerInfo& t) { t.isOptional = true; });
    qv::Collider& best = Volume([](TriggerInfo& t) { t.isBestWay = true; });
    const auto armed = [](const AIPlayerNew& b) { return b.onUpdate; };
    // Hardness 0: an optional action only when r is 0 (1 in 101), a best line with 31 in 101.
    EXPECT_NEAR(Share(optional, 0, armed), 1.0 / 101, 0.004);
    EXPECT_NEAR(Share(best, 0, armed), 31.0 / 101, 0.012);
    // Hardness 50: h >= r for 51 of 101 values; the best line 81 of 101.
    EXPECT_NEAR(Share(optional, 50, armed), 51.0 / 101, 0.012);
    EXPECT_NEAR(Share(best, 50, armed), 81.0 / 101, 0.012);

    // An optional double jump that is not taken is still a single jump.
    qv::Collider& optionalDouble = Volume([](TriggerInfo& t) {
        t.isOptional = true;
        t.isDoubleJump = true;
    });
    EXPECT_NEAR(Share(optionalDouble, 0, [](const AIPlayerNew& b) { return b.isDoubleJumpActive; }),
                1.0 / 101, 0.004);
    EXPECT_DOUBLE_EQ(Share(optionalDouble, 0, armed), 1.0);
}

TEST_F(BrainDecisionTest, BestLineDoubleJumpIsAlwaysDouble) {
    qv::Collider& bestDouble = Volume([](TriggerInfo& t) {
        t.isBestWay = true;
        t.isDoubleJump = true;
    });
    const auto isDouble = [](const AIPlayerNew& b) { return b.isDoubleJumpActive; };
    EXPECT_DOUBLE_EQ(Share(bestDouble, 0, isDouble), 1.0);
    // A required double jump arms the brain whatever the best-line draw said ...
    EXPECT_DOUBLE_EQ(Share(bestDouble, 0, [](const AIPlayerNew& b) { return b.onUpdate; }), 1.0);
    // ... an optional one does not: the opponent may skip the line altogether.
    qv::Collider& optionalBestDouble = Volume([](TriggerInfo& t) {
        t.isBestWay = true;
        t.isDoubleJump = true;
        t.isOptional = true;
    });
    EXPECT_DOUBLE_EQ(Share(optionalBestDouble, 0, isDouble), 1.0);
    const double armed = Share(optionalBestDouble, 0, [](const AIPlayerNew& b) { return b.onUpdate; });
    // Best-line draw (31/101) or, failing it, the double-jump draw (1/101).
    EXPECT_NEAR(armed, 31.0 / 101 + 70.0 / 101 / 101, 0.012);
}

TEST_F(BrainDecisionTest, DelaysFollowHardness) {
    struct Case {
        const char* what;
        float hardness;
        float (AIPlayerNew::*delay)() const;
        float lo, hi;
    };
    const Case cases[] = {
        {"normal", 10, &AIPlayerNew::GetNormalJumpDelay, 0.24f, 0.36f},
        {"normal", 50, &AIPlayerNew::GetNormalJumpDelay, 0.08f, 0.20f},
        {"normal", 90, &AIPlayerNew::GetNormalJumpDelay, 0.0f, 0.04f},
        {"normal", 100, &AIPlayerNew::GetNormalJumpDelay, 0.0f, 0.0f},
        {"swing", 50, &AIPlayerNew::GetSwingJumpDelay, 0.08f, 0.20f},
        {"climbing", 10, &AIPlayerNew::GetClimbingDelay, 0.4f, 0.55f},
        {"climbing", 90, &AIPlayerNew::GetClimbingDelay, 0.1f, 0.15f},
        {"double gap", 10, &AIPlayerNew::GetDoubleJumpDelay, 0.33f, 0.42f},
        {"double gap", 50, &AIPlayerNew::GetDoubleJumpDelay, 0.45f, 0.54f},
        {"double gap", 90, &AIPlayerNew::GetDoubleJumpDelay, 0.57f, 0.6f},
        {"double gap", 100, &AIPlayerNew::GetDoubleJumpDelay, 0.6f, 0.6f},
        {"double first", 10, &AIPlayerNew::GetDoubleJumpFirstDelay, 0.06f, 0.09f},
        {"double first", 90, &AIPlayerNew::GetDoubleJumpFirstDelay, 0.0f, 0.01f},
        {"minimum", 30, &AIPlayerNew::GetMinimumNormalJumpDelay, 0.07f, 0.07f},
    };
    for (const Case& c : cases) {
        brain->SetAIHardnessLevel(int(c.hardness));
        float lo = 1e9f, hi = -1e9f;
        for (int i = 0; i < 3000; ++i) {
            const float d = (brain->*c.delay)();
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        // Every draw lies between the two ends, and the draws cover the span.
        EXPECT_GE(lo, c.lo - 1e-5f) << c.what << " " << c.hardness;
        EXPECT_LE(hi, c.hi + 1e-5f) << c.what << " " << c.hardness;
        EXPECT_NEAR(lo, c.lo, 0.002f) << c.what << " " << c.hardness;
        EXPECT_NEAR(hi, c.hi, 0.002f) << c.what << " " << c.hardness;
    }
}

TEST_F(BrainDecisionTest, HardnessIsClampedWithAWarning) {
    struct Case {
        int value;
        float stored;
        bool warned;
    };
    for (const Case& c : {Case{120, 100, true}, Case{-3, 0, true}, Case{100, 100, false}, Case{0, 0, false},
                          Case{47, 47, false}}) {
        qv::LogCapture log;
        brain->SetAIHardnessLevel(c.value);
        EXPECT_FLOAT_EQ(brain->GetHardnessLevel(), c.stored) << c.value;
        EXPECT_EQ(log.Contains(qv::LogLevel::Warning, "limit exceeded: " + std::to_string(c.value)), c.warned)
            << c.value;
    }
}

TEST_F(BrainDecisionTest, SwingArmsOncePerTenSeconds) {
    qv::Collider& swing = Volume([](TriggerInfo& t) { t.isSwing = true; });
    const auto runSeconds = [&](double s) {
        for (double t = 0; t < s - 1e-9; t += 0.25)
            world->RunFrame(0.25);
    };
    brain->SetAIHardnessLevel(50);
    brain->OnTriggerEnterFun(swing);
    EXPECT_TRUE(brain->onUpdate);
    EXPECT_GE(brain->reactionFreezeTime, 0.08f);
    EXPECT_LE(brain->reactionFreezeTime, 0.2f);

    brain->onUpdate = false;
    runSeconds(6);
    brain->OnTriggerEnterFun(swing);  // 6 s later: not again, but the entry time is refreshed
    EXPECT_FALSE(brain->onUpdate);
    runSeconds(6);
    brain->OnTriggerEnterFun(swing);  // 12 s after the first, 6 after the second entry
    EXPECT_FALSE(brain->onUpdate);
    runSeconds(10.5);
    brain->OnTriggerEnterFun(swing);
    EXPECT_TRUE(brain->onUpdate);
    // A swing entry changes no other flag.
    EXPECT_FALSE(brain->isClimbingUp);
    EXPECT_FALSE(brain->isDoubleJumpActive);

    // The same spot in a new level is a new swing.
    brain->onUpdate = false;
    qv::GameObject::Destroy(&swing.GetGameObject());
    world->RunFrame(0.0);
    brain->OnTriggerEnterFun(Volume([](TriggerInfo& t) { t.isSwing = true; }));
    EXPECT_TRUE(brain->onUpdate);
    EXPECT_EQ(brain->triggersEntered.size(), 1u);
}

TEST_F(BrainDecisionTest, LeavingAVolume) {
    qv::Collider& climb = Volume([](TriggerInfo& t) { t.isClimbingUp = true; });
    qv::Collider& jump = Volume([](TriggerInfo& t) { t.isDelayedJump = true; });

    // Leaving a climbing volume stops the tapping at once.
    Enter(climb, 40);
    brain->reactionFreezeTime = 0.3f;
    brain->OnTriggerExitFun(climb);
    EXPECT_FALSE(brain->onUpdate);
    EXPECT_FALSE(brain->isClimbingUp);
    EXPECT_FLOAT_EQ(brain->reactionFreezeTime, 0.0f);

    // Leaving any other volume only clears the remaining delay.
    Enter(jump, 10);
    ASSERT_GT(brain->reactionFreezeTime, 0.2f);
    brain->OnTriggerExitFun(jump);
    EXPECT_TRUE(brain->onUpdate);
    EXPECT_FLOAT_EQ(brain->reactionFreezeTime, 0.0f);

    // Only the last volume entered counts.
    Enter(jump, 10);
    const float delay = brain->reactionFreezeTime;
    brain->OnTriggerExitFun(climb);
    EXPECT_FLOAT_EQ(brain->reactionFreezeTime, delay);
    EXPECT_EQ(brain->lastEnteredTriggerGo.Get(), &jump.GetGameObject());
}

}  // namespace
}  // namespace quorvex
