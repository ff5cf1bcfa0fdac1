#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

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

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<UISetting>& b);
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
};

}  // namespace quorvex
