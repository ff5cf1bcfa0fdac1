/*
 * Builds tweens as shared objects whose closures write the blended value, and keeps them in one
 * list that Update advances. The transform tweens share a pattern: a Ref to the object that is
 * checked on each call, and a shared cell for the start value that OnStart fills and the setter
 * reads. Update, Kill and KillAll walk a copy of the list, because callbacks may start, kill or
 * detach tweens meanwhile. Tweens that are no longer active are swept out at the end of Update and
 * Kill.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenDriver.h"

namespace qv {
namespace {

struct State {
    std::vector<TweenPtr> running;
    Ref<TweenDriver> driver;
    // Only compared with the active world, never dereferenced.
    World* driverWorld = nullptr;
};

State& S() {
    static State s;
    return s;
}

// Mixes the bits of x and scales the low 24 to 0..1, both ends included. The same x gives the same
// result.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

}  // namespace

void Tweens::EnsureDriver() {
    State& s = S();
    World* world = World::Active();
    // A driver that is gone or was made in another world is replaced. Without an active world the
    // tween is still listed, and the next Start tries again.
    if (!world || (s.driver && s.driverWorld == world))
        return;
    GameObject* o = world->CreateObject("TweenDriver");
    o->MarkPersistent();
    s.driver = Ref<TweenDriver>(o->AddComponent<TweenDriver>());
    s.driverWorld = world;
}

// Start a tween once: the list is not checked for duplicates, and a second entry would advance it
// twice per Update.
TweenPtr Tweens::Start(TweenPtr tween) {
    if (!tween)
        return tween;
    EnsureDriver();
    S().running.push_back(tween);
    return tween;
}

void Tweens::Detach(const TweenPtr& tween) {
    std::erase(S().running, tween);
}

TweenPtr Tweens::Value(float from, float to, float duration, std::function<void(float)> setter) {
    return Start(std::make_shared<Tween>(duration, [from, to, setter = std::move(setter)](float e, float) {
        if (setter)
            setter(from + (to - from) * e);
    }));
}

TweenPtr Tweens::Value(glm::vec3 from, glm::vec3 to, float duration, std::function<void(glm::vec3)> setter) {
    return Start(std::make_shared<Tween>(duration, [from, to, setter = std::move(setter)](float e, float) {
        if (setter)
            setter(from + (to - from) * e);
    }));
}

namespace {

// A Transform value from where it is when the tween begins to `to`: `read` takes the start,
// `write` sets the blend. The tween is tied to the object.
template <class Read, class Write>
TweenPtr TransformTween(GameObject& object, glm::vec3 to, float duration, Read read, Write write) {
    Ref<GameObject> ref(&object);
    // Shared because both closures need it, and because the start is not known until the tween
    // begins.
    auto from = std::make_shared<glm::vec3>(0.0f);
    auto t = std::make_shared<Tween>(duration, [ref, from, to, write](float e, float) {
        if (GameObject* o = ref.Get())
            write(o->GetTransform(), *from + (to - *from) * e);
    });
    t->SetTarget(&object)->OnStart([ref, from, read] {
        if (GameObject* o = ref.Get())
            *from = read(o->GetTransform());
    });
    return Tweens::Start(t);
}

}  // namespace

TweenPtr Tweens::Move(GameObject& object, glm::vec3 to, float duration, bool world) {
    return TransformTween(
        object, to, duration,
        [world](const Transform& t) { return world ? t.Position() : t.LocalPosition(); },
        [world](Transform& t, glm::vec3 p) { world ? t.SetPosition(p) : t.SetLocalPosition(p); });
}

TweenPtr Tweens::Rotate(GameObject& object, glm::vec3 to, float duration) {
    return TransformTween(
        object, to, duration,
        [to](const Transform& t) {
            // Read back angles lie in [0, 360); take the start nearest the target's numbers so
            // that a turn from 0 to -5 degrees does not go the long way round.
            glm::vec3 a = t.LocalEulerAngles();
            // Subtracts whole turns, leaving each start within 180 degrees of its target: 350 with
            // a target of 10 becomes -10, a turn of 20 degrees.
            for (int i = 0; i < 3; ++i)
                a[i] -= 360.0f * std::round((a[i] - to[i]) / 360.0f);
            return a;
        },
        [](Transform& t, glm::vec3 angles) { t.SetLocalEulerAngles(angles); });
}

TweenPtr Tweens::Scale(GameObject& object, glm::vec3 to, float duration) {
    return TransformTween(
        object, to, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, glm::vec3 s) { t.SetLocalScale(s); });
}

TweenPtr Tweens::Jump(GameObject& object, glm::vec3 to, float power, int jumps, float duration, bool world) {
    Ref<GameObject> ref(&object);
    auto from = std::make_shared<glm::vec3>(0.0f);
    // Zero or negative counts become one hop.
    const int n = std::max(1, jumps);
    auto t = std::make_shared<Tween>(duration, [ref, from, to, power, n, world](float e, float linear) {
        GameObject* o = ref.Get();
        if (!o)
            return;
        // The travel follows the eased progress and the hops the linear one, so another ease set
        // by the caller changes the travel but not the rhythm of the hops.
        glm::vec3 p = *from + (to - *from) * e;
        // Each hop is a parabola over its share of the time.
        const float f = linear * static_cast<float>(n) - std::floor(linear * static_cast<float>(n));
        // 4f(1 - f) peaks at 1 halfway through a hop: with two hops, linear 0.25 gives f 0.5 and
        // the full power.
        const float hop = linear >= 1.0f ? 0.0f : 4.0f * f * (1.0f - f);
        p.y += power * hop;
        world ? o->GetTransform().SetPosition(p) : o->GetTransform().SetLocalPosition(p);
    });
    t->SetTarget(&object)->SetEase(Ease::Linear)->OnStart([ref, from, world] {
        if (GameObject* o = ref.Get())
            *from = world ? o->GetTransform().Position() : o->GetTransform().LocalPosition();
    });
    return Start(t);
}

TweenPtr Tweens::Shake(GameObject& object, glm::vec3 strength, float duration, float vibrato) {
    Ref<GameObject> ref(&object);
    auto origin = std::make_shared<glm::vec3>(0.0f);
    // Each shake takes the next seed, so two shakes started together move differently.
    static std::uint32_t seed = 1;
    const std::uint32_t mySeed = seed++;
    // Used only to count the direction changes; the Tween gets the caller's duration as it came.
    const float d = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    // Direction steps over the whole shake: 20 per second for 0.5 seconds gives 10. There is at
    // least one.
    const float changes = std::max(1.0f, (std::isfinite(vibrato) ? vibrato : 20.0f) * d);
    auto t = std::make_shared<Tween>(duration, [ref, origin, strength, changes, mySeed](float, float linear) {
        GameObject* o = ref.Get();
        if (!o)
            return;
        if (linear >= 1.0f) {
            o->GetTransform().SetLocalPosition(*origin);
            return;
        }
        // A fixed random direction per step, blended to the next one, fading out: the same
        // shake every time for one tween, and no draw from the game's random numbers.
        const float step = linear * changes;
        // With 10 changes, linear 0.25 gives step 2.5: k is 2 and blend 0.5, halfway between
        // directions 2 and 3.
        const auto k = static_cast<std::uint32_t>(step);
        const float blend = step - static_cast<float>(k);
        glm::vec3 a, b;
        for (int i = 0; i < 3; ++i) {
            // Three hash inputs per step, one for each axis. b of step k equals a of step k + 1,
            // so the movement has no jumps between steps.
            a[i] = Hash01(mySeed * 7919u + k * 3u + static_cast<std::uint32_t>(i)) * 2.0f - 1.0f;
            b[i] = Hash01(mySeed * 7919u + (k + 1u) * 3u + static_cast<std::uint32_t>(i)) * 2.0f - 1.0f;
        }
        const glm::vec3 dir = a + (b - a) * blend;
        o->GetTransform().SetLocalPosition(*origin + dir * strength * (1.0f - linear));
    });
    t->SetTarget(&object)->SetEase(Ease::Linear)->OnStart([ref, origin] {
        if (GameObject* o = ref.Get())
            *origin = o->GetTransform().LocalPosition();
    });
    return Start(t);
}

std::shared_ptr<qv::Sequence> Tweens::Sequence() {
    auto s = std::make_shared<qv::Sequence>();
    // Listed while still empty, so fill it before the next Update.
    Start(s);
    return s;
}

TweenPtr Tweens::DelayedCall(float seconds, std::function<void()> fn) {
    // The wait is the tween's delay. It gets no target here, so Kill(object) does not find it
    // unless the caller sets one.
    auto t = std::make_shared<Tween>(0.0f, nullptr);
    t->SetDelay(seconds)->OnComplete(std::move(fn));
    return Start(t);
}

int Tweens::Kill(GameObject* object, bool complete) {
    if (!object)
        return 0;
    int n = 0;
    const std::vector<TweenPtr> snapshot = S().running;
    for (const TweenPtr& t : snapshot) {
        // IsActive is asked at each entry because killing one tween may end others through
        // callbacks; those are not counted.
        if (t->IsActive() && t->HasTarget() && t->Target() == object) {
            t->Kill(complete);
            ++n;
        }
    }
    std::erase_if(S().running, [](const TweenPtr& t) { return !t->IsActive(); });
    return n;
}

void Tweens::KillAll() {
    // The list is emptied before the kills, so a tween started from a callback lands in the new
    // list and stays.
    const std::vector<TweenPtr> snapshot = std::move(S().running);
    S().running.clear();
    for (const TweenPtr& t : snapshot)
        t->Kill(false);
}

bool Tweens::IsTweening(const GameObject* object) {
    // A tween killed through its own pointer stays listed until the next sweep, hence the IsActive
    // check.
    for (const TweenPtr& t : S().running)
        if (t->IsActive() && t->HasTarget() && t->Target() == object)
            return true;
    return false;
}

int Tweens::ActiveCount() {
    // Includes tweens that have ended but are not swept out yet.
    return static_cast<int>(S().running.size());
}

void Tweens::Update(float scaledDelta, float realDelta) {
    // Tweens made by callbacks during this update wait for the next frame.
    const std::vector<TweenPtr> snapshot = S().running;
    for (const TweenPtr& t : snapshot)
        t->Advance(t->UsesRealTime() ? realDelta : scaledDelta);
    std::erase_if(S().running, [](const TweenPtr& t) { return !t->IsActive(); });
}

}  // namespace qv
