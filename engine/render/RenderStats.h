#pragma once
#include "engine/render/RenderTypes.h"

namespace qv {

/// What the renderer did in its last frame (the developer overlay and tests read it).
struct RenderStats {
    int cameras = 0;             ///< cameras drawn
    int renderersDrawn = 0;      ///< mesh renderers drawn (summed over cameras)
    int renderersCulled = 0;     ///< skipped by layer mask or view volume (summed over cameras)
    int shadowCasters = 0;       ///< draws into shadow maps
    int shadowMaps = 0;          ///< shadow maps drawn
    int shadowMapsReused = 0;    ///< shadow maps kept from the last frame (nothing that casts moved)
    int particleSystems = 0;     ///< emitters drawn
    int particles = 0;           ///< billboards drawn
    int imageEffects = 0;        ///< OnRenderImage calls
    int imageEffectsFolded = 0;  ///< effects drawn inside the next effect's pass (ImageEffect::FoldInto)
    DeviceStats device;          ///< the device's counters for the frame
};

}  // namespace qv
