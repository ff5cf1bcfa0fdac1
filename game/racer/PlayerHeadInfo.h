#pragma once
#include <string>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class Transform;
}

namespace quorvex {

/// The widget that floats above a racer's head: its name label and a rank mark (crown for the
/// leader, skull for the racer about to be eliminated). The scene holds a fixed set of them,
/// handed out by ToolsManager::GetHeadInfo.
///
/// This component keeps the widget's state — label text, colour and on/off, the mark's sprite
/// name and on/off, whether the widget object is shown, and the head point it follows — and puts
/// it on its parts: `NameLabel` and `RankFlag`, when set, are the objects whose active flags
/// follow the label's and the mark's on/off, and a UILabel / UISprite on them gets the text and
/// colour / the mark's sprite. Following the head is the billboard's work (BillBoard on the same
/// object reads BoundTarget and BoundHeightOffset); this component never moves itself.
class PlayerHeadInfo : public qv::Component {
    QV_COMPONENT(PlayerHeadInfo)
  public:
    /// Sprite of the leader's mark.
    static constexpr const char* CrownSprite = "UI_play_diyi";
    /// Sprite of the mark of the racer in last place.
    static constexpr const char* SkullSprite = "UI_play_taotai";

    /// The name label's object (designer-set, optional).
    qv::Ref<qv::GameObject> NameLabel;
    /// The rank mark's object (designer-set, optional).
    qv::Ref<qv::GameObject> RankFlag;

    static void DescribeFields(qv::FieldTableBuilder<PlayerHeadInfo>& b);

    /// Activates the widget object and all its children, then disables the label and the mark.
    void Reset();
    /// Disables the label and the mark and deactivates the widget object (with its children).
    void Hide();
    /// Shows `namevalue` on the label, enabled, mark disabled; white for an opponent (`isai`),
    /// GameDefine::PlayerNameColor for the human racer.
    void ShowName(const std::string& namevalue, bool isai);
    /// Disables the label.
    void HideName();
    /// Crown mark on, label off.
    void SetCrown();
    /// Skull mark on, label off.
    void SetSkull();
    /// Label and mark off.
    void DisableRankMarks();
    /// Makes the widget follow `target` at `heightOffset` above it (the billboard binding); null
    /// unbinds.
    void BindTo(qv::Transform* target, float heightOffset);

    // --- state the drawing reads ---------------------------------------------------------------
    const std::string& NameText() const { return nameText; }
    const glm::vec4& NameColor() const { return nameColor; }
    bool NameEnabled() const { return nameEnabled; }
    const std::string& RankSprite() const { return rankSprite; }
    bool RankEnabled() const { return rankEnabled; }
    /// The widget object is active (Reset shows it, Hide hides it).
    bool Shown() const;
    /// The object the widget follows, or null.
    qv::GameObject* BoundTarget() const { return target.Get(); }
    float BoundHeightOffset() const { return heightOffset; }

  private:
    void SetLabel(bool on);
    void SetMark(bool on);
    void SetMarkSprite(const char* name);

    std::string nameText;
    glm::vec4 nameColor{1.0f};
    bool nameEnabled = false;
    std::string rankSprite;
    bool rankEnabled = false;
    qv::Ref<qv::GameObject> target;
    float heightOffset = 0.0f;
};

}  // namespace quorvex
