#pragma once
#include <algorithm>
#include <vector>

#include "engine/render/RendererSet.h"

namespace qv {

class World;
class Camera;
class MeshRenderer;
class Light;
class ParticleSystem;
class RenderEnvironment;

/// What the renderer draws in one World: the render components that are active and enabled,
/// in the order they became so. Components add themselves in OnEnable and leave in OnDisable (and
/// in their destructor), so the renderer never scans the object tree. Main thread only.
class RenderScene {
  public:
    /// The lists of `world` (made on first use).
    static RenderScene& Of(const World& world);

    std::vector<Camera*> cameras;
    /// The mesh renderers, moving and settled.
    RendererSet renderers;
    std::vector<Light*> lights;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<RenderEnvironment*> environments;

    /// Adds `item` once.
    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) {
            list.push_back(item);
        }
    }
    /// Removes `item` (keeps the order of the others).
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};

}  // namespace qv
