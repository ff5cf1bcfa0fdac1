#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

class PlayerController;

/// One slot of the opponent search: the searching indicator until its racer is found, then the
/// racer's name and its riding preview.
class SearchUIItem : public qv::Component {
    QV_COMPONENT(SearchUIItem)
  public:
    /// Text of the slot's name label (the racer's display name once shown).
    std::string NameLabel;
    /// The racer shown, or null while searching.
    qv::Ref<PlayerController> player;
    /// The searching indicator (designer-set).
    qv::Ref<qv::GameObject> LoadFlag;
    /// The slot's preview picture (designer-set).
    qv::Ref<qv::GameObject> fakeobj;
    /// Slot index.
    int posindex = 0;
    /// The slot's name label and the picture of the racer's character (designer-set).
    qv::Ref<qv::UILabel> nameText;
    qv::Ref<qv::UISprite> icon;

    /// Preview size in pixels.
    static constexpr int PreviewWidth = 228;
    static constexpr int PreviewHeight = 474;

    /// Designer fields: LoadFlag, fakeobj, posindex.
    static void DescribeFields(qv::FieldTableBuilder<SearchUIItem>& b);

    /// The slot shows the searching indicator.
    void Init();
    /// The slot shows `control` (slot index `index`): its name, its riding pose.
    void ShowPlayer(PlayerController* control, int index);
    /// Releases the slot's preview.
    void DisableSearch();
    /// Shows the name on the label.
    void LateUpdate() override;
    /// True once a racer is shown.
    bool IsShowingPlayer() const { return bool(player); }
};

}  // namespace quorvex
