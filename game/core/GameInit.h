#pragma once
#include <memory>
#include <string>

#include "engine/assets/AsyncSceneLoad.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "game/presentation/Quality.h"

namespace quorvex {

/// The loading scene's one behaviour: applies the rendering preset of the device grade and loads
/// every data table when it is created, then fills the loading bar while the game scene builds
/// in the background. The game scene takes over once it is built and the native loading cover
/// has gone (the loading scene, this component with it, is unloaded then).
class GameInit : public qv::Component {
    QV_COMPONENT(GameInit)
  public:
    /// The background load of the game scene; null until the bar has reached RandomMid.
    std::shared_ptr<qv::AsyncSceneLoad> async;
    /// Displayed progress, 0..100.
    float progress = 0;
    /// The bar's value, 0..1 (shown by the loading scene's bar).
    float slider = 0;
    /// Progress at which the game scene starts loading, drawn from 50..59.
    int RandomMid = 0;
    /// Progress up to which the bar keeps creeping during the load, drawn from 80..89.
    int RandomTop = 0;
    /// The scene that follows (designer field).
    std::string gameScene = "Scenes/Game";
    /// Objects of the game scene built per frame, so that the bar keeps moving (designer field).
    int objectsPerFrame = 8;

    static void DescribeFields(qv::FieldTableBuilder<GameInit>& b);

    /// Applies the engine's rendering switches for a device grade: Worst drops anti-aliasing,
    /// shadows, texture resolution and anisotropic filtering; Low drops anti-aliasing and
    /// shadows; otherwise the no-shadow flag drops shadows, else Medium gets low and High medium
    /// shadow resolution.
    static void ApplyRenderingPreset(Quality quality, bool noShadow);

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    qv::Routine LoadingRoutine();
};

}  // namespace quorvex
