#pragma once

namespace quorvex {

class UIMenu;

/// The bookkeeping of the six-step daily bonus, shared by its pop-up (UIBonus) and the autoplay
/// player. When the pop-up is due is the race manager's (GameManager::CheckBonusShow). Main thread
/// only.
class DailyBonusRules {
  public:
    DailyBonusRules() = delete;

    /// The step a claim today pays (0..5; 6 once all six are claimed): the number of claims so
    /// far, whatever days were missed between them.
    static int CurrentStep();
    /// True for the sixth step, the gift box.
    static bool IsGiftStep(int step) { return step == 5; }
    /// Coins step `step` pays, twice as many with a watched video; 0 outside the steps.
    static int Coins(int step, bool doubled);
    /// Claims today's step: its coins and the claimed day in one store batch, so that a process
    /// killed at any moment leaves neither coins without the claim nor a claim without its coins.
    /// The coins go through `menu`'s counter (it counts up over a second) when there is one.
    /// The sixth step, the gift box, pays its coins here too: the gift box screen is not in the
    /// game yet. Returns the coins paid (0 when every step is claimed: nothing is written).
    static int Claim(bool doubled, UIMenu* menu);
};

}  // namespace quorvex
