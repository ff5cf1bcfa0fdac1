#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <vector>
#include "engine/core/Routine.h"

namespace quorvex {

/// The rating dialog (RateUI), offered by the result screen after seasons 2, 10 and 20: a question
/// page, then a page after yes or after no; each can open the store's rating page. Opening marks
/// the rating answered at once, so it is never offered again. The close button shows 3 s after
/// opening.
class UIRate : public qv::Component {
    QV_COMPONENT(UIRate)
  public:
    /// 0 question shown, 1 yes pressed, 2 no pressed, 3 yes page shown, 4 no page shown.
    int State = 0;
    /// The three pages and the close button (designer-set).
    qv::Ref<qv::GameObject> Page0, Page1, Page2, CloseBtn;
    /// The question page's yes and no buttons and each answer page's rate button (designer-set).
    qv::Ref<qv::GameObject> yesButton, noButton, rateButton1, rateButton2;

    /// Seconds after opening at which the close button shows.
    static constexpr float CloseDelaySeconds = 3.0f;

    /// Designer fields: the pages and the close button.
    static void DescribeFields(qv::FieldTableBuilder<UIRate>& b);
    /// Binds the buttons.
    void Awake() override;
    /// Opens the question page (marks the rating answered).
    void ShowUI();
    /// Yes: the yes page.
    void OnClickYeah();
    /// No: the no page.
    void OnClickNotReally();
    /// Opens the store's rating page, then closes.
    void OnClickRate();
    /// The close button.
    void OnClickCancle();
    /// The back key: as the close button, then ResultUI again when the result screen is open.
    void OnClickBack();
    /// Closes the dialog.
    void CloseUI();

  private:
    void ShowPage(int page);
    qv::Routine ShowCloseLater();
    std::vector<qv::EventToken> clickTokens;
};

}  // namespace quorvex
