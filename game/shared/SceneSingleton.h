#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// Base of a manager component with one instance per scene, reached through T::Instance():
///   class AudioManager : public SceneSingleton<AudioManager> {
///       QV_COMPONENT(AudioManager)
///     public:
///       void Awake() override { SceneSingleton::Awake(); ... }
///       void OnDestroy() override { SceneSingleton::OnDestroy(); ... }
///   };
/// Registration happens in Awake (the creation handler) and is cleared in OnDestroy (the
/// destruction handler); a derived class that overrides either calls the base first.
/// The newest instance wins: when a second one awakes, a warning "Two Instance<T>" is logged, the
/// previously registered component is destroyed (at the end of the frame; its object stays) and
/// the new one takes over at once. T must declare QV_COMPONENT (its type name goes into the
/// warning). The registry is one static per T, so it is shared by every World: tests destroy
/// their World (or the component) between cases.
template <class T>
class SceneSingleton : public qv::Component {
  public:
    /// The registered instance, or null before one has awoken and after it was destroyed. An
    /// instance whose object is inactive has never awoken, so it is not registered yet.
    static T* Instance() { return registered.Get(); }

    /// True while an instance is registered. Settable, as older code expects; the registry itself
    /// does not read it.
    static inline bool Exists = false;

    /// Creation handler: registers this component, replacing (destroying) any earlier one.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* previous = registered.Get();
        if (previous && previous != self) {
            qv::Log::Warning(std::string("Two Instance") + T::StaticTypeName());
            qv::GameObject::Destroy(previous);
        }
        registered = qv::Ref<T>(self);
        Exists = true;
    }

    /// Destruction handler: clears the registration if this is the registered instance.
    void OnDestroy() override {
        if (registered.Get() == static_cast<T*>(this)) {
            registered.Reset();
            Exists = false;
        }
    }

  private:
    static inline qv::Ref<T> registered;
};

}  // namespace quorvex
