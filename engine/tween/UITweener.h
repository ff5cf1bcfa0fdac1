#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/tween/Easing.h"

namespace qv {

/// How a tween component plays.
enum class TweenStyle {
    Once,     ///< to the end, then it disables itself and raises OnFinished
    Loop,     ///< from the start again, forever
    PingPong  ///< back and forth, forever
};
const EnumInfo& DescribeEnum(TweenStyle*);

/// The base of the tween components that screens set in the scene (TweenAlpha, TweenScale,
/// TweenPosition, TweenRotation): a value from `from` to `to` over `duration` seconds after
/// `delay`, eased, while the component is enabled. PlayForward and PlayReverse run it towards
/// `to` or back towards `from` from where it is; ResetToBeginning puts it at the start of the
/// direction it plays in (without applying — call Sample(0) for that). Once done (style Once)
/// it disables itself and raises OnFinished. `ignoreTimeScale` runs it on real time (pause
/// screens, the tutorial's stopped time).
///
/// Like any component it starts playing when enabled: give it `"enabled": false` in the template
/// for a tween that waits to be played.
class UITweener : public Component {
  public:
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    TweenStyle style = TweenStyle::Once;
    bool ignoreTimeScale = false;
    /// Raised when a Once tween reaches its end (either direction).
    Event<> OnFinished;

    /// Plays towards `to` from the current point.
    void PlayForward() { Play(true); }
    /// Plays back towards `from` from the current point.
    void PlayReverse() { Play(false); }
    /// Plays in a direction (enables the component).
    void Play(bool forward);
    /// Puts the tween at the start of its current direction (0 forwards, 1 backwards), delay again.
    void ResetToBeginning();
    /// Applies progress `factor` (0..1, before easing) at once.
    void Sample(float factor);
    /// Linear progress 0..1.
    float Factor() const { return factor; }
    /// True when it plays towards `to`.
    bool IsForward() const { return forward; }

    void OnEnable() override;
    void Update() override;

  protected:
    /// Sets the value at eased progress `t`.
    virtual void Apply(float t) = 0;

    /// The fields every tween shares (derived types call this in their DescribeFields).
    template <class T>
    static void DescribeCommon(FieldTableBuilder<T>& b) {
        b.Field("duration", &T::duration)
            .Field("delay", &T::delay)
            .Field("ease", &T::ease)
            .Field("style", &T::style)
            .Field("ignoreTimeScale", &T::ignoreTimeScale);
    }

  private:
    float factor = 0.0f;
    float waited = 0.0f;
    bool forward = true;
};

}  // namespace qv
