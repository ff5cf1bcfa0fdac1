#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Component.h"

namespace qv::test {

/// Receives animation events on its object and writes down their names; knows the names in
/// `known` (all names when `known` is empty). `onEvent` runs inside the handler when set.
class AnimEventRecorder : public Component, public IAnimationEventReceiver {
    QV_COMPONENT(AnimEventRecorder)
  public:
    std::vector<std::string> names;
    std::vector<std::string> known;
    std::function<void(const AnimationEvent&)> onEvent;

    bool OnAnimationEvent(const AnimationEvent& event) override {
        bool knows = known.empty();
        for (const std::string& k : known)
            knows = knows || k == event.function;
        if (!knows)
            return false;
        names.push_back(event.function);
        if (onEvent)
            onEvent(event);
        return true;
    }
};

}  // namespace qv::test
