#pragma once
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/core/IUIBlack.h"
#include "game/core/IUIGame.h"
#include "game/core/IUIManager.h"
#include "game/core/IUIResult.h"

namespace quorvex::test {

/// Stands in for every screen the race flow talks to and writes each call down as one line
/// ("ShowMenu", "CloseUI", "ChangeTimeCountDown 1 @3.0" ...). Installed while it lives.
class RecordingScreens : public IUIManager, public IUIResult, public IUIGame, public IUIBlack {
  public:
    RecordingScreens() {
        IUIManager::SetCurrent(this);
        IUIResult::SetCurrent(this);
        IUIGame::SetCurrent(this);
        IUIBlack::SetCurrent(this);
    }
    ~RecordingScreens() override {
        IUIManager::SetCurrent(nullptr);
        IUIResult::SetCurrent(nullptr);
        IUIGame::SetCurrent(nullptr);
        IUIBlack::SetCurrent(nullptr);
    }

    /// What the settings screen's level field holds.
    std::string levelInput;
    /// Every call, in order.
    std::vector<std::string> calls;
    /// Game times of the countdown calls, in order.
    std::vector<double> countdownTimes;

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls)
            n += c == call;
        return n;
    }

    void ShowMenu() override { calls.push_back("ShowMenu"); }
    std::string GetLevelInputText() const override { return levelInput; }
    void CloseUI() override { calls.push_back("CloseUI"); }
    void UpdateRankList() override { calls.push_back("UpdateRankList"); }
    void ChangeTimeCountDown(int time) override {
        calls.push_back("ChangeTimeCountDown " + std::to_string(time));
        countdownTimes.push_back(qv::Time::GameTime());
    }
    void HideTimeCountDown() override {
        calls.push_back("HideTimeCountDown");
        countdownTimes.push_back(qv::Time::GameTime());
    }
    void PlayBlack(GameDefine::OnDelegateEvent callback) override {
        calls.push_back("PlayBlack");
        if (callback)
            callback();
    }
};

}  // namespace quorvex::test
