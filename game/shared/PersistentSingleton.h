#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// Base of a component with one instance for the whole run that survives scene loads:
///   class Platform : public PersistentSingleton<Platform> {
///       QV_COMPONENT(Platform)
///     public:
///       void Awake() override {
///           PersistentSingleton::Awake();
///           if (!IsInit()) return;  // a duplicate on its way out
///           ...
///       }
///   };
/// The first instance wins: a later one destroys its whole object (at the end of the frame)
/// during its Awake and registers nothing. The winner's object is marked persistent. Derived
/// classes call the base Awake/OnDestroy first and skip their own set-up when IsInit() is false.
/// The registry is one static per T, shared by every World.
template <class T>
class PersistentSingleton : public qv::Component {
  public:
    /// The registered instance, or null.
    static T* Instance() { return registered.Get(); }

    /// True while an instance is registered. Settable, as older code expects.
    static inline bool Exists = false;

    /// True once this component became the registered instance (false on a duplicate).
    bool IsInit() const { return isInit; }

    /// Creation handler: registers this component and keeps its object across scene loads, or
    /// destroys this component's whole object when an instance already exists.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* existing = registered.Get();
        if (existing && existing != self) {
            qv::GameObject::Destroy(&GetGameObject());
            return;
        }
        Exists = false;
        registered = qv::Ref<T>(self);
        Exists = true;
        GetGameObject().MarkPersistent();
        isInit = true;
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
    bool isInit = false;
};

}  // namespace quorvex
