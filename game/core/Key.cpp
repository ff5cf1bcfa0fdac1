#include "game/core/Key.h"

#include <cmath>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/core/Time.h"
#include "game/core/IUIGame.h"

namespace quorvex {
namespace {

// Sums of frame times land a hair short of a whole duration; without slack a 0.5 s step at 60 fps
// would take 31 frames.
constexpr float TimeSlack = 1e-5f;

float InOutSine(float t) {
    return -(std::cos(3.14159265358979f * t) - 1.0f) * 0.5f;
}

float OutCubic(float t) {
    const float u = 1.0f - t;
    return 1.0f - u * u * u;
}

}  // namespace

void Key::StopTweens() {
    if (tween != 0)
        StopRoutine(tween);
    tween = 0;
}

void Key::StartBob() {
    StopTweens();
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    tween = StartRoutine(Bob());
}

qv::Routine Key::Bob() {
    qv::Transform& t = GetTransform();
    const glm::vec3 base = t.LocalPosition();
    // One way up and one way back is a cycle; the clock is kept within it so that a key shown for
    // a long race does not lose float precision.
    float clock = 0.0f;
    for (;;) {
        co_await qv::NextFrame{};
        clock = std::fmod(clock + qv::Time::DeltaTime(), 2.0f * BobTime);
        const float leg = clock < BobTime ? clock / BobTime : 2.0f - clock / BobTime;
        t.SetLocalPosition(base + glm::vec3(0.0f, BobHeight * InOutSine(leg), 0.0f));
    }
}

void Key::ShowFly(Void_None_Delegate callback) {
    qv::Transform& t = GetTransform();
    std::optional<glm::vec3> target;
    if (qv::Transform* slot = IUIGame::Get().GetTargetKey()) {
        target = t.Parent() ? t.Parent()->InverseTransformPoint(slot->Position()) : slot->Position();
        target->z = 0.0f;
    }
    ShowFly(
        std::move(callback), [target] { return target; }, glm::vec3(0.0f, 1.0f, 0.0f));
}

void Key::ShowFly(Void_None_Delegate callback, FlyTarget target, glm::vec3 up) {
    StopTweens();
    callbackfun = std::move(callback);
    tween = StartRoutine(Fly(std::move(target), up));
}

qv::Routine Key::Fly(FlyTarget target, glm::vec3 up) {
    qv::Transform& t = GetTransform();
    const glm::vec3 risen = t.LocalPosition() + up * FirstRise;
    const glm::vec3 top = risen + up * RiseHeight;
    t.SetLocalPosition(risen);
    t.SetLocalScale(glm::vec3(StartScale));
    for (float e = 0.0f; e < RiseTime - TimeSlack;) {
        co_await qv::NextFrame{};
        e += qv::Time::DeltaTime();
        const float k = OutCubic(std::min(e / RiseTime, 1.0f));
        t.SetLocalPosition(risen + (top - risen) * k);
        t.SetLocalScale(glm::vec3(StartScale + (1.0f - StartScale) * k));
    }
    const std::optional<glm::vec3> found = target ? target() : std::nullopt;
    const glm::vec3 end = found ? *found : top;
    for (float e = 0.0f; e < FlyTime - TimeSlack;) {
        co_await qv::NextFrame{};
        e += qv::Time::DeltaTime();
        const float k = std::min(e / FlyTime, 1.0f);
        t.SetLocalPosition(top + (end - top) * k);
        t.SetLocalScale(glm::vec3(1.0f + (EndScale - 1.0f) * k));
    }
    tween = 0;
    if (callbackfun)
        callbackfun();
    GetGameObject().SetActive(false);
}

}  // namespace quorvex
