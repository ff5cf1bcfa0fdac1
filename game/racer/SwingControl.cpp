/*
 * Hangs a racer on a swing by reparenting its transform, then puts the former parent back on
 * release. StartSwing copies the exit values, sets the OnSwing state and remembers the parent;
 * FixedUpdate holds the racer in place from then on, and ExitSwing hands it over to OnAir. The
 * hold needs both CurSwing and the OnSwing state, so losing either one ends it.
 */
#include "game/racer/SwingControl.h"

#include "game/racer/PlayerController.h"
#include "game/racer/Swing.h"
#include "game/shared/GameDefine.h"

namespace quorvex {

namespace {

using PlayerState = GameDefine::PlayerState;

const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

void SwingControl::Awake() {
    control = GetComponent<PlayerController>();
}

void SwingControl::FixedUpdate() {
    PlayerController* racer = control.Get();
    if (!racer || !CurSwing || racer->GetState() != PlayerState::OnSwing)
        return;
    qv::Transform& t = racer->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(kNoRotation);
    racer->ResetVelocity();
}

bool SwingControl::StartSwing(Swing* swing) {
    PlayerController* racer = control.Get();
    if (!racer || !swing)
        return false;
    // The attach call repeats on every physics step inside the volume, so the last-platform test
    // keeps a racer that has just let go from being hung again at once. StateManager calls
    // ResetLastPlatform on a landing or wall contact.
    if (!racer->GetInteractionState() || racer->GetLastPlatform() == swing)
        return false;
    if (!swing->HasHangPoint())
        return false;

    exitForce = swing->exitForce;
    exitGravity = swing->exitGravity;
    racer->ResetAreaForce();
    racer->ResetVelocity();
    racer->UpdateState(PlayerState::OnSwing);
    racer->SetAnimBool("OnAir", false);
    racer->SetDoubleJumpState(false);
    racer->SetAnimBool("OnSwing", true);
    racer->SetLastPlatform(swing);
    racer->ResetAnimOffset();
    CurSwing = swing;

    // The racer hangs on the side away from where it will be thrown.
    qv::Transform& point = swing->SwingPoint->GetTransform();
    // With an exit x of 14, a local x of 0.5 becomes -0.5, and a later attach leaves it there. An
    // exit x of 0 is handled like a negative one.
    glm::vec3 local = point.LocalPosition();
    const float exitX = swing->GetExitDirection().x;
    if ((exitX > 0.0f && local.x > 0.0f) || (exitX <= 0.0f && local.x < 0.0f)) {
        local.x = -local.x;
        point.SetLocalPosition(local);
    }

    qv::Transform& t = racer->GetTransform();
    qv::Transform* parent = t.Parent();
    // Recorded before SetParent below, which replaces the parent with the hang point.
    homeParent = parent ? &parent->GetGameObject() : nullptr;
    homeIsRoot = parent == nullptr;
    t.SetParent(&point, true);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(kNoRotation);
    return true;
}

void SwingControl::ExitSwing() {
    PlayerController* racer = control.Get();
    if (!racer || racer->GetState() != PlayerState::OnSwing)
        return;
    qv::Transform& t = racer->GetTransform();
    // A home parent destroyed meanwhile leaves the racer a root object.
    qv::GameObject* home = homeParent.Get();
    t.SetParent(home && !homeIsRoot ? &home->GetTransform() : nullptr, true);
    StopAllRoutines();
    racer->UpdatePlayerPosition();
    glm::vec3 p = t.Position();
    p.z = 0.0f;
    t.SetPosition(p);
    t.SetRotation(kNoRotation);
    racer->SetAnimBool("OnSwing", false);
    racer->UpdateState(PlayerState::OnAir);
    // Uses the copy taken when attaching, so the swing itself is not consulted here.
    racer->DisableMoveForce(exitGravity);
    CurSwing.Reset();
}

void SwingControl::StopControl() {
    StopAllRoutines();
    if (PlayerController* racer = control.Get())
        racer->GetTransform().SetRotation(kNoRotation);
    CurSwing.Reset();
}

}  // namespace quorvex
