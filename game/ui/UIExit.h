#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// The exit dialog (ExitUI), opened by the back key on the main menu: OK quits the game, cancel
/// goes back to the menu.
class UIExit : public qv::Component {
    QV_COMPONENT(UIExit)
  public:
    /// The OK and cancel buttons (designer-set).
    qv::Ref<qv::GameObject> okButton, cancelButton;

    /// Designer fields: the buttons.
    static void DescribeFields(qv::FieldTableBuilder<UIExit>& b);
    /// Binds the buttons.
    void Awake() override;
    /// Opens the dialog with the pop-up sound.
    void ShowUI();
    /// Quits: sound 2, the menu music stops at once, the game quits.
    void OnClickOk();
    /// Back to the menu: sound 1 (also the back key).
    void OnClickCancle();
    /// Closes the dialog.
    void CloseUI();

  private:
    qv::EventToken okToken, cancelToken;
};

}  // namespace quorvex
