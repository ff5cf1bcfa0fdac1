#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace quorvex {

/// The strip at the bottom of the menu kept free for the banner advert. Its height follows the
/// screen (FitRules::BannerHeight): 50 dp of banner plus the bottom safe-area inset, in reference
/// units.
class UIBanner : public qv::Component {
    QV_COMPONENT(UIBanner)
  public:
    /// The strip's height in reference units (set by ShowUI).
    int height = 0;

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<UIBanner>& b);
    /// Shows the strip at the height of the current screen.
    void ShowUI();
};

}  // namespace quorvex
