/*
 * Turns the physics callbacks of the racer's trigger volume into calls on the racer, its obstacle
 * controllers, and the coin and tutorial interfaces. Awake has to resolve the racer first, since
 * each handler returns at once without one. A handler then tries its rules on the touched object
 * from top to bottom, so their order decides what an object with several matching components does.
 * The lookups are stored in member references even when the rest of a rule's condition fails, so a
 * set reference does not mean that its rule ran.
 */
#include "game/racer/TriggerManager.h"

#include <cstring>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/racer/BreakForce.h"
#include "game/racer/DirectionCheck.h"
#include "game/racer/ForceArea.h"
#include "game/racer/ICoinCollector.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/ITutorialPoints.h"
#include "game/racer/LevelFinish.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RacerClock.h"
#include "game/racer/Ramp.h"
#include "game/racer/RampControl.h"
#include "game/racer/Teleport.h"
#include "game/racer/Trampoline.h"

#include "game/racer/LadderControl.h"
#include "game/racer/LadderExit.h"
#include "game/racer/LadderPlatform.h"
#include "game/racer/PoleControl.h"
#include "game/racer/PolePlatform.h"
#include "game/racer/Rope.h"
#include "game/racer/RopeControl.h"
#include "game/racer/RopeExit.h"
#include "game/racer/Swing.h"
#include "game/racer/SwingControl.h"
#include "game/racer/Zipline.h"
#include "game/racer/ZiplineControl.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

// Bits of TriggerManager::warnedMissing.
constexpr std::uint32_t kNoZiplineControl = 1u << 0;
constexpr std::uint32_t kNoLadderControl = 1u << 1;
constexpr std::uint32_t kNoSwingControl = 1u << 2;
constexpr std::uint32_t kNoPoleControl = 1u << 3;
// Shared by the rope and the rope exit: whichever is touched first without a RopeControl uses up
// the one warning.
constexpr std::uint32_t kNoRopeControl = 1u << 4;
constexpr std::uint32_t kNoRampControl = 1u << 5;

float Now() {
    return float(RacerClock::Now());
}

// The visual half of the racer, or null (the racer keeps `curPlayerBase` valid for its own
// hierarchy's lifetime).
IRacerVisual* VisualOf(PlayerController& racer) {
    return racer.curPlayerBase;
}

// Whether the racer's normalized move direction points along the line's forward direction. A racer
// without a direction (length 0) crosses nothing.
bool CrossesForward(const glm::vec3& moveDirection, const glm::vec3& finishDirection) {
    const float length = glm::length(moveDirection);
    // Written as a negated comparison so that a NaN length is turned away too; `length <= 1e-6f`
    // would let it through to the division.
    if (!(length > 1e-6f))
        return false;
    // Only the sign counts: for a finish direction of (1, 0, 0), moving along (2, 0, 0) gives 1
    // and crosses, (-2, 0, 0) gives -1 and does not, and a right angle gives 0 and does not.
    return glm::dot(moveDirection / length, finishDirection) > 0.0f;
}

}  // namespace

void TriggerManager::DescribeFields(qv::FieldTableBuilder<TriggerManager>& b) {
    b.Name("TriggerManager")
        .Field("control", &TriggerManager::control)
        .Field("rampcon", &TriggerManager::rampcon);
}

// Compares the text of the names, because equal names need not share one address. The object keeps
// ownership of the component returned.
qv::Component* TriggerManager::FindComponentNamed(const qv::GameObject& object, const char* typeName) {
    for (const auto& c : object.Components())
        if (std::strcmp(c->TypeName(), typeName) == 0)
            return c.get();
    return nullptr;
}

void TriggerManager::Awake() {
    if (!control) {
        control = GetGameObject().GetComponentInParent<PlayerController>();
        if (control)
            qv::Log::Warning("TriggerManager '" + GetGameObject().Path() +
                             "': control is not set in the template; using the racer above it");
        else
            qv::Log::Error("TriggerManager '" + GetGameObject().Path() +
                           "': no racer (control unset and no PlayerController above); track objects "
                           "will not act on anything");
    }
    PlayerController* racer = control.Get();
    // Without a racer the controller references stay unset and InitTrigger is not called.
    if (!racer)
        return;
    const qv::GameObject& host = racer->GetGameObject();
    ziplineControl = host.GetComponent<ZiplineControl>();
    ropeControl = host.GetComponent<RopeControl>();
    ladderControl = host.GetComponent<LadderControl>();
    swingControl = host.GetComponent<SwingControl>();
    poleControl = host.GetComponent<PoleControl>();
    // Unlike the five lookups above, which overwrite their reference even with null, this one
    // keeps the template's `rampcon` when the racer's object carries no RampControl.
    if (RampControl* found = host.GetComponent<RampControl>())
        rampcon = found;
    // Comes last so that the racer is handed a trigger handler whose controllers are already
    // looked up.
    racer->InitTrigger(this);
}

// Tests and sets one bit of `warnedMissing`. With the mask at 1, a missing SwingControl (bit value
// 4) gives 1 & 4 = 0, so it logs and the mask becomes 5; the next time 5 & 4 is nonzero and it
// stays quiet.
void TriggerManager::WarnMissing(const char* what, std::uint32_t bit) {
    if (warnedMissing & bit)
        return;
    warnedMissing |= bit;
    qv::Log::Warning("TriggerManager '" + GetGameObject().Path() + "': the racer touched " + what +
                     " but has no controller for it; ignored");
}

// Returning false lets the caller go on to its later rules. That matters while staying in a
// volume: a marker the racer already follows must not block the other components on the same
// object at every step.
bool TriggerManager::ForceDirection(PlayerController& racer, const DirectionCheck& marker) const {
    if (DirectionCheck::SameDirection(racer.GetMoveDirection(), marker.MoveDirection) ||
        racer.GetState() == PlayerState::OnZipline)
        return false;
    racer.SetMoveDirection(marker.MoveDirection);
    return true;
}

void TriggerManager::OnTriggerEnter(qv::Collider& other) {
    PlayerController* racer = control.Get();
    if (!racer)
        return;
    const qv::GameObject& object = other.GetGameObject();

    // Coins count for the human racer whether the race runs or not; for opponents a coin is just
    // another object and the rules go on.
    if (qv::Component* found = FindComponentNamed(object, "Coin"); found && racer->IsHumanRacer()) {
        coin = found;
        ICoinCollector::Get().EatCoin(*found);
        return;
    }
    if (!racer->isGamePlaying)
        return;

    // The assignment inside the condition is intended, here and in the rules below: it stores the
    // lookup and tests it for null in one go.
    if ((levelFinish = object.GetComponent<LevelFinish>())) {
        // Crossing backward counts nothing and goes on with the other rules.
        if (CrossesForward(racer->GetMoveDirection(), levelFinish->GetFinishDirection())) {
            racer->OnLapFinished(levelFinish.Get());
            return;
        }
    }
    if (qv::Component* found = FindComponentNamed(object, "Key")) {
        key = found;
        racer->EatKey(found);
        return;
    }
    if ((directionCheck = object.GetComponent<DirectionCheck>()) && ForceDirection(*racer, *directionCheck))
        return;
    // With the last jump at 12.0 s, entering at 12.05 s falls through to the later rules and
    // entering at 12.25 s launches. OnTriggerStay has no trampoline rule, so a launch refused here
    // is not tried again until the racer enters anew.
    if ((trampoline = object.GetComponent<Trampoline>()) && Now() - racer->GetLastJumpPlayTime() > 0.1f) {
        if (trampoline->disabledXVelocity) {
            // The launch arc is flown without the forward pull, toward the side it points to.
            racer->SetMoveDirection(trampoline->GetMoveDirection());
            racer->UpdateState(PlayerState::OnAir);
            // The old velocity has to go before the launch below; clearing it afterwards would
            // wipe out the impulse.
            racer->ResetVelocity();
            racer->DisableMoveForce();
        }
        // A `jumpPower` of 5 and a `jumpDirection` of (-1, 2, 0) give the impulse (-5, 10, 0).
        // GetJumpType is asked once per launch because a Random trampoline draws again on each
        // call.
        racer->TrampolineJump(trampoline->GetJumpDirection(), trampoline->GetJumpType());
        return;
    }
    // The collider switched off and the platform set here are undone by the ramp rule of
    // OnTriggerExit, so a change to one needs the matching change to the other.
    if ((ramp = object.GetComponent<Ramp>()) && racer->GetState() != PlayerState::OnRamp) {
        if (IRacerVisual* visual = VisualOf(*racer))
            visual->SetBikeColliderState(false);
        racer->UpdateState(PlayerState::OnRamp);
        racer->SetLastPlatform(ramp.Get());
        return;
    }
    if ((forceArea = object.GetComponent<ForceArea>())) {
        forceArea->ApplyAreaForce(*racer);
        return;
    }
    // There is no matching rule in OnTriggerStay, so the force is added once per entry, whereas a
    // force area acts again at each step.
    if ((breakForce = object.GetComponent<BreakForce>())) {
        racer->AddForce(breakForce->GetBreakForce(), qv::ForceMode::VelocityChange);
        return;
    }
    if ((poleObject = object.GetComponent<PolePlatform>()) && racer->GetState() != PlayerState::OnPole) {
        // The return below is reached with or without a controller: a missing one costs a warning,
        // and the later rules are still not tried.
        WithControl(poleControl, "a pole", kNoPoleControl,
                    [&](PoleControl& c) { c.StartPole(poleObject.Get()); });
        return;
    }
    if ((rope = object.GetComponent<Rope>()) && racer->GetState() != PlayerState::OnRope) {
        WithControl(ropeControl, "a rope", kNoRopeControl,
                    [&](RopeControl& c) { c.StartRope(rope->GetClosestRope(racer)); });
        return;
    }
    if ((ropeExit = object.GetComponent<RopeExit>()) && racer->GetState() == PlayerState::OnRope) {
        WithControl(ropeControl, "a rope exit", kNoRopeControl, [&](RopeControl& c) { c.ExitRope(); });
        return;
    }
    if ((ladderExit = object.GetComponent<LadderExit>()) && racer->GetState() == PlayerState::OnLadder) {
        WithControl(ladderControl, "a ladder exit", kNoLadderControl,
                    [&](LadderControl& c) { c.ExitLadder(); });
        return;
    }
    // Ends the handling even when the teleport has no destination and leaves the racer where it
    // is.
    if ((teleporter = object.GetComponent<Teleport>())) {
        teleporter->TeleportPlayer(*racer);
        return;
    }
    // Being last, this is reached only when no earlier rule has returned, so a tutorial point
    // sharing its object with, say, a force area is not reported.
    if (qv::Component* found = FindComponentNamed(object, "TutorialPoint")) {
        tutorialPoint = found;
        ITutorialPoints::Get().EnterTutorialPoint(*found);
    }
}

// Repeats for as long as the overlap lasts, so the state checks are what stop a zipline, ladder or
// swing from being started again once the racer is on it.
void TriggerManager::OnTriggerStay(qv::Collider& other) {
    PlayerController* racer = control.Get();
    if (!racer || !racer->isGamePlaying)
        return;
    const qv::GameObject& object = other.GetGameObject();

    if ((directionCheck = object.GetComponent<DirectionCheck>()) && ForceDirection(*racer, *directionCheck))
        return;
    if ((zipline = object.GetComponent<Zipline>()) && racer->GetState() != PlayerState::OnZipline) {
        WithControl(ziplineControl, "a zipline", kNoZiplineControl,
                    [&](ZiplineControl& c) { c.StartZipline(zipline.Get()); });
        return;
    }
    if ((ladder = object.GetComponent<LadderPlatform>()) && racer->GetState() != PlayerState::OnLadder) {
        WithControl(ladderControl, "a ladder", kNoLadderControl,
                    [&](LadderControl& c) { c.StartLadder(ladder.Get()); });
        return;
    }
    if ((swing = object.GetComponent<Swing>()) && racer->GetState() != PlayerState::OnSwing) {
        // Runs before the controller lookup, so the swing itself is started even for a racer that
        // has no SwingControl.
        swing->StartSwing();
        WithControl(swingControl, "a swing", kNoSwingControl,
                    [&](SwingControl& c) { c.StartSwing(swing.Get()); });
        return;
    }
    if ((forceArea = object.GetComponent<ForceArea>())) {
        forceArea->ApplyAreaForce(*racer);
        return;
    }
    // Also catches a racer that gets onto the rope while already inside the exit volume, when no
    // new enter callback would come.
    if ((ropeExit = object.GetComponent<RopeExit>()) && racer->GetState() == PlayerState::OnRope) {
        WithControl(ropeControl, "a rope exit", kNoRopeControl, [&](RopeControl& c) { c.ExitRope(); });
        return;
    }
    // Changes the state only. It puts a racer that is inside the ramp in another state back to
    // OnRamp, which the exit rule requires before it cleans up.
    if ((ramp = object.GetComponent<Ramp>()) && racer->GetState() != PlayerState::OnRamp)
        racer->UpdateState(PlayerState::OnRamp);
}

void TriggerManager::OnTriggerExit(qv::Collider& other) {
    PlayerController* racer = control.Get();
    // `isGamePlaying` is deliberately not tested here: a race that ends inside a volume must still
    // release the racer from it.
    if (!racer)
        return;
    const qv::GameObject& object = other.GetGameObject();

    if ((forceArea = object.GetComponent<ForceArea>())) {
        racer->LevelForceArea();
        return;
    }
    if ((ramp = object.GetComponent<Ramp>()) && racer->GetState() == PlayerState::OnRamp) {
        if (RampControl* c = rampcon.Get()) {
            c->ExitRamp();
        } else {
            // Without its controller the racer would stay OnRamp for good (the state machine stands
            // still there); give it back to the state machine.
            WarnMissing("the end of a ramp", kNoRampControl);
            racer->SetAnimBool("OnRamp", false);
            racer->UpdateState(PlayerState::OnAir);
        }
        if (IRacerVisual* visual = VisualOf(*racer))
            visual->SetBikeColliderState(true);
        racer->ResetLastPlatform();
        return;
    }
    // Entering is reported only while the race runs but leaving is not restricted, so
    // ExitTutorialPoint can come without an EnterTutorialPoint before it.
    if (qv::Component* found = FindComponentNamed(object, "TutorialPoint")) {
        tutorialPoint = found;
        ITutorialPoints::Get().ExitTutorialPoint(*found);
    }
}

}  // namespace quorvex
