#pragma once
#include "game/shared/GameFinishState.h"
#include "game/shared/UserActionOnFinish.h"

namespace quorvex {

/// The result screen's decisions, kept apart from its widgets so that the screen and every tool
/// that answers it (autoplay, tests) decide the same way. Pure functions except
/// ReadVideoTimes, which keeps the stored daily video counter.
class ResultRules {
  public:
    ResultRules() = delete;

    /// Seasons (already advanced by a completed season) after which the rating dialog is offered:
    /// completing seasons 2, 10 and 20.
    static constexpr int RatePoint[3] = {3, 11, 21};

    /// Which ways on the result screen opens with.
    struct Offer {
        bool seasonCompleted = false;  ///< the season-completed button
        bool nextMatch = false;        ///< the next-match button
        bool passOffer = false;        ///< the pass-the-stage offer with its price
        bool videoTryAgain = false;    ///< try again for a rewarded video (stage index above 0)
        bool freeTryAgain = false;     ///< try again for free (first stage of a season)
        bool exitLater = false;        ///< the exit button, shown ExitDelaySeconds after opening
        bool rating = false;           ///< the rating dialog, RatingDelaySeconds after opening
        int passPrice = 0;             ///< coins the pass costs (with passOffer)
    };

    /// Seconds after opening at which a failed race's result screen shows its exit button.
    static constexpr float ExitDelaySeconds = 2.0f;
    /// Seconds after opening at which the rating dialog opens.
    static constexpr float RatingDelaySeconds = 0.5f;

    /// The buttons for the season outcome `state`. `season` and `stage` are the stored position
    /// when the screen opens (after the season manager applied the race), `stagesInSeason` the
    /// current season's stage count, `rateState` the stored rating state (0 = never offered).
    static Offer Choose(GameFinishState state, int season, int stage, int stagesInSeason, int rateState);
    /// The pass price: (stages in the season − stage index) × 500 coins, never negative.
    static int PassPrice(int stagesInSeason, int stage);
    /// The pass button shows its active look (GameDefine::BtnRed): the player can pay, or a video
    /// is ready and videos for coins are left today. Otherwise the greyed look (BtnNo).
    static bool PassLooksActive(int coins, int price, bool videoReady, int videoTimes);

    /// What pressing the pass button does.
    enum class PassPress {
        Pay,            ///< enough coins: pay and pass the stage
        OpenVideoCoin,  ///< short of coins, a video ready and left today: the video-coin pop-up
        Refuse,         ///< otherwise: the refusal wiggle, sound 3
    };
    /// The pass button's answer for the given purse and adverts.
    static PassPress OnPass(int coins, int price, bool videoReady, int videoTimes);

    /// The exit button's (and back key's) choice: CompleteSeason when the season was completed,
    /// else Exit.
    static UserActionOnFinish ExitAction(GameFinishState state);
    /// The button sound of that choice: 1 (go on) after a completed season, else 2 (leave).
    static int ExitSound(GameFinishState state);

    /// The daily counter of rewarded videos for coins: on a new calendar day it starts again at
    /// GameDefine::VideoCoinTimes (stored with today's day number); on the same day it is the stored
    /// count. Returns the videos left today.
    static int ReadVideoTimes();
};

}  // namespace quorvex
