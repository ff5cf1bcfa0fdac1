#pragma once
#include <memory>

#include "engine/assets/AsyncSceneLoad.h"
#include "engine/core/Component.h"

namespace qv {

/// Steps one AsyncSceneLoad every frame (in Update) and destroys its own object when the load
/// is done. SceneLoader::LoadSceneAsync puts it on a persistent helper object, so that the
/// scene being replaced can go without taking the load with it.
class AsyncSceneLoadDriver : public Component {
    QV_COMPONENT(AsyncSceneLoadDriver)
  public:
    /// Drives `load` (shared with whoever waits for it).
    explicit AsyncSceneLoadDriver(std::shared_ptr<AsyncSceneLoad> load) : load(std::move(load)) {}

    /// One step of the load per frame.
    void Update() override;

  private:
    std::shared_ptr<AsyncSceneLoad> load;
};

}  // namespace qv
