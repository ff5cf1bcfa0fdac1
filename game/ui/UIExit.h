#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// The exit dialog (ExitUI), opened by the back key on the main menu: OK quits the game, cancel
/// goes back to the menu.
class UIExit : public qv::Component {
    QV_COMPONENT(UIExit)
  public:
    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<UIExit>& b);
    /// Opens the dialog with the pop-up sound.
    void ShowUI();
    /// Quits: sound 2, the menu music stops at once, the game quits.
    void OnClickOk();
    /// Back to the menu: sound 1 (also the back key).
    void OnClickCancle();
    /// Closes the dialog.
    void CloseUI();
};

}  // namespace quorvex
