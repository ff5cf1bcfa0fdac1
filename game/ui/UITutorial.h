#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/IUITutorial.h"

namespace qv {
class UILabel;
}

namespace quorvex {

/// The tutorial race's hint overlay: a hint text and a pointing hand at each stop. The back key is
/// off while it shows. The tutorial's IUITutorial (installed by the screen manager).
class UITutorial : public qv::Component, public IUITutorial {
    QV_COMPONENT(UITutorial)
  public:
    /// Text of the hint, its font size (0 = the scene's) and alignment ("left", "automatic" or "").
    std::string InfoLabel;
    int fontSize = 0;
    std::string alignment;
    /// The pointing hand and the hint's label (designer-set).
    qv::Ref<qv::GameObject> HandObj;
    qv::Ref<qv::UILabel> infoText;

    /// Designer fields: HandObj.
    static void DescribeFields(qv::FieldTableBuilder<UITutorial>& b);
    /// Shows the hint on its label.
    void LateUpdate() override;
    /// Clears the interface if still this overlay.
    void OnDestroy() override;

    /// Opens with the welcome hint, hand hidden; back key off.
    void ShowUI() override;
    /// The hint of a stop.
    void ShowInfo(TutorialType actiontype) override;
    /// Hides the hand.
    void HideInfo() override;
    /// Closes; back key on.
    void CloseUI();

  private:
    // Puts InfoLabel and its look on the label. The show calls do it at once as well: an overlay
    // opened after this frame's late update would otherwise draw its panel once with no text.
    void ApplyHint();
};

}  // namespace quorvex
