/*
 * Decides when an opponent jumps. Entering a hint volume leads to OnTriggerEnterFun, which turns
 * the volume's TriggerInfo and random draws against hardnessLevel into an order: onUpdate says one
 * is pending, reactionFreezeTime how long to wait, and the climbing and double-jump flags which
 * kind it is. MyUpdate counts the wait down and makes the racer jump, trying again while Jump
 * fails. A plain order ends with one successful jump, while a climbing order keeps jumping until
 * it is withdrawn. The second half of a double jump comes from the routine SecondJumpAfter.
 */
#include "game/opponents/AIPlayerNew.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/opponents/AITriggerManager.h"
#include "game/opponents/TriggerInfo.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"

namespace quorvex {
namespace {

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// A fresh r for one decision: uniform 0..100, both ends included.
int DrawR() {
    return qv::Random::Range(0, 101);
}

constexpr float kSwingRepeatSeconds = 10.0f;

}  // namespace

void AIPlayerNew::DescribeFields(qv::FieldTableBuilder<AIPlayerNew>& b) {
    b.Name("AIPlayerNew")
        .Field("climbingDelayMinValue", &AIPlayerNew::climbingDelayMinValue)
        .Field("climbingDelayMaxValue", &AIPlayerNew::climbingDelayMaxValue)
        .Field("normalJumpDelayMinValue", &AIPlayerNew::normalJumpDelayMinValue)
        .Field("normalJumpDelayMaxValue", &AIPlayerNew::normalJumpDelayMaxValue)
        .Field("doubleJumpDelayMinValue", &AIPlayerNew::doubleJumpDelayMinValue)
        .Field("doubleJumpDelayMaxValue", &AIPlayerNew::doubleJumpDelayMaxValue);
}

void AIPlayerNew::Start() {
    player = GetComponent<PlayerController>();
    // The callback captures this, so the token is kept in a member and reset in OnDestroy.
    startToken = RaceEvents::GameStartedEvent.Subscribe([this](Level*) { OnGameStarted(); });
    if (!player) {
        qv::Log::Warning("AIPlayerNew on '" + GetGameObject().Path() +
                         "': no PlayerController on its object");
        return;
    }
    // Opponents double-jump only when a hint volume asks for it.
    player->SetDoubleJump(false);
    // The hint volumes reach the brain through the racer's trigger body; a racer made into an
    // opponent at run time (test brains) has no hint handler there yet.
    if (qv::Component* trigger = player->GetTrigger()) {
        qv::GameObject& body = trigger->GetGameObject();
        if (!body.GetComponent<AITriggerManager>())
            body.AddComponent<AITriggerManager>()->control = player.Get();
    } else {
        qv::Log::Warning("AIPlayerNew on '" + GetGameObject().Path() +
                         "': the racer has no trigger body; hint volumes will not reach the brain");
    }
}

void AIPlayerNew::OnDestroy() {
    startToken = {};
}

void AIPlayerNew::OnGameStarted() {
    isClimbingUp = false;
    onUpdate = false;
    isDoubleJumpActive = false;
}

void AIPlayerNew::SetAIHardnessLevel(int value) {
    if (value < 0 || value > 100) {
        qv::Log::Warning("limit exceeded: " + std::to_string(value));
        value = std::clamp(value, 0, 100);
    }
    hardnessLevel = float(value);
}

// --- decisions ------------------------------------------------------------------------------------

bool AIPlayerNew::UseOptionalWay() const {
    // r is 0 to 100, so hardness 50 passes on 51 of 101 draws, 100 on each, and 0 still on r = 0.
    return hardnessLevel >= float(DrawR());
}

bool AIPlayerNew::IsUsePerfectWay() const {
    // Taking 30 off the draw makes success more likely: hardness 50 passes up to r = 80, and from
    // 70 on it cannot fail.
    return hardnessLevel >= float(DrawR() - 30);
}

bool AIPlayerNew::IsUseDoubleJump(bool isOptional) const {
    if (!isOptional)
        return true;
    return hardnessLevel >= float(DrawR());
}

// --- delays ---------------------------------------------------------------------------------------

float AIPlayerNew::DrawBetween(float lowEnd, float highEnd) const {
    return qv::Random::Range(lowEnd, highEnd);
}

// Harder opponents react faster. At hardness 50, m is 80, so the delay lies between 20 and 50
// percent of the way from the minimum to the maximum; at 100 both ends meet at the minimum.
float AIPlayerNew::GetNormalJumpDelay() const {
    const float h = hardnessLevel, m = std::min(h + 30.0f, 100.0f);
    return DrawBetween(Lerp(normalJumpDelayMinValue, normalJumpDelayMaxValue, (100.0f - m) / 100.0f),
                       Lerp(normalJumpDelayMinValue, normalJumpDelayMaxValue, (100.0f - h) / 100.0f));
}

float AIPlayerNew::GetSwingJumpDelay() const {
    return GetNormalJumpDelay();
}

float AIPlayerNew::GetClimbingDelay() const {
    const float h = hardnessLevel, m = std::min(h + 30.0f, 100.0f);
    return DrawBetween(Lerp(climbingDelayMinValue, climbingDelayMaxValue, (100.0f - m) / 100.0f),
                       Lerp(climbingDelayMinValue, climbingDelayMaxValue, (100.0f - h) / 100.0f));
}

// Same scheme with fixed ends of 0 and 0.1 seconds: hardness 50 gives 0.02 to 0.05.
float AIPlayerNew::GetDoubleJumpFirstDelay() const {
    const float h = hardnessLevel, m = std::min(h + 30.0f, 100.0f);
    return DrawBetween(Lerp(0.0f, 0.1f, (100.0f - m) / 100.0f), Lerp(0.0f, 0.1f, (100.0f - h) / 100.0f));
}

// The weights are not inverted here, so the gap before the second jump grows with hardness: at 50
// it lies 50 to 80 percent of the way to the maximum.
float AIPlayerNew::GetDoubleJumpDelay() const {
    const float h = hardnessLevel, m = std::min(h + 30.0f, 100.0f);
    return DrawBetween(Lerp(doubleJumpDelayMinValue, doubleJumpDelayMaxValue, h / 100.0f),
                       Lerp(doubleJumpDelayMinValue, doubleJumpDelayMaxValue, m / 100.0f));
}

float AIPlayerNew::GetMinimumNormalJumpDelay() const {
    const float end = Lerp(0.0f, 0.1f, (100.0f - hardnessLevel) / 100.0f);
    return DrawBetween(end, end);
}

// --- hint volumes ---------------------------------------------------------------------------------

void AIPlayerNew::OnTriggerEnterFun(qv::Collider& other) {
    isPerfectClimbingUp = false;
    lastEnteredTriggerGo = &other.GetGameObject();
    // A level adds the TriggerInfo on the hint piece's instance; should a piece ever carry one
    // of its own as well, the level's (added last) is the one meant.
    const std::vector<TriggerInfo*> infos = other.GetGameObject().GetComponents<TriggerInfo>();
    TriggerInfo* info = infos.empty() ? nullptr : infos.back();
    if (!info) {
        reactionFreezeTime = 0.0f;
        onUpdate = true;
        return;
    }

    if (info->isSwing) {
        const float now = float(qv::Time::GameTime());
        // Records of volumes that are gone (an earlier level) can never match again; drop them.
        std::erase_if(triggersEntered, [](const auto& record) { return !record.first; });
        auto found = std::find_if(triggersEntered.begin(), triggersEntered.end(),
                                  [info](const auto& record) { return record.first.Get() == info; });
        if (found != triggersEntered.end()) {
            if (now - found->second > kSwingRepeatSeconds) {
                onUpdate = true;
                reactionFreezeTime = GetSwingJumpDelay();
            }
            // Refreshed even when no order was given: entries at 0, 8 and 16 seconds give one
            // order, since each gap is only 8.
            found->second = now;
        } else {
            triggersEntered.emplace_back(qv::Ref<TriggerInfo>(info), now);
            onUpdate = true;
            reactionFreezeTime = GetSwingJumpDelay();
        }
        return;
    }

    const float h = hardnessLevel;
    // The rules below run in order and later ones override earlier ones: the best-way draw
    // replaces this result, and a double jump that is taken sets onUpdate again.
    onUpdate = info->isOptional ? h >= float(DrawR()) : true;
    if (info->isBestWay)
        onUpdate = h >= float(DrawR() - 30);
    if (info->isDelayedJump)
        reactionFreezeTime = GetNormalJumpDelay();
    // An optional double jump gets a draw of its own, so it can be taken even when the draw for
    // onUpdate failed.
    const bool takeDouble = info->isDoubleJump && (!info->isOptional || h >= float(DrawR()));
    if (takeDouble) {
        reactionFreezeTime =
            info->suddenFirstJumpWhenDoubleJump ? qv::Random::Range(0.0f, 0.05f) : GetDoubleJumpFirstDelay();
        onUpdate = true;
    }
    isDoubleJumpActive = takeDouble;
    // A best-way double volume opens the double jump even if the draw refused it; onUpdate then
    // still follows the best-way draw.
    if (info->isBestWay && info->isDoubleJump)
        isDoubleJumpActive = true;
    isClimbingUp = info->isClimbingUp;
    if (isClimbingUp) {
        if (info->isPerfectClimbingUp) {
            climbingReactionFreezeTime = 0.0f;
            isPerfectClimbingUp = true;
        } else {
            climbingReactionFreezeTime = GetClimbingDelay();
        }
    }
    // A refused optional double still gets a single jump: at hardness 50, draws of 60 and 70 leave
    // both flags false, and this sets onUpdate again.
    if (info->isDoubleJump && info->isOptional && !isDoubleJumpActive)
        onUpdate = true;
}

void AIPlayerNew::OnTriggerExitFun(qv::Collider& other) {
    // When volumes overlap, the next may be entered before this one is left; its order must not be
    // undone by the late exit.
    if (lastEnteredTriggerGo.Get() != &other.GetGameObject())
        return;
    // A plain order still waiting stays pending but loses the rest of its delay, so the next
    // MyUpdate tries the jump.
    reactionFreezeTime = 0.0f;
    if (isClimbingUp)
        onUpdate = false;
    isClimbingUp = false;
}

// --- per frame --------------------------------------------------------------------------------------

void AIPlayerNew::MyUpdate() {
    if (!onUpdate)
        return;
    const float dt = qv::Time::DeltaTime();
    reactionFreezeTime -= dt;
    if (reactionFreezeTime > 0.0f)
        return;
    PlayerController* racer = player.Get();
    if (!racer)
        return;

    if (isClimbingUp) {
        // The climbing delay runs only while CanJump holds, so it measures a reaction from the
        // moment a jump is possible.
        if (racer->CanJump())
            climbingReactionFreezeTime -= dt;
        if (climbingReactionFreezeTime <= 0.0f && racer->Jump()) {
            // Holds the next climbing jump back for at least 0.03 seconds, even when the climbing
            // delay is zero.
            reactionFreezeTime = 0.03f;
            climbingReactionFreezeTime = isPerfectClimbingUp ? 0.0f : GetClimbingDelay();
        }
        return;
    }

    if (racer->Jump()) {
        if (isDoubleJumpActive) {
            // Allowed only after the first jump has succeeded; PlayerJump takes it back after
            // trying the second.
            racer->SetDoubleJump(true);
            StartRoutine(SecondJumpAfter(GetDoubleJumpDelay()));
        }
        onUpdate = false;
    }
}

qv::Routine AIPlayerNew::SecondJumpAfter(float seconds) {
    co_await qv::Seconds{seconds};
    PlayerJump();
}

void AIPlayerNew::PlayerJump() {
    if (PlayerController* racer = player.Get()) {
        racer->Jump();
        // Closed whether or not the jump succeeded, so the next order starts with single jumps
        // only.
        racer->SetDoubleJump(false);
    }
}

}  // namespace quorvex
