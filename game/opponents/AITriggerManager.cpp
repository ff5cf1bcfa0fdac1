/*
 * Passes physics trigger callbacks on a racer's body to the AIPlayerNew on the racer's own object.
 * Awake settles which racer that is; both callbacks then apply the same filter: the racer still
 * exists, is an opponent, and the volume is on the hint layer.
 */
#include "game/opponents/AITriggerManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/opponents/AIPlayerNew.h"
#include "game/racer/PlayerController.h"

namespace quorvex {

void AITriggerManager::DescribeFields(qv::FieldTableBuilder<AITriggerManager>& b) {
    b.Name("AITriggerManager").Field("control", &AITriggerManager::control);
}

void AITriggerManager::Awake() {
    if (!control)
        control = GetGameObject().GetComponentInParent<PlayerController>();
}

void AITriggerManager::OnTriggerEnter(qv::Collider& other) {
    PlayerController* racer = control.Get();
    if (!racer || !racer->isAIPlayer || other.GetGameObject().Layer() != HintLayer)
        return;
    // The brain is looked up at each event, so a racer without one simply ignores the volume.
    if (AIPlayerNew* brain = racer->GetComponent<AIPlayerNew>())
        brain->OnTriggerEnterFun(other);
}

void AITriggerManager::OnTriggerExit(qv::Collider& other) {
    PlayerController* racer = control.Get();
    if (!racer || !racer->isAIPlayer || other.GetGameObject().Layer() != HintLayer)
        return;
    if (AIPlayerNew* brain = racer->GetComponent<AIPlayerNew>())
        brain->OnTriggerExitFun(other);
}

}  // namespace quorvex
