#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace qv {
class UILabel;
}

namespace quorvex {

/// The desktop stand-in for the native part's adverts, made visible: while the desktop bridge
/// shows a rewarded video a full-screen card counts its seconds down (the video completes at 0);
/// an interstitial shows a card with its close button. Closing a video card early reports the
/// video as not completed. Does nothing with another bridge (the native part draws its own).
class UIAdCard : public qv::Component {
    QV_COMPONENT(UIAdCard)
  public:
    /// The card, its countdown and title labels and its close button (designer-set).
    qv::Ref<qv::GameObject> card, closeButton;
    qv::Ref<qv::UILabel> countdown, title;

    /// Designer fields: the widgets.
    static void DescribeFields(qv::FieldTableBuilder<UIAdCard>& b);
    /// Binds the close button; the card starts hidden.
    void Awake() override;
    /// Shows the card while an advert shows, with the seconds left.
    void LateUpdate() override;
    /// Closes the advert on screen early.
    void OnClickClose();

  private:
    qv::EventToken closeToken;
};

}  // namespace quorvex
