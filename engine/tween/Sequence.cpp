/*
 * Places child tweens and callbacks at absolute times on one timeline and plays them back as a
 * single tween. The building calls append to the item list and stretch the duration, while the
 * base class handles delay, loops and easing. Tween::Seek then calls ApplyProgress, which turns
 * progress back into seconds, seeks the children and fires the callbacks just passed, in the order
 * they were added.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tweens.h"

namespace qv {

Sequence::Sequence() : Tween(0.0f, nullptr) {
    ease = Ease::Linear;
}

std::shared_ptr<Sequence> Sequence::Self() {
    return std::static_pointer_cast<Sequence>(shared_from_this());
}

void Sequence::Add(float start, const TweenPtr& tween) {
    if (!tween)
        return;
    Tweens::Detach(tween);  // the sequence drives it from now on
    float length = tween->TotalDuration();
    // An endless child reports a negative length, which would leave the timeline without an end,
    // so it is cut to one round.
    if (length < 0.0f) {
        tween->SetLoops(1);
        length = tween->TotalDuration();
    }
    items.push_back(Item{start, tween, nullptr});
    duration = std::max(duration, start + length);
}

std::shared_ptr<Sequence> Sequence::Append(const TweenPtr& tween) {
    lastStart = end;
    Add(end, tween);
    // Must follow Add, which may have made the length finite. Appending 2 s and joining 3 s at
    // time 0 puts the next Append at 3.
    if (tween)
        end = std::max(end, lastStart + std::max(0.0f, tween->TotalDuration()));
    return Self();
}

std::shared_ptr<Sequence> Sequence::Join(const TweenPtr& tween) {
    Add(lastStart, tween);
    if (tween)
        end = std::max(end, lastStart + std::max(0.0f, tween->TotalDuration()));
    return Self();
}

std::shared_ptr<Sequence> Sequence::Insert(float time, const TweenPtr& tween) {
    // Stretches the duration but leaves the append position alone, so a later Append may overlap
    // this tween.
    Add(std::max(0.0f, std::isfinite(time) ? time : 0.0f), tween);
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f)
        end += seconds;
    duration = std::max(duration, end);
    return Self();
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback fn) {
    items.push_back(Item{end, nullptr, std::move(fn)});
    return Self();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float time, Callback fn) {
    const float at = std::max(0.0f, std::isfinite(time) ? time : 0.0f);
    items.push_back(Item{at, nullptr, std::move(fn)});
    duration = std::max(duration, at);
    return Self();
}

void Sequence::OnRestart() {
    // Below any start time, so a callback at time 0 fires again.
    played = -1.0f;
    for (Item& item : items)
        if (item.tween)
            item.tween->Restart();
}

void Sequence::ApplyProgress(float eased, float) {
    const float now = eased * duration;
    // A new round of a looping sequence starts its children over.
    if (now < played) {
        // A child that completed in the last round ignores Seek until it is restarted.
        for (Item& item : items)
            if (item.tween)
                item.tween->Restart();
        played = -1.0f;
    }
    const TweenPtr keep = shared_from_this();
    for (Item& item : items) {
        // A child or callback may have killed the sequence.
        if (!IsActive())
            return;
        if (item.tween) {
            if (now >= item.start && item.tween->IsActive())
                item.tween->Seek(now - item.start);
        } else if (item.callback && item.start > played && item.start <= now) {
            // Fires for starts after the last position up to now: a step from 0.4 to 0.6 runs a
            // callback at 0.5, and the next step does not.
            item.callback();
        }
    }
    played = now;
}

}  // namespace qv
