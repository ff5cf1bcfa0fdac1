#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/assets/AsyncSceneLoad.h"

namespace qv {

class GameObject;
class World;

/// Scenes are template files with a list of root objects ({"scene": ..., "objects": [...]}, or a
/// plain one-root template): "Scenes/Game" reads <asset root>/Scenes/Game.json. Loading a scene
/// replaces the current one: the current scene's non-persistent root objects are destroyed (at
/// the end of the frame) and the new objects belong to the new scene id (World::SetCurrentSceneId).
/// Main thread only.
class SceneLoader {
  public:
    /// Loads `resourcePath` as scene `sceneId` now: unloads the current scene, makes `sceneId`
    /// current and instantiates every object, with fields and references set before any Awake.
    /// False (one error line, the current scene untouched) when the file does not load.
    static bool LoadScene(World& world, std::string_view resourcePath, int sceneId);

    /// Starts building `resourcePath` as scene `sceneId` over the coming frames, `objectsPerStep`
    /// objects per frame; the returned operation is stepped once per frame by a persistent helper
    /// object (named "AsyncSceneLoad") until it is done. Poll Progress/IsDone, or hold the switch
    /// with SetAllowSceneActivation(false). See AsyncSceneLoad.
    static std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(
        World& world, std::string_view resourcePath, int sceneId,
        int objectsPerStep = AsyncSceneLoad::kDefaultObjectsPerStep);

    /// Destroys (deferred) every non-persistent root object of the current scene, except those
    /// in `keep`.
    static void UnloadCurrentScene(World& world, const std::vector<GameObject*>& keep = {});
};

}  // namespace qv
