/*
 * Passes jump requests on to the motion of the racer on the same object and keeps no jump state of
 * its own. Until Awake has found that racer, requests do nothing and Jump returns false.
 */
#include "game/racer/JumpManager.h"

#include "game/racer/PlayerController.h"

namespace quorvex {

void JumpManager::Awake() {
    control = GetComponent<PlayerController>();
}

bool JumpManager::Jump() {
    PlayerController* racer = control.Get();
    return racer && racer->Motion().Jump();
}

void JumpManager::NormalJump(float power) {
    if (PlayerController* racer = control.Get())
        racer->Motion().NormalJump(power);
}

void JumpManager::TrampolineJump(const glm::vec3& force, TrampolineJumpType jumpType) {
    if (PlayerController* racer = control.Get())
        racer->Motion().TrampolineJump(force, jumpType);
}

void JumpManager::SwingJump(const glm::vec3& force) {
    if (PlayerController* racer = control.Get())
        racer->Motion().SwingJump(force);
}

}  // namespace quorvex
