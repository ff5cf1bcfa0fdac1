#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/shared/Timer.h"

namespace qv {
class UILabel;
}

namespace quorvex {

class UILevel;

/// The main menu (screen MainUI): the coin counter with its count-up, the player's name field, the
/// start, settings and store buttons with the store badge, and the place where the season map
/// stands. Opening re-reads every stored value; a closed menu keeps its state until it opens again.
class UIMenu : public qv::Component {
    QV_COMPONENT(UIMenu)
  public:
    // --- fields, in declared order ---------------------------------------------------------------
    /// Text of the coin counter (DiamondLabel's text).
    std::string DiamondLabel;
    /// Text of the name field (NameInput's text).
    std::string NameInput;
    /// When the menu opens, play the finished race's progress on the map instead of showing the
    /// buttons at once (set by the screen manager after a race).
    bool ShowLevelProgress = false;
    /// The coin count-up.
    Timer CoinTimer;
    float CoinSlipMaxTime = 0.0f;
    int StartCoinNum = 0;
    int TargetCoinNum = 0;
    /// Bit set of what the player can afford: 2 next character, 4 next bike, 8 next trick.
    int TipValue = 0;
    /// The store badge is shown.
    bool StoreTipShown = false;
    /// The hint over the start button is shown.
    bool StartTipShown = false;
    /// The start, settings and store buttons have been brought in (ShowInfoAnima) or reset.
    bool InfoShown = false;
    /// The pulse of the coin counter is playing.
    bool CoinPulsing = false;

    /// The season map (designer-set).
    qv::Ref<UILevel> uilevel;
    /// The widgets (designer-set): the coin counter's label and pulsing group, the name field, the
    /// three buttons, the store badge and the start hint.
    qv::Ref<qv::UILabel> coinLabel;
    /// The coin icon: the flying coins of the menu's rewards land there (UIFXManager::PlayCoinCollect).
    qv::Ref<qv::GameObject> DiamondTra;
    qv::Ref<qv::GameObject> coinPulse, nameField, startButton, settingButton, storeButton, StoreTipFlag,
        StartTipFlag;

    /// Designer fields: CoinSlipMaxTime, the season map and the widgets.
    static void DescribeFields(qv::FieldTableBuilder<UIMenu>& b);

    /// Wires the count-up timer.
    void Awake() override;
    /// Advances the count-up.
    void Update() override;
    /// Shows the state on the widgets.
    void LateUpdate() override;

    /// The start button: closes the menu and starts a search (first press ever: the analytics
    /// event); sound 1.
    void TapStart();
    /// The settings button: opens the settings; sound 1.
    void OnClickSetting();
    /// The store button: the shop comes with the reward screens; for now it hides the badge and
    /// clears the stored tips flag; sound 1.
    void OnClickStore();
    /// Stores the name field's text as the player name (escaped and limited on the way in).
    void SumitName();
    /// The name field's text (the search screen shows it for the human racer).
    std::string GetUserName() const { return NameInput; }

    /// Opens the menu (MainUI): menu music, stored coins and name, buttons (or the map progress),
    /// start hint, store badge, banner.
    void ShowUI();
    /// Closes the menu.
    void CloseUI();
    /// Brings the buttons in, or lets the map play the race's progress first.
    void ShowLevelProgerss();
    /// Plays the start, settings and store tweens forward; clears ShowLevelProgress.
    void ShowInfoAnima();
    /// Resets the three tweens to their beginning.
    void HideInfoAnima();
    /// Adds `value` coins at once (with the shop hint), shows the count and pulses.
    void UpdateCoin(int value);
    /// Adds `CoinAddValue` coins to the store and counts the label up over `maxtime` seconds.
    void UpdateCoinWithTime(int CoinAddValue, float maxtime);
    /// Recomputes TipValue from the stored coins and what the shop would sell next.
    void CheckStoreTips();

    /// The names typed into the field are limited to this many characters.
    static constexpr std::size_t MaxNameLength = 16;
    /// The player-typed name as it may be stored and shown: label mark-up brackets removed, control
    /// characters dropped, at most MaxNameLength code points.
    static std::string CleanName(const std::string& typed);

  private:
    void OnCoinTick(float t);
    void Pulse();
    qv::EventToken startToken, settingToken, storeToken, nameToken;
};

}  // namespace quorvex
