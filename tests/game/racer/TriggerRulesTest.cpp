#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TriggerTestRig.h"
#include "game/core/Key.h"
#include "game/racer/BreakForce.h"
#include "game/racer/DirectionCheck.h"
#include "game/racer/ForceArea.h"
#include "game/racer/LevelFinish.h"
#include "game/racer/Ramp.h"
#include "game/racer/Teleport.h"
#include "game/racer/Trampoline.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;
using AddParts = std::function<void(TriggerTestRig&, qv::GameObject&)>;

// What the track did to the racer, as words in a fixed order (each once).
struct Seen {
    bool coin = false, lap = false, key = false, direction = false, launch = false, ramp = false,
         area = false, brake = false, teleport = false, tutorial = false, tutorialExit = false;
    std::string Text() const {
        std::string out;
        auto add = [&](bool on, const char* word) {
            if (on)
                out += out.empty() ? word : std::string(" ") + word;
        };
        add(coin, "coin");
        add(lap, "lap");
        add(key, "key");
        add(direction, "direction");
        add(launch, "launch");
        add(ramp, "ramp");
        add(area, "area");
        add(brake, "brake");
        add(teleport, "teleport");
        add(tutorial, "tutorial");
        add(tutorialExit, "tutorial-exit");
        return out;
    }
};

void Observe(TriggerTestRig& rig, Seen& seen) {
    PlayerController& r = rig.h.Racer();
    const glm::vec3 v = r.GetRigidbody()->Velocity();
    seen.coin |= !rig.coins.calls.empty();
    seen.lap |= r.GetLapCount() > 0;
    for (const auto& c : rig.h.host.calls)
        seen.key |= c.rfind("EatKey", 0) == 0;
    seen.direction |= r.GetMoveDirection().x < 0.0f;
    seen.launch |= v.y > 15.0f;  // a trampoline of impulse 56 on mass 2; a plain jump gives 9.75
    seen.ramp |= r.GetState() == S::OnRamp;
    seen.area |= r.IsAreaForceApplied();
    seen.brake |= v.x < -12.0f;  // a brake of 30 against 9.5; turning round never goes below -9.5
    seen.teleport |= r.GetTransform().Position().x > 50.0f;
    for (const auto& c : rig.tutorial.calls) {
        seen.tutorial |= c.rfind("Enter", 0) == 0;
        seen.tutorialExit |= c.rfind("Exit", 0) == 0;
    }
}

// Components for the volume under test.
AddParts WithCoin() {
    return [](TriggerTestRig&, qv::GameObject& o) { o.AddComponent<Coin>(); };
}
AddParts WithFinish(float dx) {
    return [dx](TriggerTestRig&, qv::GameObject& o) {
        o.AddComponent<LevelFinish>()->finishDirection = {dx, 0, 0};
    };
}
AddParts WithKey() {
    return [](TriggerTestRig&, qv::GameObject& o) { o.AddComponent<Key>(); };
}
AddParts WithDirection(float dx) {
    return [dx](TriggerTestRig&, qv::GameObject& o) {
        o.AddComponent<DirectionCheck>()->MoveDirection = {dx, 0, 0};
    };
}
AddParts WithTrampoline() {
    return [](TriggerTestRig&, qv::GameObject& o) {
        auto* t = o.AddComponent<Trampoline>();
        t->jumpPower = 56;
        t->jumpDirection = {0, 1, 0};
    };
}
AddParts WithRamp() {
    return [](TriggerTestRig&, qv::GameObject& o) { o.AddComponent<Ramp>(); };
}
AddParts WithForceArea() {
    return [](TriggerTestRig&, qv::GameObject& o) { o.AddComponent<ForceArea>(); };
}
AddParts WithBrake() {
    return [](TriggerTestRig&, qv::GameObject& o) {
        auto* b = o.AddComponent<BreakForce>();
        b->breakPower = 30;
        b->breakDirection = {-1, 0, 0};
    };
}
AddParts WithTeleport() {
    return [](TriggerTestRig& rig, qv::GameObject& o) {
        qv::GameObject* exit = rig.h.GetWorld().CreateObject("TeleportExit");
        exit->GetTransform().SetPosition({60, 0, 0});
        o.AddComponent<Teleport>()->teleportPosition = exit;
    };
}
AddParts WithTutorialPoint() {
    return [](TriggerTestRig&, qv::GameObject& o) { o.AddComponent<TutorialPoint>(); };
}

struct EnterCase {
    const char* name;
    std::vector<AddParts> components;  // on one volume at x = 12, in this order
    // What acted, in Seen's word order. The stay and exit rules act too where the volume carries
    // their kinds (a tutorial point's exit, for one), so the enter-rule cases pair the kind under
    // test with kinds that have no stay rule.
    std::string expected;
    bool opponent = false;
    bool running = true;      // false: the race stops short of the volume, which then sweeps over the racer
    int lapCount = 2;         // the race's laps (1: the key counts, the racer being in its last lap)
    bool justJumped = false;  // the racer's last jump lies "now" (within 0.1 s) all along
    bool alreadyOnRamp = false;  // a wider ramp volume around the one under test
};

class TriggerEnterRules : public ::testing::TestWithParam<EnterCase> {};

TEST_P(TriggerEnterRules, FirstApplicableRuleActsAndStops) {
    const EnterCase& c = GetParam();
    TriggerTestRig rig;
    rig.h.AddFlatGround(-40.0f, 400.0f);
    rig.h.host.lapCount = c.lapCount;
    PlayerController& racer = rig.PlaceRacer({0, 0, 0});
    if (c.alreadyOnRamp)
        rig.Volume("Outer ramp", {12, 3, 0}, {16, 6, 4})->AddComponent<Ramp>();
    qv::GameObject* volume = rig.Volume("Volume", {12, 3, 0}, {1, 6, 4});
    for (const AddParts& add : c.components)
        add(rig, *volume);

    rig.h.StartRace();
    if (c.opponent)
        racer.isAIPlayer = true;
    Seen seen;
    const double end = rig.h.RaceTime() + 2.0;
    while (rig.h.RaceTime() < end) {
        if (c.justJumped)
            racer.Motion().SetLastJumpPlayTime(1e6f);
        if (!c.running && racer.isGamePlaying && racer.GetTransform().Position().x > 6.0f) {
            // As after the finish: the racer holds still, so the volume passes over it instead.
            racer.isGamePlaying = false;
            volume->GetTransform().SetPosition(racer.GetTransform().Position() + glm::vec3(3, 3, 0));
        }
        if (!racer.isGamePlaying)
            volume->GetTransform().SetPosition(volume->GetTransform().Position() - glm::vec3(0.15f, 0, 0));
        rig.h.Step(1);
        Observe(rig, seen);
    }
    EXPECT_EQ(seen.Text(), c.expected) << rig.Problems();
}

INSTANTIATE_TEST_SUITE_P(
    Table, TriggerEnterRules,
    ::testing::Values(
        EnterCase{"CoinBeforeFinishForHuman", {WithCoin(), WithFinish(1)}, "coin"},
        EnterCase{"OpponentPassesCoinOn", {WithCoin(), WithFinish(1)}, "lap", true},
        EnterCase{"CoinEvenWhenNotRunning", {WithCoin(), WithFinish(1)}, "coin", false, false},
        EnterCase{"NothingElseWhenNotRunning", {WithCoin(), WithFinish(1)}, "", true, false},
        EnterCase{"KeyNotRunning", {WithKey()}, "", false, false, 1},
        EnterCase{"FinishForwardBeforeKey", {WithFinish(1), WithKey()}, "lap", false, true, 1},
        EnterCase{"FinishBackwardGoesOnToKey", {WithFinish(-1), WithKey()}, "key", false, true, 1},
        EnterCase{"DirectionForcedStops", {WithDirection(-1), WithTrampoline()}, "direction"},
        EnterCase{"EqualDirectionGoesOn", {WithDirection(1), WithTrampoline()}, "launch"},
        EnterCase{"TrampolineBeforeBrake", {WithTrampoline(), WithBrake()}, "launch"},
        EnterCase{"TrampolineRightAfterJumpGoesOn",
                  {WithTrampoline(), WithForceArea()},
                  "area",
                  false,
                  true,
                  2,
                  true},
        EnterCase{"RampBeforeBrake", {WithRamp(), WithBrake()}, "ramp"},
        EnterCase{
            "AlreadyOnRampGoesOn", {WithRamp(), WithBrake()}, "ramp brake", false, true, 2, false, true},
        EnterCase{"ForceAreaBeforeBrake", {WithForceArea(), WithBrake()}, "area"},
        EnterCase{"BrakeBeforeTeleport", {WithBrake(), WithTeleport()}, "brake"},
        EnterCase{
            "TeleportBeforeTutorialPoint", {WithTeleport(), WithTutorialPoint()}, "teleport tutorial-exit"},
        EnterCase{"TutorialPointEnterAndExit", {WithTutorialPoint()}, "tutorial tutorial-exit"},
        EnterCase{
            "TutorialPointExitEvenWhenNotRunning", {WithTutorialPoint()}, "tutorial-exit", false, false}),
    [](const ::testing::TestParamInfo<EnterCase>& p) { return std::string(p.param.name); });

// Inside a direction marker the direction is forced again on every physics step — except on a
// zipline, whose line sets the direction.
TEST(TriggerStayRules, DirectionForcedWhileInsideUnlessOnZipline) {
    struct Case {
        S state;
        float expectedX;
    };
    for (const Case& c : {Case{S::OnGround, 1.0f}, Case{S::OnZipline, -1.0f}}) {
        TriggerTestRig rig;
        rig.h.AddFlatGround();
        PlayerController& racer = rig.PlaceRacer({0, 0, 0});
        rig.Volume("Marker", {0, 3, 0}, {30, 6, 4})->AddComponent<DirectionCheck>()->MoveDirection = {1, 0,
                                                                                                      0};
        rig.h.StartRace();
        rig.h.StepSeconds(0.2);
        racer.UpdateState(c.state);
        racer.SetMoveDirection({-1, 0, 0});
        rig.h.StepSeconds(0.1);
        EXPECT_EQ(racer.GetMoveDirection().x, c.expectedX) << "state " << int(c.state);
    }
}

// A racer inside a ramp volume that left OnRamp (here: put into the air by hand) is OnRamp again at
// the next step, without the entry's bike-collider switch.
TEST(TriggerStayRules, RampVolumeKeepsRacerOnRamp) {
    TriggerTestRig rig;
    rig.h.AddFlatGround();
    PlayerController& racer = rig.PlaceRacer({0, 0, 0});
    rig.Volume("Ramp volume", {10, 3, 0}, {30, 6, 4})->AddComponent<Ramp>();
    rig.h.StartRace();
    rig.h.StepSeconds(0.2);
    ASSERT_EQ(racer.GetState(), S::OnRamp);
    racer.UpdateState(S::OnAir);
    rig.h.StepSeconds(0.1);
    EXPECT_EQ(racer.GetState(), S::OnRamp);
    const auto& calls = rig.h.Visual().calls;
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "SetBikeColliderState 0"), 1);
}

}  // namespace
}  // namespace quorvex::test
