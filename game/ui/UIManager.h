#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/AfterRaceScreen.h"
#include "game/core/IUIManager.h"
#include "game/shared/ComponentSingleton.h"
#include "game/shared/GameDefine.h"
#include "game/ui/UIType.h"

namespace quorvex {

class Level;
class UIMenu;
class UIGame;
class UISearch;
class UIResult;
class UIBlack;
class UIExit;
class UISetting;
class UIRate;
class UILoading;
class UIBonusResult;
class UITutorial;
class UIBanner;
class UIAdCard;

/// The screen manager of the game scene. Every screen is a panel that stays in the scene and is
/// shown by activating its object; there is no stack: each screen opens the next itself. This
/// component holds every screen, routes the race manager's events to them (search, HUD, reward
/// chain, result screens), sends the race-end analytics, and turns the back key into the button of
/// the screen in front (`CurrentUIType`).
///
/// Scene singleton. In its Awake it installs itself as the race flow's screen shell (IUIManager)
/// unless another shell is installed already (the --autoplay and --race player, a test's
/// stand-in) or a developer track ride was asked for (--track): then it stays passive — no screen is opened,
/// no event is handled — so that two players never answer the same race. Main thread only. Doc: docs/ui.md.
class UIManager : public SceneSingleton<UIManager>, private IUIManager {
    QV_COMPONENT(UIManager)
  public:
    /// The screen in front, for the back key (and the script driver). Starts at MainUI; LoadingUI
    /// from the first frame.
    static inline UIType CurrentUIType = UIType::MainUI;

    // --- fields, in declared order (screen references set in the scene) -------------------------
    qv::Ref<UIMenu> uimenu;
    qv::Ref<UIGame> uigame;
    qv::Ref<UISearch> uisearch;
    qv::Ref<UIResult> uiresult;
    qv::Ref<UIBlack> uiblack;
    qv::Ref<UIExit> uiexit;
    qv::Ref<UISetting> uisetting;
    qv::Ref<UIRate> uirate;
    qv::Ref<UILoading> uiload;
    qv::Ref<UIBonusResult> uibonusresult;
    qv::Ref<UITutorial> uiTutorial;
    qv::Ref<UIBanner> uibanner;
    /// The desktop advert card (shown by itself while an advert plays).
    qv::Ref<UIAdCard> uiadcard;
    /// Whether the back key is listened to (IsBackListnerEnable).
    bool mIsBackEnable = true;
    /// Mode of the race that finished last.
    GameDefine::GameMode curMode = GameDefine::GameMode::battleRoyale;
    /// The player's rank in that race (1 = first); −1 until the first race ends.
    int curRank = -1;

    /// What the back key does on each screen.
    enum class BackAction {
        Nothing,
        OpenExitDialog,  ///< MainUI: the exit dialog
        StoreBack,       ///< StoreUI: the shop's back button
        SettingClose,    ///< SettingUI: the settings' close button
        RateBack,        ///< RateUI: the rating dialog's back action
        ResultBack,      ///< ResultUI: the result screen's back button
        ExitCancel,      ///< ExitUI: the exit dialog's cancel button
        BonusNextRace,   ///< BonusResultUI: the bonus result's next-race button
        VideoCoinClose,  ///< VideoCoinUI: the video-coin pop-up's close button
    };
    /// The back key's action on `type` (every screen not listed does nothing).
    static BackAction BackActionFor(UIType type);

    /// Designer fields: the screen references.
    static void DescribeFields(qv::FieldTableBuilder<UIManager>& b);

    /// Registers the singleton; becomes the screen shell, or stays passive (class comment).
    void Awake() override;
    /// Opens the loading bar, lets the result screen set itself up, subscribes to the race events.
    void Start() override;
    /// The back key (when it went down this frame and the back key is listened to).
    void Update() override;
    /// Gives the screen shell's place back; ends the subscriptions.
    void OnDestroy() override;

    /// The --screen name of the level-reward bar (it has no UIType of its own).
    static constexpr const char* LevelRewardScreen = "LevelReward";
    /// Asks the next screen manager to open `name` (a UIType name: "ResultUI", "SettingUI", ...,
    /// or LevelRewardScreen) over the menu once the loading bar is done, instead of the tutorial
    /// (--screen). Empty: none.
    /// Returns false for a name that is no screen (nothing is asked then).
    static bool RequestScreen(const std::string& name);
    /// The screen asked for with RequestScreen, or empty.
    static const std::string& RequestedScreen() { return requestedScreen; }

    /// True when another screen shell was installed first and this manager does nothing.
    bool IsPassive() const { return passive; }
    /// Whether the back key is listened to. The black transition, the tutorial overlay, the skin
    /// reward and the shop's random pick turn it off while they run.
    bool IsBackListnerEnable() const { return mIsBackEnable; }
    /// See IsBackListnerEnable.
    void SetBackListnerEnable(bool value) { mIsBackEnable = value; }

    /// StartSearchingEvent: the tutorial starts its race and HUD at once; any other race opens the
    /// opponent search, whose end starts the race and opens the HUD.
    void OnStartSearching();
    /// GameFinishedEvent: the tutorial goes back to the menu; a bonus race opens its result; an
    /// elimination race sends its analytics and opens the due reward screens (won) or the result.
    void OnGameFinished(GameDefine::GameMode gameMode, int rank);
    /// GameStartedEvent: nothing.
    void OnGameStarted(Level* level) { (void)level; }
    /// Applies curMode and curRank to the season and opens the result screen (the after-race step
    /// does the same on its own; this is for a screen that opens the result by itself).
    void ShowResult();
    /// A reward screen closed (1 gift box, 2 chest room, 3 level reward): the next due one, else
    /// the result screen (the race manager's after-race step decides).
    void CheckShowNext(int curNum);
    /// Overwrites curRank (the result screen's pass button sets 1).
    void SetRank(int rank) { curRank = rank; }
    /// True when the last race was won (curRank 1).
    bool GetLastWin() const { return curRank == 1; }
    /// Forwards to the HUD's elimination notice.
    void SetEliminatePlayer(const std::string& playerName);

    /// Opens the main menu (also what the result screen's next match, exit and season completed
    /// lead to, through the race manager).
    void ShowMenu() override;
    /// The settings screen's level field.
    std::string GetLevelInputText() const override;

    /// Opens the screen asked for with RequestScreen over the menu (the loading bar calls it).
    /// False when none was asked for.
    bool OpenRequestedScreen();

  private:
    static inline std::string requestedScreen;
    void InstallInterfaces();
    void CloseAllScreens();
    void RemoveInterfaces();
    void DoBackAction(BackAction action);
    /// Opens what the after-race step answered (a reward screen not in the game yet is passed over).
    void OpenAfterRace(AfterRaceScreen screen);

    bool passive = false;
    bool installed = false;
    qv::EventToken searchToken, finishToken, startToken;
};

}  // namespace quorvex
