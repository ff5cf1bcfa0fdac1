/*
 * Makes the module's two component types known to the component registry in one call.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/assets/ComponentRegistry.h"

namespace qv {

void AnimComponents::Register() {
    ComponentRegistry::RegisterAll<Animator, Animation>();
}

}  // namespace qv
