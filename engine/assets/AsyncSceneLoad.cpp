#include "engine/assets/AsyncSceneLoad.h"

#include <algorithm>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/World.h"

namespace qv {

AsyncSceneLoad::AsyncSceneLoad(World& world, std::string resourcePath, int sceneId, int objectsPerStep)
    : world(world), path(std::move(resourcePath)), sceneId(sceneId), perStep(std::max(1, objectsPerStep)) {}

AsyncSceneLoad::~AsyncSceneLoad() {
    if (!builder || state == State::Done)
        return;
    // Abandoned before activation: the held-back objects would stay inactive for ever. The
    // builder only hands out objects that still exist, so this is safe during world teardown.
    for (GameObject* root : builder->Roots())
        GameObject::Destroy(root);
}

void AsyncSceneLoad::Step() {
    switch (state) {
        case State::NotStarted:
            tmpl = TemplateLoader::Load(path);
            if (!tmpl) {
                state = State::Failed;
                return;
            }
            builder = std::make_unique<TemplateBuilder>(*tmpl, world, nullptr, true);
            state = State::Building;
            return;
        case State::Building: {
            // Roots take the scene id current at their creation: switch to the new scene's id
            // for the slice, and back, so that the old scene's own new objects stay its own.
            const int previous = world.CurrentSceneId();
            world.SetCurrentSceneId(sceneId);
            builder->Build(perStep);
            world.SetCurrentSceneId(previous);
            if (builder->Built()) {
                builder->ResolveReferences();
                state = State::Built;
            }
            return;
        }
        case State::Built:
            if (allowActivation)
                Activate();
            return;
        case State::Done:
        case State::Failed:
            return;
    }
}

void AsyncSceneLoad::Activate() {
    std::vector<GameObject*> keep = builder->Roots();
    SceneLoader::UnloadCurrentScene(world, keep);
    world.SetCurrentSceneId(sceneId);
    {
        World::DeferActivation defer(world);
        builder->ActivateRoots();
    }  // the new scene's Awake and OnEnable run here, in creation order
    state = State::Done;
}

float AsyncSceneLoad::Progress() const {
    switch (state) {
        case State::NotStarted:
            return 0.0f;
        case State::Building:
            return builder->Total() > 0 ? 0.9f * float(builder->Done()) / float(builder->Total()) : 0.0f;
        case State::Built:
            return 0.9f;
        case State::Done:
            return 1.0f;
        case State::Failed:
            return builder ? 0.9f * float(builder->Done()) / float(std::max(1, builder->Total())) : 0.0f;
    }
    return 0.0f;
}

}  // namespace qv
