/*
 * Keeps one entry per touched flip platform and puts that platform's factors on the racer for as
 * long as the entry lasts. OnCollisionEnter finds or creates the entry and Apply stores in it what
 * it put on the racer. OnCollisionExit merely counts down and marks the entry as ending;
 * FixedUpdate then confirms the distance through StillNear and calls End, which undoes the stored
 * factors.
 */
#include "game/racer/CollisionManager.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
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
    // Runs after the search above, so a racer found there can supply its ramp controller too.
    if (!rampcon && control)
        rampcon = control->GetComponent<RampControl>();
}

void CollisionManager::FixedUpdate() {
    PlayerController* racer = control.Get();
    if (!racer)
        return;
    // The entries stay listed while their flags are cleared, so a platform still touched when the
    // race restarts is not applied again until its contact ends and a new one begins.
    if (!racer->isGamePlaying) {
        for (Contact& c : contacts)
            c.applied = false;
    }
    // Goes backwards because End() erases at i: what shifts down has already been checked.
    for (std::size_t i = contacts.size(); i-- > 0;)
        if (contacts[i].ending && !StillNear(contacts[i]))
            End(i);
}

CollisionManager::Contact* CollisionManager::Find(const FlipPlatform* platform) {
    for (Contact& c : contacts)
        if (c.platform.Get() == platform)
            return &c;
    return nullptr;
}

bool CollisionManager::StillNear(const Contact& contact) const {
    const FlipPlatform* platform = contact.platform.Get();
    PlayerController* racer = control.Get();
    if (!platform || !racer)
        return false;
    const qv::GameObject& target = platform->GetGameObject();
    for (const qv::Ref<qv::Collider>& own : contact.own) {
        glm::vec3 min, max;
        if (!own || !own->WorldBounds(min, max))
            continue;
        // The margin is added on each side: a collider 0.4 high gets a half height of 0.2 + 0.05 =
        // 0.25. The box is aligned to the world axes, like the bounds it comes from.
        const glm::vec3 half = (max - min) * 0.5f + glm::vec3(kNearDistance);
        for (qv::Collider* hit : qv::Physics::OverlapBox(
                 (min + max) * 0.5f, half, glm::quat(1.0f, 0.0f, 0.0f, 0.0f),
                 qv::Layers::MaskOf(target.Layer()), qv::QueryTriggers::Ignore, &racer->GetGameObject()))
            if (&hit->GetGameObject() == &target)
                return true;
    }
    return false;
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
    // A bounce that returns before the entry has ended finds it here, so the factors are not
    // multiplied in a second time.
    Contact* known = Find(platform);
    if (!known) {
        // A new platform takes over from the ones the racer is just leaving, so that their factors
        // and its own are never on together; entries whose platform vanished without an exit go too.
        for (std::size_t i = contacts.size(); i-- > 0;)
            if (contacts[i].ending || !contacts[i].platform)
                End(i);
        contacts.emplace_back();
        known = &contacts.back();
        known->platform = platform;
        if (racer->isGamePlaying)
            Apply(*racer, *platform, *known);
    }
    // Counts collider pairs: with body and bike both touching it is 2, and the first exit leaves
    // 1, so the contact goes on.
    ++known->pairs;
    known->ending = false;
    // Colliders stay listed after their own pair ends, because StillNear() needs them once no pair
    // is left.
    if (qv::Collider* mine = collision.thisCollider) {
        bool listed = false;
        for (const auto& c : known->own)
            listed = listed || c.Get() == mine;
        if (!listed)
            known->own.emplace_back(mine);
    }
}

void CollisionManager::Apply(PlayerController& racer, FlipPlatform& platform, Contact& contact) {
    flipPlatform = &platform;
    // The direction is not stored in the entry, and End() does not turn the racer back.
    if (!DirectionCheck::SameDirection(racer.GetMoveDirection(), platform.MoveDirection))
        racer.SetMoveDirection(platform.MoveDirection);
    contact.applied = true;
    contact.isRamp = platform.IsRamp;
    // A refused factor becomes 1, which changes nothing when multiplied in or divided out. The
    // value used is kept in the entry, so End() does not have to ask the platform again.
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
    if (!collision.gameObject)
        return;
    const FlipPlatform* platform = collision.gameObject->GetComponent<FlipPlatform>();
    if (!platform)
        return;
    // The check for a positive count keeps a surplus exit from driving it below zero.
    if (Contact* known = Find(platform); known && known->pairs > 0 && --known->pairs == 0)
        known->ending = true;
}

void CollisionManager::End(std::size_t index) {
    // Copied first, as the erase below destroys the entry while its factors are still needed.
    const Contact ended = contacts[index];
    contacts.erase(contacts.begin() + std::ptrdiff_t(index));
    // When two platforms are touched together, ending the earlier one leaves the later one in
    // flipPlatform.
    if (flipPlatform.Get() == ended.platform.Get() || !flipPlatform)
        flipPlatform.Reset();
    PlayerController* racer = control.Get();
    if (!racer || !ended.applied || !racer->isGamePlaying)
        return;
    // Undoes Apply() by the reciprocal: a factor of 2 took a multiplier of 1 to 2, and 0.5 brings
    // it back to 1. Neither factor can be 0 here, since UsableFactor() refused that.
    racer->UpdateSpeedMultiplier(1.0f / ended.speedFactor);
    if (ended.isRamp) {
        racer->UpdateJumpPower(1.0f / ended.jumpFactor);
        if (IRacerVisual* visual = racer->curPlayerBase)
            visual->SetRampSmokeState(false);
    }
}

}  // namespace quorvex
