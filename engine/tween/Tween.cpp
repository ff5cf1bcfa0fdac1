/*
 * Keeps a tween's clock and turns it into rounds, eased progress and callbacks. Advance adds frame
 * time and calls Seek, which finds the current round, passes its progress to the virtual
 * ApplyProgress and ends the tween through Finish. Once killed or completed, a tween ignores
 * further calls to Seek, Kill and Complete until Restart. User callbacks can end the tween midway,
 * so its state is checked again after they run. The object must be owned by a shared_ptr, since
 * the setters and Seek call shared_from_this.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace qv {

Tween::Tween(float d, Apply fn) : duration(std::isfinite(d) && d > 0.0f ? d : 0.0f), apply(std::move(fn)) {}

TweenPtr Tween::SetEase(Ease value) {
    ease = value;
    return shared_from_this();
}
TweenPtr Tween::SetDelay(float seconds) {
    delay = std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f;
    return shared_from_this();
}
TweenPtr Tween::SetLoops(int value, LoopType type) {
    loops = value < 0 ? -1 : std::max(1, value);
    loopType = type;
    return shared_from_this();
}
TweenPtr Tween::SetRealTime(bool value) {
    realTime = value;
    return shared_from_this();
}
TweenPtr Tween::SetTarget(GameObject* object) {
    target = Ref<GameObject>(object);
    // Remembers that a target was set, so Advance can tell a destroyed object from a tween that
    // never had one.
    hasTarget = object != nullptr;
    return shared_from_this();
}
TweenPtr Tween::OnStart(Callback fn) {
    onStart = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnUpdate(Callback fn) {
    onUpdate = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnStepComplete(Callback fn) {
    onStepComplete = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnComplete(Callback fn) {
    onComplete = std::move(fn);
    return shared_from_this();
}
TweenPtr Tween::OnKill(Callback fn) {
    onKill = std::move(fn);
    return shared_from_this();
}

float Tween::TotalDuration() const {
    return loops < 0 ? -1.0f : delay + duration * static_cast<float>(loops);
}

void Tween::ApplyProgress(float eased, float linear) {
    if (apply)
        apply(eased, linear);
}

void Tween::Finish(bool runComplete) {
    if (killed || completed)
        return;
    const TweenPtr keep = shared_from_this();  // callbacks may drop the last outside handle
    if (runComplete) {
        // Set before the callbacks run, so a Kill or Complete made inside them does nothing.
        completed = true;
        if (onComplete)
            onComplete();
    } else {
        killed = true;
    }
    if (onKill)
        onKill();
}

void Tween::Kill(bool complete) {
    if (!IsActive())
        return;
    if (complete) {
        Complete();
        return;
    }
    Finish(false);
}

void Tween::Complete() {
    if (!IsActive())
        return;
    if (loops < 0) {
        // An endless tween completes at the end of the round it is in.
        const float local = std::max(0.0f, elapsed - delay);
        const float round = duration > 0.0f ? std::floor(local / duration) : 0.0f;
        Seek(delay + (round + 1.0f) * duration);
        // Seek never finishes an endless tween by itself, so it is done here.
        Finish(true);
        return;
    }
    Seek(TotalDuration());
}

void Tween::Restart() {
    elapsed = 0.0f;
    // With this and the started flag reset, OnStart and the round callbacks fire again on the next
    // play. Sequence relies on that to replay its children.
    lastRound = -1;
    started = false;
    completed = false;
    killed = false;
    paused = false;
    OnRestart();
}

bool Tween::Advance(float dt) {
    if (!IsActive())
        return false;
    // Checked before the pause, so a paused tween also ends when its object is gone.
    if (hasTarget && !target) {
        Finish(false);  // its object was destroyed
        return false;
    }
    if (paused)
        return true;
    Seek(elapsed + (std::isfinite(dt) && dt > 0.0f ? dt : 0.0f));
    // The frame that ends the tween makes no OnUpdate call.
    if (IsActive() && onUpdate)
        onUpdate();
    return IsActive();
}

void Tween::Seek(float time) {
    if (!IsActive())
        return;
    const TweenPtr keep = shared_from_this();
    elapsed = std::max(0.0f, time);
    if (elapsed < delay)
        return;
    if (!started) {
        started = true;
        if (onStart)
            onStart();
        if (!IsActive())
            return;
    }
    const float local = elapsed - delay;
    const float total = loops < 0 ? -1.0f : duration * static_cast<float>(loops);
    const bool done = total >= 0.0f && local >= total;
    int round = 0;
    float within = 0.0f;
    if (duration <= 0.0f) {
        // A zero duration can't be divided by, so the tween stands at the end of its last round.
        // With 3 loops, one seek still reports all three rounds.
        round = loops < 0 ? 0 : loops - 1;
        within = 1.0f;
    } else if (done) {
        // At the exact end the division below would give one round too many.
        round = loops - 1;
        within = 1.0f;
    } else {
        // With a duration of 2 and 5 seconds played, this is round 2 (counting from 0), half way
        // through.
        round = static_cast<int>(std::floor(local / duration));
        within = (local - static_cast<float>(round) * duration) / duration;
    }
    // Rounds finished since the last seek.
    for (int r = std::max(0, lastRound); r < round && IsActive(); ++r) {
        // A long frame can skip rounds: going from round 0 to round 2 applies the end of rounds 0
        // and 1 in turn. An odd Yoyo round ends at 0 instead of 1.
        const bool backwards = loopType == LoopType::Yoyo && r % 2 == 1;
        ApplyProgress(Easing::Evaluate(ease, backwards ? 0.0f : 1.0f), backwards ? 0.0f : 1.0f);
        if (onStepComplete)
            onStepComplete();
    }
    if (!IsActive())
        return;
    lastRound = round;
    // Yoyo flips the progress before easing, so the way back retraces the same curve.
    float t = within;
    if (loopType == LoopType::Yoyo && round % 2 == 1)
        t = 1.0f - t;
    ApplyProgress(Easing::Evaluate(ease, t), t);
    // The loop above stops before the current round, so the last one is reported here. If
    // OnStepComplete kills the tween, Finish returns at once and OnComplete does not run.
    if (done || (duration <= 0.0f && loops >= 0)) {
        if (onStepComplete)
            onStepComplete();
        Finish(true);
    }
}

}  // namespace qv
