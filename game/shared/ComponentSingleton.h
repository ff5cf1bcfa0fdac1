#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// Who keeps the slot when a second instance of a singleton component awakes.
enum class SingletonPolicy {
    /// A manager of one scene: the newcomer takes over at once, the previous component is
    /// destroyed (its object stays) and a warning "Two Instance<T>" is logged.
    NewestWins,
    /// A service for the whole run: the first instance keeps the slot and its object is marked
    /// persistent; a later one destroys its whole object and registers nothing.
    FirstWins,
};

/// Base of a component with one registered instance, reached through T::Instance():
///   class AudioManager : public SceneSingleton<AudioManager> {
///       QV_COMPONENT(AudioManager)
///     public:
///       void Awake() override { ComponentSingleton::Awake(); ... }
///       void OnDestroy() override { ComponentSingleton::OnDestroy(); ... }
///   };
/// Registration happens in Awake and is cleared in OnDestroy; a derived class that overrides
/// either calls the base first, and under FirstWins skips its own set-up when IsInit() is false
/// (a duplicate on its way out). Destruction takes effect at the end of the frame. T must declare
/// QV_COMPONENT (its type name goes into the warning). The registry is one static per T, shared by
/// every World: tests destroy their World (or the component) between cases.
template <class T, SingletonPolicy Policy>
class ComponentSingleton : public qv::Component {
  public:
    /// The registered instance, or null before one has awoken and after it was destroyed. An
    /// instance whose object is inactive has never awoken, so it is not registered yet.
    static T* Instance() { return registered.Get(); }

    /// True once this component became the registered instance (false on a FirstWins duplicate).
    bool IsInit() const { return isInit; }

    /// Creation handler: registers this component, settling a clash by the policy.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* previous = registered.Get();
        if (previous && previous != self) {
            if constexpr (Policy == SingletonPolicy::FirstWins) {
                qv::GameObject::Destroy(&GetGameObject());
                return;
            } else {
                qv::Log::Warning(std::string("Two Instance") + T::StaticTypeName());
                qv::GameObject::Destroy(previous);
            }
        }
        registered = qv::Ref<T>(self);
        if constexpr (Policy == SingletonPolicy::FirstWins)
            GetGameObject().MarkPersistent();
        isInit = true;
    }

    /// Destruction handler: clears the registration if this is the registered instance (a
    /// replaced or duplicate one leaves the winner's registration alone).
    void OnDestroy() override {
        if (registered.Get() == static_cast<T*>(this))
            registered.Reset();
    }

  private:
    static inline qv::Ref<T> registered;
    bool isInit = false;
};

/// A manager with one instance per scene; the newest one wins.
template <class T>
using SceneSingleton = ComponentSingleton<T, SingletonPolicy::NewestWins>;

/// A service with one instance for the whole run that survives scene loads; the first one wins.
template <class T>
using PersistentSingleton = ComponentSingleton<T, SingletonPolicy::FirstWins>;

}  // namespace quorvex
