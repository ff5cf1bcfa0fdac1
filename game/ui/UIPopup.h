#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace qv {
class TweenAlpha;
class TweenScale;
}  // namespace qv

namespace quorvex {

/// The shared behaviour of a pop-up screen (settings, exit dialog, and the reward pop-ups): it
/// comes in with its backdrop fading in while its box swells and fades in, and goes out the same
/// way backwards, deactivating itself once the box has shrunk away.
///
/// Three tween components do it: `alphaTween` (the backdrop's alpha), `scaleTween` (the box's
/// scale) and `popalphaAnima` (the box's alpha). Those the template does not set are made before
/// the first frame on the screen's children "Backdrop" and "Panel" (the box) with the game's
/// pop-in: backdrop 0 → 1 in 0.2 s, box 0.6 → 1 with an overshoot in 0.25 s and 0 → 1 in 0.15 s.
/// While closing, the screen stays active until the
/// scale tween is back at its start; opening again on the way out turns it round.
class UIPopup : public qv::Component {
    QV_COMPONENT(UIPopup)
  public:
    qv::Ref<qv::TweenAlpha> alphaTween;
    qv::Ref<qv::TweenScale> scaleTween;
    qv::Ref<qv::TweenAlpha> popalphaAnima;

    /// Seconds of the made tweens.
    static constexpr float BackdropSeconds = 0.2f, ScaleSeconds = 0.25f, BoxAlphaSeconds = 0.15f;
    /// The box's scale when it starts swelling.
    static constexpr float StartScale = 0.6f;

    static void DescribeFields(qv::FieldTableBuilder<UIPopup>& b);

    /// Makes the missing tweens and listens to the scale tween's end.
    void Awake() override;

    /// Activates the screen and plays the three tweens forward (the box's alpha from its start).
    void Open();
    /// Plays the three tweens in reverse; the screen deactivates when the scale tween is back.
    void Close();
    /// True between Close and the deactivation.
    bool IsClosing() const { return closing; }

    /// The pop-up behaviour of `screen`: its UIPopup, added the first time (null for none).
    static UIPopup* Of(qv::GameObject* screen);

  private:
    void Build();
    void OnScaleFinished();
    qv::EventToken scaleToken;
    bool built = false;
    bool closing = false;
};

}  // namespace quorvex
