#include "game/racer/CollisionManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "game/racer/DirectionCheck.h"
#include "game/racer/FlipPlatform.h"
#include "game/racer/IRacerVisual.h"
#include "game/racer/PlayerController.h"
#include "game/racer/Ramp.h"
#include "game/racer/RampControl.h"

namespace quorvex {

void CollisionManager::DescribeFields(qv::FieldTableBuilder<CollisionManager>& b) {
    b.Name("CollisionManager")
        .Field("control", &CollisionManager::control)
        .Field("rampcon", &CollisionManager::rampcon);
}

void CollisionManager::Awake() {
    if (!control) {
        control = GetGameObject().GetComponentInParent<PlayerController>();
        if (control)
            qv::Log::Warning("CollisionManager '" + GetGameObject().Path() +
                             "': control is not set in the template; using the racer above it");
        else
            qv::Log::Error("CollisionManager '" + GetGameObject().Path() +
                           "': no racer (control unset and no PlayerController above); flip platforms "
                           "will not act on anything");
    }
    if (!rampcon && control)
        rampcon = control->GetComponent<RampControl>();
}

void CollisionManager::FixedUpdate() {
    PlayerController* racer = control.Get();
    if (!racer || racer->isGamePlaying)
        return;
    for (Contact& c : contacts)
        c.applied = false;
}

CollisionManager::Contact* CollisionManager::Find(const FlipPlatform* platform) {
    for (Contact& c : contacts)
        if (c.platform.Get() == platform)
            return &c;
    return nullptr;
}

bool CollisionManager::UsableFactor(float factor, const FlipPlatform& platform, const char* which) {
    if (std::isfinite(factor) && factor != 0.0f)
        return true;
    if (!warnedFactor)
        qv::Log::Warning("FlipPlatform '" + platform.GetGameObject().Path() + "': " + which + " " +
                         std::to_string(factor) + " cannot be applied and divided out again; ignored");
    warnedFactor = true;
    return false;
}

void CollisionManager::OnCollisionEnter(const qv::Collision& collision) {
    PlayerController* racer = control.Get();
    if (!racer || !collision.gameObject)
        return;
    FlipPlatform* platform = collision.gameObject->GetComponent<FlipPlatform>();
    if (!platform)
        return;
    if (Contact* known = Find(platform)) {
        ++known->pairs;
        return;
    }
    // Forget entries whose platform is gone without an exit (a component removed on its own).
    contacts.erase(
        std::remove_if(contacts.begin(), contacts.end(), [](const Contact& c) { return !c.platform; }),
        contacts.end());
    Contact contact;
    contact.platform = platform;
    contact.pairs = 1;
    if (racer->isGamePlaying)
        Apply(*racer, *platform, contact);
    contacts.push_back(contact);
}

void CollisionManager::Apply(PlayerController& racer, FlipPlatform& platform, Contact& contact) {
    flipPlatform = &platform;
    if (!DirectionCheck::SameDirection(racer.GetMoveDirection(), platform.MoveDirection))
        racer.SetMoveDirection(platform.MoveDirection);
    contact.applied = true;
    contact.isRamp = platform.IsRamp;
    contact.speedFactor = UsableFactor(platform.GetSpeedMultipler(), platform, "speed factor")
                              ? platform.GetSpeedMultipler()
                              : 1.0f;
    if (platform.IsRamp) {
        if (RampControl* ramp = rampcon.Get())
            ramp->StartRamp();
        contact.jumpFactor =
            UsableFactor(platform.GetJumpPower(), platform, "jump factor") ? platform.GetJumpPower() : 1.0f;
        racer.UpdateJumpPower(contact.jumpFactor);
    }
    racer.UpdateSpeedMultiplier(contact.speedFactor);
}

void CollisionManager::OnCollisionExit(const qv::Collision& collision) {
    PlayerController* racer = control.Get();
    if (!racer || !collision.gameObject)
        return;
    const FlipPlatform* platform = collision.gameObject->GetComponent<FlipPlatform>();
    if (!platform)
        return;
    Contact* known = Find(platform);
    if (!known || --known->pairs > 0)
        return;
    const Contact ended = *known;
    contacts.erase(contacts.begin() + (known - contacts.data()));
    if (flipPlatform.Get() == platform)
        flipPlatform.Reset();
    if (ended.applied && racer->isGamePlaying)
        Remove(*racer, ended);
}

void CollisionManager::Remove(PlayerController& racer, const Contact& contact) {
    racer.UpdateSpeedMultiplier(1.0f / contact.speedFactor);
    if (contact.isRamp) {
        racer.UpdateJumpPower(1.0f / contact.jumpFactor);
        if (IRacerVisual* visual = racer.curPlayerBase)
            visual->SetRampSmokeState(false);
    }
}

}  // namespace quorvex
