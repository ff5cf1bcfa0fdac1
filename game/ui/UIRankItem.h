#pragma once
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

class PlayerController;

/// One standings row (the result screen's final standings and the HUD's live ones): rank medal or
/// mark, rank number, rider name, row background and the rider's character icon.
class UIRankItem : public qv::Component {
    QV_COMPONENT(UIRankItem)
  public:
    /// Grey of an opponent's name on the result screen and of an eliminated rider in the HUD.
    static inline const glm::vec4 Grey{0.2627451f, 0.2627451f, 0.2627451f, 1.0f};
    static inline const glm::vec4 White{1.0f, 1.0f, 1.0f, 1.0f};

    /// Sprite of the rank flag ("" = unchanged scene value).
    std::string RankFlag;
    bool RankFlagShown = false;
    /// Rank label text and whether it shows.
    std::string RankLabel;
    bool RankLabelShown = false;
    /// Name label text and colour.
    std::string nameLabel;
    glm::vec4 nameColor{1.0f};
    /// Row background colour.
    glm::vec4 bgColor{1.0f};
    /// Sprite of the rider's character icon and whether it shows.
    std::string PlayerIcon;
    bool PlayerIconShown = false;

    /// The row's widgets (designer-set, each optional): rank number, name, rank flag, background,
    /// character icon.
    qv::Ref<qv::UILabel> rankText, nameText;
    qv::Ref<qv::UISprite> flag, background, icon;

    /// Designer fields: the widgets.
    static void DescribeFields(qv::FieldTableBuilder<UIRankItem>& b);
    /// Shows the state on the widgets.
    void LateUpdate() override;

    /// Result screen: the row of rank `rank` shows `player`, or "???" with no icon for null.
    void SetItem(int rank, PlayerController* player);
    /// HUD: the row shows `player` at the start (white row, its rank number, no flag).
    void ResetInfo(PlayerController& player, int index);
    /// HUD: the row shows `player` at its live rank (the last live rank marked as about to be out).
    void UpdateInfo(PlayerController& player);
    /// HUD: the row shows `player` as out (grey).
    void SetDie(PlayerController& player);
};

}  // namespace quorvex
