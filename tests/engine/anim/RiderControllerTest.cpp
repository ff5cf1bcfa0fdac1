// The shipped rider controller: it loads cleanly, holds every state and parameter the racer code
// uses, and its graph follows the racer's parameters the way the racer code expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AnimTestFixture.h"
#include "engine/assets/Resources.h"

namespace {

using qv::AnimatorParameterType;
using Type = qv::AnimatorParameterType;

// Drives the real controller asset through its parameters in fixed frames and checks the current
// state by name. The helpers only set parameters or play states; apart from Riding, which runs its
// own frames, a test has to call Frames before the graph reacts.
class RiderControllerTest : public qv::test::AnimTestFixture {
  protected:
    void SetUp() override {
        AnimTestFixture::SetUp();
        // The resource root is shared by the whole process, so the old value is kept here and put
        // back in TearDown for the tests that follow.
        savedRoot = qv::Resources::Root();
        // Goes two levels up from the test data folder. A trailing slash in QV_TEST_DATA would use
        // up one of those steps and give the wrong folder.
        qv::Resources::SetRoot(std::filesystem::path(QV_TEST_DATA).parent_path().parent_path() / "assets");
        anim = rig->AddComponent<qv::Animator>();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on an animator
        // without its controller.
        ASSERT_TRUE(anim->SetController("Animators/Rider"));
        // The rider's visual component answers the jump clips' event as the game's does.
        recorder->known = {"ResetJumped"};
        // The handler does not look at which event came: whatever reaches it clears the flag, in
        // the middle of the Advance that crossed the event.
        recorder->onEvent = [this](const qv::AnimationEvent&) { anim->SetBool("isJumped", false); };
    }
    void TearDown() override {
        qv::Resources::SetRoot(savedRoot);
        AnimTestFixture::TearDown();
    }
    // Steps of 1/60 s let the graph move on between frames; one long advance would not be the
    // same.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            anim->Advance(1.0f / 60);
    }
    // What the racer's reset does to the animator.
    void ResetAnimation() {
        // "PoleType", "DanceType", "YVelocity" and the other triggers keep their values, so a case
        // that depends on them has to set them itself. "Finish" stays pending until the next
        // frame, so callers run one before they start riding again.
        anim->SetSpeed(1);
        for (const char* b : {"OnGround", "OnWall", "isJumped", "OnZipline", "OnPole", "OnLadder", "OnRope",
                              "OnSwing", "OnRamp", "OnAir"})
            anim->SetBool(b, false);
        anim->SetInteger("RunType", 0);
        anim->SetInteger("Hand", 0);
        anim->SetTrigger("Finish");
    }
    // Expects a rider who is back in "Idle". The assertion leaves only this helper when it fails;
    // the calling test carries on.
    void Riding() {
        anim->SetTrigger("Start");
        anim->SetBool("OnGround", true);
        Frames(2);
        ASSERT_EQ(anim->CurrentStateName(), "run");
    }
    // Plays the state directly instead of waiting for a transition. Both flags are set before the
    // next frame, so the graph first looks at the new state with the jump already marked.
    void Jump(const char* state, float from = 0.0f) {
        anim->Play(state, 0, from);
        anim->SetBool("isJumped", true);
        anim->SetBool("OnGround", false);
    }

    qv::Animator* anim = nullptr;
    std::filesystem::path savedRoot;
};

TEST_F(RiderControllerTest, LoadsWithoutALogLineAndHoldsEveryNameTheRacerUses) {
    // The message is evaluated only on failure, when the log has at least one entry, so reading
    // the first one is valid.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries()[0].text;
    const char* states[] = {"Idle",           "run",      "Jump Start",   "Jump Turn Round",
                            "Jump Back Flip", "Jump Fly", "Jump One Hand"};
    for (const char* s : states)
        EXPECT_TRUE(anim->HasState(s)) << s;
    const std::vector<std::pair<const char*, Type>> params = {
        {"OnGround", Type::Bool}, {"OnAir", Type::Bool},      {"OnWall", Type::Bool},
        {"isJumped", Type::Bool}, {"OnLadder", Type::Bool},   {"OnPole", Type::Bool},
        {"OnRope", Type::Bool},   {"OnSwing", Type::Bool},    {"OnZipline", Type::Bool},
        {"OnRamp", Type::Bool},   {"RunType", Type::Int},     {"Hand", Type::Int},
        {"PoleType", Type::Int},  {"YVelocity", Type::Float}, {"DanceType", Type::Float},
        {"CaHan", Type::Trigger}, {"Start", Type::Trigger},   {"Finish", Type::Trigger},
        {"Dance", Type::Trigger}};
    const auto* c = anim->Controller();
    for (const auto& [name, type] : params) {
        int i = c->FindParameter(name);
        // A missing name gives a negative index, which must stop the test before it is used on the
        // next line.
        ASSERT_GE(i, 0) << name;
        EXPECT_EQ(c->Parameters()[i].type, type) << name;
    }
    // Shop previews play the trick animations by name with a side suffix.
    for (const char* trick : {"Dance_Wave", "Dance_FistPump", "Dance_WheelieSpin", "Dance_Moonwalk",
                              "Dance_RobotPop", "Dance_GrandBow", "Dance_Handstand", "Dance_AirGuitar",
                              "Dance_ChickenStrut", "Dance_BackflipCheer"})
        for (const char* side : {"_R", "_L"})
            EXPECT_TRUE(anim->HasState(std::string(trick) + side)) << trick << side;
    // No frame has run yet, so this is the state the controller starts in.
    EXPECT_EQ(anim->CurrentStateName(), "Idle");
}

TEST_F(RiderControllerTest, AJumpClearsIsJumpedThroughItsClipEventThenFallsAndLands) {
    Riding();
    Jump("Jump Start");
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Jump Start") << "nothing may pull the rider out of a fresh jump";
    // With "OnAir" set the graph could go to "Fall", but "isJumped" holds the jump until the
    // clip's event clears it.
    anim->SetBool("OnAir", true);
    Frames(40);  // 0.67 s of a 0.8 s clip: before the event at 0.9
    EXPECT_TRUE(anim->GetBool("isJumped"));
    EXPECT_EQ(anim->CurrentStateName(), "Jump Start");
    // This makes 47 frames since the jump, 0.783 s, or 0.98 of the clip. The event at 0.9 * 0.8 =
    // 0.72 s is passed, but the clip has not ended, so it is the event that clears the flag.
    Frames(6);  // crosses 0.9
    EXPECT_FALSE(anim->GetBool("isJumped"));
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Fall");
    anim->SetBool("OnAir", false);
    anim->SetBool("OnGround", true);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "run");
}

TEST_F(RiderControllerTest, ParametersSelectTheirStates) {
    struct Case {
        const char* name;
        std::function<void(qv::Animator&)> set;
        const char* expected;
    };
    auto flag = [](const char* f) { return [f](qv::Animator& a) { a.SetBool(f, true); }; };
    const std::vector<Case> cases = {
        {"ladder", flag("OnLadder"), "Ladder"},
        {"pole, gliding",
         [](qv::Animator& a) {
             // The type is written in both pole cases because the reset leaves it alone; otherwise
             // the result would depend on the order of the cases.
             a.SetInteger("PoleType", 0);
             a.SetBool("OnPole", true);
         },
         "Pole Glide"},
        {"pole, gliding new",
         [](qv::Animator& a) {
             a.SetInteger("PoleType", 1);
             a.SetBool("OnPole", true);
         },
         "Pole Glide New"},
        {"rope", flag("OnRope"), "Rope"},
        {"swing", flag("OnSwing"), "Swing"},
        {"zipline", flag("OnZipline"), "Zipline"},
        {"ramp", flag("OnRamp"), "Ramp"},
        {"fast wall slide",
         [](qv::Animator& a) {
             a.SetBool("OnGround", false);
             a.SetBool("OnWall", true);
         },
         "Wall Slide"},
        {"force area on the ground", [](qv::Animator& a) { a.SetInteger("RunType", 1); }, "Force Run"},
        {"leaving the ground",
         [](qv::Animator& a) {
             a.SetBool("OnGround", false);
             a.SetBool("OnAir", true);
         },
         "Fall"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one animator. The reset clears the last case's flags, and the frame
        // after it uses up "Finish" and returns to "Idle", from where Riding can start.
        ResetAnimation();
        Frames(1);
        Riding();
        c.set(*anim);
        Frames(2);
        EXPECT_EQ(anim->CurrentStateName(), c.expected);
    }
}

TEST_F(RiderControllerTest, JumpsPlayedOverHeldParametersAreNotUndone) {
    // A wall jump leaves "OnWall" set until the state machine's next frame; a ramp jump leaves
    // "OnRamp" set until the racer leaves the ramp volume.
    struct Case {
        // holding is the flag that leads into the attached state and stays set during the jump;
        // from is the start point handed to Play.
        const char* name;
        const char* holding;
        const char* attached;
        const char* jump;
        float from;
    };
    const Case cases[] = {
        {"wall jump", "OnWall", "Wall Slide", "Jump Start", 0.0f},
        {"ramp jump", "OnRamp", "Ramp", "Jump Turn Round", 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAnimation();
        Frames(1);
        Riding();
        anim->SetBool("OnGround", false);
        anim->SetBool(c.holding, true);
        Frames(2);
        ASSERT_EQ(anim->CurrentStateName(), c.attached);
        // The holding flag is left on deliberately: a graph that looked at it alone would pull the
        // rider back to the attached state within the next 5 frames.
        Jump(c.jump, c.from);
        Frames(5);
        EXPECT_EQ(anim->CurrentStateName(), c.jump);
    }
}

TEST_F(RiderControllerTest, HandOverHandUnderAForceArea) {
    Riding();
    anim->SetInteger("RunType", 1);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "Force Run");
    anim->SetTrigger("CaHan");
    // The sign picks the side once the clip is over; -1 leads to the left hand state.
    anim->SetInteger("Hand", -1);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "CaHan");
    // 45 frames are 0.75 s, just over the length of the clip.
    Frames(45);  // the 0.7 s clip ends, the side comes from "Hand"
    EXPECT_EQ(anim->CurrentStateName(), "Force Hand L");
    anim->SetInteger("RunType", 0);
    anim->SetInteger("Hand", 0);
    Frames(1);
    EXPECT_EQ(anim->CurrentStateName(), "run");
}

TEST_F(RiderControllerTest, TheFinishResetsToIdleThenDancesOnTheSideOfTravel) {
    struct Case {
        float danceType;
        const char* expected;
    };
    // The sign gives the side and the size counts the tricks from 1, in the order the loading test
    // lists them: 3 is the wheelie spin, -1 the wave to the left. 0 and 42 match no trick, so the
    // rider stays in "Idle".
    const Case cases[] = {{3, "Dance_WheelieSpin_R"},
                          {-3, "Dance_WheelieSpin_L"},
                          {10, "Dance_BackflipCheer_R"},
                          {-1, "Dance_Wave_L"},
                          {0, "Idle"},
                          {42, "Idle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.danceType);
        Riding();
        ResetAnimation();
        anim->SetFloat("DanceType", c.danceType);
        // "Finish" is still pending from the reset, so both triggers are set at once. The graph
        // has to take "Finish" into "Idle" first and only then use "Dance", all within 3 frames.
        anim->SetTrigger("Dance");
        Frames(3);
        EXPECT_EQ(anim->CurrentStateName(), c.expected);
        EXPECT_FALSE(anim->IsTriggerSet("Dance")) << "an unmatched dance must not wait for a later Idle";
        EXPECT_FALSE(anim->IsTriggerSet("Finish"));
        // Leaves the dance again, so the next case's Riding starts from "Idle".
        ResetAnimation();
        Frames(1);
    }
}

TEST_F(RiderControllerTest, PreviewPosesStayPutWithUntouchedParameters) {
    for (const char* pose : {"Idle", "run", "Dance_Moonwalk_R"}) {
        anim->Play(pose);
        // 240 frames are 4 s, time enough for a transition that needs no parameter, such as one at
        // the end of a clip, to show itself.
        Frames(240);
        EXPECT_EQ(anim->CurrentStateName(), pose);
    }
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
