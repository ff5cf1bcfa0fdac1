#pragma once

namespace quorvex {

/// What the race flow asks of the result screen (UIResult). The screen installs an implementation
/// with SetCurrent while it exists and clears it before it dies; with none installed every call
/// does nothing.
class IUIResult {
  public:
    virtual ~IUIResult() = default;

    /// The installed result screen, or a do-nothing one. Never null.
    static IUIResult& Get();
    /// Installs `screen` (null: back to the do-nothing one); the caller clears it before it dies.
    static void SetCurrent(IUIResult* screen);
    /// The installed result screen, or null.
    static IUIResult* Current() { return current; }

    /// Closes the result screen (UIResult.CloseUI): the player chose try again, next match, exit or
    /// season completed.
    virtual void CloseUI() {}
    /// The standings changed after the human racer's race was decided (an opponent behind was
    /// eliminated, or the last one won): the screen fills its rows again from
    /// GameManager::GetFinishedPlayers().
    virtual void UpdateRankList() {}

  private:
    static inline IUIResult* current = nullptr;
};

}  // namespace quorvex
