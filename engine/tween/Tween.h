#pragma once
#include <functional>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Easing.h"

namespace qv {

/// How a looping tween starts its next round.
enum class LoopType {
    Restart,  ///< from the beginning again
    Yoyo      ///< back and forth: every second round runs backwards
};

/// One running tween: over `duration` seconds it feeds an eased progress 0..1 to what it drives
/// (a value setter, a Transform, a sequence's children). Made by Tweens (Tweens::Value,
/// Tweens::Move, ...) and driven once per frame by Tweens::Update; hold the shared pointer to
/// change it, or let it go — a running tween keeps itself alive until it ends or is killed.
///
/// Time: scaled game time unless SetRealTime (then it runs on through a time scale of 0, for
/// pause screens). Owner: with SetTarget (the Transform tweens set it) the tween dies, without
/// its completion, when that object is destroyed; Tweens::Kill(object) kills it on demand.
/// Setters return the tween for chaining:
///
///     Tweens::Scale(icon, glm::vec3(1.2f), 0.3f)->SetEase(Ease::OutBack)->SetLoops(2, LoopType::Yoyo)
///         ->OnComplete([this] { ShowNext(); });
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    /// What a tween drives: `eased` is the curve's value, `linear` the plain progress.
    using Apply = std::function<void(float eased, float linear)>;
    using Callback = std::function<void()>;

    /// A tween of one round of `duration` seconds (negative or non-finite: 0, an instant one).
    Tween(float duration, Apply apply);
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    std::shared_ptr<Tween> SetEase(Ease value);
    /// Seconds to wait before the first round (negative counts as 0).
    std::shared_ptr<Tween> SetDelay(float seconds);
    /// Rounds in all (1 = play once); -1 loops forever. 0 counts as 1.
    std::shared_ptr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
    /// Runs on real (unscaled) time instead of game time.
    std::shared_ptr<Tween> SetRealTime(bool realTime = true);
    /// Ties the tween to `object`: destroyed with it, and found by Tweens::Kill(object).
    std::shared_ptr<Tween> SetTarget(GameObject* object);
    /// Called when the first round begins (after the delay).
    std::shared_ptr<Tween> OnStart(Callback fn);
    /// Called after each frame's update.
    std::shared_ptr<Tween> OnUpdate(Callback fn);
    /// Called at the end of every round.
    std::shared_ptr<Tween> OnStepComplete(Callback fn);
    /// Called once when the last round ends (never for an endless tween, nor a killed one
    /// unless it was killed with `complete`).
    std::shared_ptr<Tween> OnComplete(Callback fn);
    /// Called once whenever the tween stops for good (completed or killed).
    std::shared_ptr<Tween> OnKill(Callback fn);

    /// Stops it for good; with `complete` it first jumps to its end (its completion runs).
    void Kill(bool complete = false);
    /// Jumps to the end of the last round and completes (an endless tween: to the end of this round).
    void Complete();
    void Pause() { paused = true; }
    void Play() { paused = false; }
    /// Back to the beginning and playing.
    void Restart();

    /// Not killed and not completed.
    bool IsActive() const { return !killed && !completed; }
    bool IsPaused() const { return paused; }
    bool IsComplete() const { return completed; }
    bool UsesRealTime() const { return realTime; }
    /// The target, or null (never set, or destroyed).
    GameObject* Target() const { return target.Get(); }
    bool HasTarget() const { return hasTarget; }
    /// One round's length in seconds.
    float Duration() const { return duration; }
    /// Delay plus every round; negative for an endless tween.
    float TotalDuration() const;
    /// Seconds since it was started, delay included.
    float Elapsed() const { return elapsed; }

    /// Moves the tween `dt` seconds on (Tweens::Update does it; a sequence for its children).
    /// False once it has ended (completed or killed).
    bool Advance(float dt);
    /// Puts the tween at `time` seconds from its start and applies that state, firing the
    /// callbacks of every boundary passed on the way.
    void Seek(float time);

  protected:
    /// Applies one round's progress (the plain tween calls its Apply).
    virtual void ApplyProgress(float eased, float linear);
    /// Sequences reset their children.
    virtual void OnRestart() {}

    float duration = 0.0f;
    Apply apply;
    Ease ease = Ease::OutQuad;

  private:
    void Finish(bool runComplete);

    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    Ref<GameObject> target;
    bool hasTarget = false;
    Callback onStart, onUpdate, onStepComplete, onComplete, onKill;
    float elapsed = 0.0f;
    int lastRound = -1;
    bool started = false;
    bool paused = false;
    bool killed = false;
    bool completed = false;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace qv
