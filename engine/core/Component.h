#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

namespace qv {

class GameObject;
class Transform;
class Collider;    // defined by the physics layer
struct Collision;  // defined by the physics layer

/// Declares the type name of a component class; put it first in the class body:
///   class Ladder : public qv::Component { QV_COMPONENT(Ladder) ... };
/// It also tells the world which per-frame hooks the class overrides (see Component::FrameHooks).
#define QV_COMPONENT(Type)                                                                                   \
  public:                                                                                                    \
    static const char* StaticTypeName() {                                                                    \
        return #Type;                                                                                        \
    }                                                                                                        \
    const char* TypeName() const override {                                                                  \
        return StaticTypeName();                                                                             \
    }                                                                                                        \
    unsigned FrameHooks() const override {                                                                   \
        /* A subclass without its own QV_COMPONENT may add hooks this class lacks: all. */                   \
        if (typeid(*this) != typeid(Type))                                                                   \
            return ::qv::Component::kAllFrameHooks;                                                          \
        return (::qv::Component::Overrides<decltype(&Type::FixedUpdate)>()                                   \
                    ? ::qv::Component::kFixedUpdateHook                                                      \
                    : 0u) |                                                                                  \
               (::qv::Component::Overrides<decltype(&Type::Update)>() ? ::qv::Component::kUpdateHook : 0u) | \
               (::qv::Component::Overrides<decltype(&Type::LateUpdate)>() ? ::qv::Component::kLateUpdateHook \
                                                                          : 0u);                             \
    }                                                                                                        \
                                                                                                             \
  private:

/// Base of every behaviour attached to a GameObject. Hooks run in the order of
/// docs/frame-order.md; within one hook, components run in the order they were created.
/// Lifetime: created by GameObject::AddComponent (or a template), destroyed at the end of the
/// frame in which Destroy was called. Keep Refs, not raw pointers, to other objects.
class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    /// The class name (QV_COMPONENT supplies it).
    virtual const char* TypeName() const = 0;

    /// The per-frame hooks (FixedUpdate, Update, LateUpdate) a class overrides, as bits; the world
    /// calls only those, so that a level full of scenery costs nothing per frame. QV_COMPONENT
    /// works it out from the class; without it, every hook is called. Asked once, when the
    /// component is added: a class cannot start or stop overriding a hook later.
    virtual unsigned FrameHooks() const { return kAllFrameHooks; }
    static constexpr unsigned kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kAllFrameHooks = 7;
    /// True when a hook's member pointer type is not the base's own (the class or a base between
    /// declares it). For QV_COMPONENT.
    template <class MemberPointer>
    static constexpr bool Overrides() {
        return !std::is_same_v<MemberPointer, void (Component::*)()>;
    }

    /// The object this component is attached to.
    GameObject& GetGameObject() const { return *gameObject; }
    /// The object's transform.
    Transform& GetTransform() const;
    /// First component of type T on the same object, or null.
    template <class T>
    T* GetComponent() const;

    /// The component's own switch. Disabling runs OnDisable and stops Update calls; it does not
    /// stop the component's routines (deactivating the object does).
    bool Enabled() const { return enabled; }
    /// Turns the component on or off.
    void SetEnabled(bool value);
    /// Enabled and its object active in the hierarchy: the state in which hooks run.
    bool IsActiveAndEnabled() const;
    /// True once Destroy was called on it or its object (it still exists until the frame ends).
    bool IsDestroying() const { return destroying; }

    /// Starts a routine owned by this component and runs it up to its first wait. Refused with a
    /// warning when the object is inactive. Returns an id for StopRoutine (0: already finished).
    RoutineId StartRoutine(Routine routine);
    /// Stops one routine of this component.
    void StopRoutine(RoutineId id);
    /// Stops every routine of this component.
    void StopAllRoutines();

    // Hooks; the defaults do nothing.
    /// Once, when the object is first active in the hierarchy (before any OnEnable).
    virtual void Awake() {}
    /// Each time the component becomes active and enabled.
    virtual void OnEnable() {}
    /// Once, before the first FixedUpdate or Update after the component became active and enabled.
    virtual void Start() {}
    /// Every physics step (fixed delta), before the physics engine steps.
    virtual void FixedUpdate() {}
    /// Every frame.
    virtual void Update() {}
    /// Every frame, after Update and the frame's routines.
    virtual void LateUpdate() {}
    /// Each time the component stops being active and enabled.
    virtual void OnDisable() {}
    /// Once, when the component is destroyed (only if it was awake).
    virtual void OnDestroy() {}
    /// Trigger volumes (dispatched after the physics step).
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    /// Solid contacts (dispatched after the physics step).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    /// The app gained (true) or lost (false) focus.
    virtual void OnApplicationFocus(bool) {}
    /// The app was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool) {}
    /// The app is quitting (before anything is destroyed).
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool awoken = false;
    bool started = false;
    bool onEnableCalled = false;  // OnEnable ran and OnDisable has not
    bool destroying = false;
    bool startQueued = false;
};

}  // namespace qv

// GameObject completes the picture (Component::GetComponent is defined at its end).
#include "engine/core/GameObject.h"
