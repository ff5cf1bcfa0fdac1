#include "engine/anim/AnimationEventDispatch.h"

#include <vector>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Component.h"

namespace qv {

bool AnimationEventDispatch::Send(GameObject& object, const AnimationEvent& event) {
    // Handlers may add or destroy components: take the list first, check each before the call.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object.Components())
        if (dynamic_cast<IAnimationEventReceiver*>(c.get()))
            receivers.emplace_back(c.get());
    bool handled = false;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (!c || c->IsDestroying() || !c->IsActiveAndEnabled())
            continue;
        if (dynamic_cast<IAnimationEventReceiver*>(c)->OnAnimationEvent(event))
            handled = true;
    }
    return handled;
}

}  // namespace qv
