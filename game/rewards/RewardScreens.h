#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/IRewardScreens.h"

namespace quorvex {

class UIBonus;
class UILevelReward;

/// Holds the reward screens of the game scene (set in the scene, on the screens' root beside the
/// screen manager) and opens them for the screen manager, which sits below them (IRewardScreens).
/// Installs itself in Awake unless another holder is installed; gives the place back when it goes.
/// Main thread only.
class RewardScreens : public qv::Component, private IRewardScreens {
    QV_COMPONENT(RewardScreens)
  public:
    /// The level-reward bar.
    qv::Ref<UILevelReward> uilevelreward;
    /// The daily bonus pop-up.
    qv::Ref<UIBonus> uibonus;

    /// Designer fields: the screen references.
    static void DescribeFields(qv::FieldTableBuilder<RewardScreens>& b);
    /// Registers the reward icons and installs the holder.
    void Awake() override;
    /// Closes the screens before the first frame (they start active so that each wakes with the scene).
    void Start() override;
    /// Gives the holder's place back.
    void OnDestroy() override;

  private:
    bool ShowAfterRace(AfterRaceScreen screen) override;
    bool ShowBonus() override;
    bool installed = false;
};

}  // namespace quorvex
