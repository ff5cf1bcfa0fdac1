#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace qv {
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

class PlayerController;
class SearchUIItem;

/// The opponent search (screen SearchUI): between the start button and the countdown it
/// introduces the racers of the coming race one after the other, gives the opponents their names,
/// shows a tip, then hands back to the screen manager through the callback given to ShowUI.
/// Timings (game seconds): an elimination race shows the human at once, then each opponent after a
/// uniform 0.5 … 1.1 s, then waits 1.2 s (2.2 … 3.4 s with two opponents); a bonus race shows the
/// human in the middle slot and waits 2 s.
class UISearch : public qv::Component {
    QV_COMPONENT(UISearch)
  public:
    /// Racers in the coming race.
    int activePlayerCount = 0;
    /// The three slots (designer-set).
    std::vector<qv::Ref<SearchUIItem>> SearchItemList;
    /// Backgrounds and titles (designer-set, optional).
    qv::Ref<qv::GameObject> NormalBg, BonusBg, BonusLevelTitle, TutorialTitle;
    /// Text of the tip label, and the label (designer-set).
    std::string TipsLabel;
    qv::Ref<qv::UILabel> tipText;
    /// Tips of normal races.
    std::vector<std::string> Tips{"Tap to jump.", "The last one is out.", "Double tap to jump higher."};
    /// Tip of bonus races.
    std::string BonusTip = "Collect gems.";
    /// Index of the last tip shown.
    int TipsIndex = 0;
    /// The coming race is a bonus race.
    bool IsBonusMode = false;

    /// Seconds from the first slot to the next opponent, drawn uniformly.
    static constexpr float MinOpponentWait = 0.5f, MaxOpponentWait = 1.1f;
    /// Seconds the full line-up stays before the race.
    static constexpr float FinalWait = 1.2f;
    /// Seconds a bonus race's (or the tutorial's) search lasts.
    static constexpr float BonusWait = 2.0f;

    /// Designer fields: the slots, backgrounds, titles and tips.
    static void DescribeFields(qv::FieldTableBuilder<UISearch>& b);

    /// Draws the first tip.
    void Awake() override;
    /// Shows the tip on its label.
    void LateUpdate() override;

    /// Opens the screen and starts the introductions; `callback` runs at their end.
    void ShowUI(std::function<void()> callback);
    /// Activates exactly the racers of the coming race and resets them.
    void SetSearchingPlayerCount();
    /// Shows the tip (normal races cycle through Tips).
    void ShowTips();
    /// Releases the previews and closes the screen.
    void CloseUI();

  private:
    qv::Routine StartShowPlayers();
    std::function<void()> searchFinished;
};

}  // namespace quorvex
