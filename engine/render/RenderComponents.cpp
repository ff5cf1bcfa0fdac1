/*
 * Hands the renderer's component types, SkinnedMeshRenderer included, to ComponentRegistry in a
 * single RegisterAll call and passes its result straight back to the caller.
 */
#include "engine/render/RenderComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace qv {

bool RenderComponents::Register() {
    return ComponentRegistry::RegisterAll<Camera, MeshRenderer, Light, RenderEnvironment, ParticleSystem,
                                          SkinnedMeshRenderer>();
}

}  // namespace qv
