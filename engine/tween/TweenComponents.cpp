/*
 * Hands the four tween component types to the component registry in one call and passes its result
 * back to the caller.
 */
#include "engine/tween/TweenComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenRotation.h"
#include "engine/tween/TweenScale.h"

namespace qv {

bool TweenComponents::Register() {
    return ComponentRegistry::RegisterAll<TweenAlpha, TweenScale, TweenPosition, TweenRotation>();
}

}  // namespace qv
