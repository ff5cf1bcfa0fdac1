/*
 * Advances the shared load one step per frame and destroys its helper object in the same Update
 * that finishes it, or at once when there is no load.
 */
#include "engine/assets/AsyncSceneLoadDriver.h"

#include "engine/core/GameObject.h"

namespace qv {

void AsyncSceneLoadDriver::Update() {
    if (load && !load->IsDone())
        load->Step();
    if (!load || load->IsDone())
        GameObject::Destroy(&GetGameObject());
}

}  // namespace qv
