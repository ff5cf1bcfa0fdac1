#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TransformJournal.h"

namespace qv {

/// Owns every GameObject of a run and drives the frame. One World is "active" at a time: new
/// objects made with GameObject::Create go there. The frame order is fixed (docs/frame-order.md):
///  1. poll input and app events (hook) → 2. fixed steps (each: FixedUpdate → fixed-step
///  routines → physics hook, which steps the physics and dispatches its callbacks) →
///  3. Update → frame routines (next frame, seconds, real seconds, until) → LateUpdate →
///  4. render hook → 5. end-of-frame routines → 6. destroy what was destroyed this frame.
class World {
  public:
    /// Hooks the other engine layers plug into the frame. All optional.
    struct Hooks {
        std::function<void()> pollInput;                    ///< step 1
        std::function<void(float fixedDelta)> physicsStep;  ///< step 2, once per fixed step
        std::function<void(float alpha)> render;            ///< step 4; alpha = interpolation 0..1
    };

    /// Creates an empty world, makes it the active one and resets Time.
    World();
    /// Destroys every object (OnDisable/OnDestroy run) and stops every routine.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The active world (the most recently created one still alive, or the one set), or null.
    static World* Active();
    /// Makes `world` the active one.
    static void SetActive(World* world);

    /// Creates an object named `name` under `parent` (or as a root).
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    /// Runs one frame of `realDelta` seconds (wall time since the last frame, or the fixed frame
    /// time in headless runs). Frames longer than 1/3 s are cut to 1/3 s; at most 8 fixed steps run
    /// per frame and the time beyond is dropped (logged, at most once per second).
    void RunFrame(double realDelta);

    /// Where the other layers plug in.
    Hooks& GetHooks() { return hooks; }
    /// The routine scheduler of this world.
    RoutineScheduler& Routines() { return routines; }
    /// The transforms set since each attached system last looked (see TransformJournal).
    TransformJournal& Journal() { return journal; }

    /// Root objects in creation order.
    std::vector<GameObject*> Roots() const;
    /// Every live object (creation order).
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
    /// First active object with this name, or for a path "A/B" the descendant B of a root A.
    GameObject* Find(std::string_view nameOrPath) const;
    /// Every component of type T on active objects (inactive too with `includeInactive`).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : objects) {
            if (o->IsDestroying() || (!includeInactive && !o->ActiveInHierarchy()))
                continue;
            for (T* t : o->GetComponents<T>())
                out.push_back(t);
        }
        return out;
    }

    /// Sends focus gained/lost to every active and enabled component (also those not started yet).
    void BroadcastFocus(bool focused);
    /// Sends pause/resume to every active component.
    void BroadcastPause(bool paused);
    /// Sends the quit notice to every active component.
    void BroadcastQuit();

    /// Scene bookkeeping: objects created from now on belong to scene `id`.
    void SetCurrentSceneId(int id) { currentSceneId = id; }
    /// The scene new objects belong to.
    int CurrentSceneId() const { return currentSceneId; }
    /// Destroys (deferred) every non-persistent root object of scene `id`.
    void UnloadScene(int id);

    /// While a DeferActivation lives, Awake/OnEnable of new components wait; they run in creation
    /// order when the last one ends. Templates use it so that fields are set before Awake.
    class DeferActivation {
      public:
        explicit DeferActivation(World& world);
        ~DeferActivation();
        DeferActivation(const DeferActivation&) = delete;
        DeferActivation& operator=(const DeferActivation&) = delete;

      private:
        World& world;
    };

    /// Runs the destruction of everything marked so far (step 6); also used by tests.
    void FlushDestroyed();
    /// Number of components that get per-frame hooks (for the overlay and benchmarks).
    int ComponentCount() const { return int(components.size()); }

  private:
    friend class GameObject;
    friend class Component;

    void Register(Component* c);
    void Activate(Component* c);  // Awake (once) then OnEnable and Start queueing, if due
    void Deactivate(Component* c);
    void QueueStart(Component* c);
    void FlushStarts();
    void FlushDeferred();
    void RetireComponent(Component* c);  // routines stopped, OnDisable, OnDestroy: the last hooks
    template <class Fn>
    void ForEachActive(std::vector<Component*>& list, Fn fn);
    template <class Fn>
    void ForEachEnabled(Fn fn);

    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Component*> components;  // dispatch order; nulls are compacted at frame end
    // The components whose class overrides each per-frame hook (Component::FrameHooks), in the
    // same order: scenery with none of them is never visited per frame.
    std::vector<Component*> fixedUpdaters, updaters, lateUpdaters;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Component>> deferred;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    RoutineScheduler routines;
    TransformJournal journal;
    Hooks hooks;
    std::int64_t fixedAccumulator = 0;  // picoseconds of scaled time not yet stepped
    double droppedTime = 0;
    double lastDropLog = -10;
    int deferDepth = 0;
    int currentSceneId = 0;
    bool dispatching = false;
    bool tearingDown = false;
};

}  // namespace qv
