/*
 * Passes a component's switch and routine calls on to the world of its object, mostly after
 * checking that there is an object: gameObject stays null until GameObject::AddComponent sets it.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

// The scheduler knows routines by their owner's pointer, so they must end before it dangles.
Component::~Component() {
    if (gameObject)
        gameObject->GetWorld().Routines().StopAll(this);
}

Transform& Component::GetTransform() const {
    return gameObject->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && gameObject && gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    // On an inactive object only the flag changes; GameObject::RefreshActiveInHierarchy calls
    // Activate on its components when it turns active.
    if (!gameObject || !gameObject->ActiveInHierarchy() || !awoken)
        return;
    if (value)
        gameObject->GetWorld().Activate(this);
    else
        gameObject->GetWorld().Deactivate(this);
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!gameObject || !gameObject->ActiveInHierarchy()) {
        Log::Warning(std::string("routine not started: '") + (gameObject ? gameObject->Path() : "?") +
                     "' is inactive (" + TypeName() + ")");
        return 0;
    }
    return gameObject->GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (gameObject && id)
        gameObject->GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (gameObject)
        gameObject->GetWorld().Routines().StopAll(this);
}

}  // namespace qv
