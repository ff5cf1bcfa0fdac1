/*
 * Swaps the current scene for one built from a template, either within one call or through a
 * helper object that drives the work over later frames.
 */
#include "engine/assets/SceneLoader.h"

#include <algorithm>

#include "engine/assets/AsyncSceneLoadDriver.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/World.h"

namespace qv {

bool SceneLoader::LoadScene(World& world, std::string_view resourcePath, int sceneId) {
    auto tmpl = TemplateLoader::Load(resourcePath);
    if (!tmpl)
        return false;
    // Unloading reads the current scene id, so it must come before the id changes; the template is
    // already loaded, so a bad file never gets this far.
    UnloadCurrentScene(world);
    world.SetCurrentSceneId(sceneId);
    tmpl->InstantiateRoots(world, nullptr);
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneLoader::LoadSceneAsync(World& world, std::string_view resourcePath,
                                                            int sceneId, int objectsPerStep) {
    auto op = std::make_shared<AsyncSceneLoad>(world, std::string(resourcePath), sceneId, objectsPerStep);
    GameObject* helper = world.CreateObject("AsyncSceneLoad");
    // UnloadCurrentScene skips persistent roots, so the helper survives the scene switch it
    // drives.
    helper->MarkPersistent();
    helper->AddComponent<AsyncSceneLoadDriver>(op);
    return op;
}

void SceneLoader::UnloadCurrentScene(World& world, const std::vector<GameObject*>& keep) {
    const int id = world.CurrentSceneId();
    if (keep.empty()) {
        world.UnloadScene(id);
        return;
    }
    // Only roots are compared with keep; listing a child does not save its root.
    for (GameObject* root : world.Roots())
        if (root->SceneId() == id && !root->IsPersistent() &&
            std::find(keep.begin(), keep.end(), root) == keep.end())
            GameObject::Destroy(root);
}

}  // namespace qv
