#pragma once
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/LoadingProgress.h"

namespace qv {
class UISprite;
}

namespace quorvex {

/// The in-scene loading bar (screen LoadingUI). It goes on from where the loading scene left the
/// shared progress and fills at 60 % a second of game time; when full it closes, asks the tutorial
/// whether it starts now and otherwise opens the main menu. The bar's fill is `Fill()` (0..1).
class UILoading : public qv::Component {
    QV_COMPONENT(UILoading)
  public:
    /// Loading progress shared by the two scenes, 0..100 (LoadingProgress::curprogress, which the
    /// loading scene writes); the game scene's bar starts from it.
    static inline float& curprogress = LoadingProgress::curprogress;
    /// Percent a second the bar fills in the game scene.
    static constexpr float FillRate = 60.0f;

    /// The progress after `dt` game seconds from `progress`: + 60 × dt, capped at 100.
    static float Advance(float progress, float dt);

    /// The bar's filled sprite (designer-set).
    qv::Ref<qv::UISprite> bar;

    /// Designer fields: bar.
    static void DescribeFields(qv::FieldTableBuilder<UILoading>& b);

    /// Opens the bar at curprogress (CurrentUIType LoadingUI).
    void ShowUI();
    /// Fills the bar; closes it at 100.
    void Update() override;
    /// Shows the fill on the bar.
    void LateUpdate() override;
    /// Closes the bar (and the result screen opened for its set-up); the tutorial when it is due,
    /// else the main menu.
    void CloseUI();
    /// The bar's fill, 0..1.
    float Fill() const { return curprogress / 100.0f; }
};

}  // namespace quorvex
