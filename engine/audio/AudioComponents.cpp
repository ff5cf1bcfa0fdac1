/*
 * Passes AudioSource to ComponentRegistry and returns the registry's answer.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"

namespace qv {

bool AudioComponents::Register() {
    return ComponentRegistry::Register<AudioSource>();
}

}  // namespace qv
