#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace qv {
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

/// The settings pop-up (SettingUI): sound and music switches, and the developers' level field
/// (an integer k there makes the next race build "level_" + k).
class UISetting : public qv::Component {
    QV_COMPONENT(UISetting)
  public:
    /// Text of the level field.
    std::string LevelInput;
    /// The two switches as shown.
    bool MusicState = true, SoundState = true;
    /// Sprites of the two switches ("UI_setting_on" / "UI_setting_off").
    std::string MusicFlag, SoundFlag;

    /// The two switch buttons, the close button and the level field (designer-set).
    qv::Ref<qv::GameObject> soundSwitch, musicSwitch, closeButton, levelField;

    /// Designer fields: the widgets.
    static void DescribeFields(qv::FieldTableBuilder<UISetting>& b);
    /// Binds the buttons and the level field.
    void Awake() override;
    /// Shows the switches.
    void LateUpdate() override;
    /// Opens with the stored switches.
    void ShowUI();
    /// Flips sound; the click plays after the switch (so turning sound off is silent).
    void OnClickSoundBtn();
    /// Flips music; the click plays before the switch.
    void OnClickMusicBtn();
    /// Closes (also the back key): sound 2, back to MainUI.
    void OnClickCloseBtn();
    /// Closes the pop-up.
    void CloseUI();
    /// The level field's text.
    const std::string& LevelInputText() const { return LevelInput; }

  private:
    void Redraw();
    qv::EventToken soundToken, musicToken, closeToken, levelToken;
};

}  // namespace quorvex
