#pragma once
#include <vector>

#include "engine/tween/Tween.h"

namespace qv {

/// Tweens, pauses and callbacks on one timeline, played as one tween (it can loop, be delayed,
/// be killed). Build it before it starts running (within the frame Tweens::Sequence made it):
///
///     auto seq = Tweens::Sequence();
///     seq->Append(Tweens::Rotate(btn, {0, 0, 5}, 0.05f))->AppendInterval(0.1f)
///        ->Append(Tweens::Rotate(btn, {0, 0, -5}, 0.1f))->AppendCallback([] { Done(); });
///
/// A tween put in a sequence leaves the frame's own list: the sequence drives it. Endless
/// tweens count as one round inside a sequence. The sequence's ease applies to its timeline
/// (Linear by default).
class Sequence : public Tween {
  public:
    Sequence();

    /// Adds `tween` after everything so far.
    std::shared_ptr<Sequence> Append(const TweenPtr& tween);
    /// Adds `tween` to start together with the last appended one.
    std::shared_ptr<Sequence> Join(const TweenPtr& tween);
    /// Adds `tween` at `time` seconds from the start.
    std::shared_ptr<Sequence> Insert(float time, const TweenPtr& tween);
    /// Adds a pause of `seconds` at the end.
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    /// Adds a call at the end (at the time reached so far).
    std::shared_ptr<Sequence> AppendCallback(Callback fn);
    /// Adds a call at `time` seconds from the start.
    std::shared_ptr<Sequence> InsertCallback(float time, Callback fn);

  protected:
    void ApplyProgress(float eased, float linear) override;
    void OnRestart() override;

  private:
    struct Item {
        float start = 0.0f;
        TweenPtr tween;  // null for a callback
        Callback callback;
    };
    void Add(float start, const TweenPtr& tween);
    std::shared_ptr<Sequence> Self();

    std::vector<Item> items;
    float end = 0.0f;        // where the next Append goes
    float lastStart = 0.0f;  // where the last appended tween started (Join)
    float played = -1.0f;    // timeline position of the last apply
};

}  // namespace qv
