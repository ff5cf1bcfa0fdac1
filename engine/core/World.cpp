#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qv {

namespace {
World*& ActiveWorld() {
    static World* active = nullptr;
    return active;
}
constexpr double kMaxFrameTime = 1.0 / 3.0;
constexpr int kMaxFixedStepsPerFrame = 8;
// The fixed-step clock counts picoseconds: frame times are rounded once per frame, and a step that
// is short by less than the tolerance still runs, so that 2880 frames of 1/144 s make exactly
// 1000 steps of 0.02 s (a float accumulator drops one).
constexpr double kTicksPerSecond = 1e12;
constexpr std::int64_t kStepTolerance = 1000000;  // 1 microsecond
}  // namespace

World::World() {
    Time::Reset();
    ActiveWorld() = this;
}

World::~World() {
    tearingDown = true;
    for (GameObject* root : Roots())
        GameObject::Destroy(root);
    FlushDestroyed();
    routines.Clear();
    objects.clear();
    if (ActiveWorld() == this)
        ActiveWorld() = nullptr;
}

World* World::Active() {
    return ActiveWorld();
}
void World::SetActive(World* world) {
    ActiveWorld() = world;
}

GameObject* World::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
    GameObject* raw = obj.get();
    objects.push_back(std::move(obj));
    if (parent) {
        raw->transform.SetParent(&parent->transform, false);
        raw->sceneId = parent->sceneId;
    }
    return raw;
}

std::vector<GameObject*> World::Roots() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects)
        if (!o->Parent())
            out.push_back(o.get());
    return out;
}

GameObject* World::Find(std::string_view nameOrPath) const {
    std::size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : objects)
            if (o->ActiveInHierarchy() && !o->IsDestroying() && o->Name() == nameOrPath)
                return o.get();
        return nullptr;
    }
    std::string_view rootName = nameOrPath.substr(0, slash);
    for (const auto& o : objects) {
        if (o->Parent() || o->Name() != rootName)
            continue;
        if (GameObject* g = o->Find(nameOrPath.substr(slash + 1)); g && g->ActiveInHierarchy())
            return g;
    }
    return nullptr;
}

void World::Register(Component* c) {
    components.push_back(c);
    const unsigned hooks = c->FrameHooks();
    if (hooks & Component::kFixedUpdateHook)
        fixedUpdaters.push_back(c);
    if (hooks & Component::kUpdateHook)
        updaters.push_back(c);
    if (hooks & Component::kLateUpdateHook)
        lateUpdaters.push_back(c);
    if (!c->gameObject->ActiveInHierarchy())
        return;
    if (deferDepth > 0)
        deferred.emplace_back(c);
    else
        Activate(c);
}

void World::Activate(Component* c) {
    GameObject* o = c->gameObject;
    if (!o->ActiveInHierarchy() || c->destroying)
        return;
    if (deferDepth > 0 && !c->awoken) {
        deferred.emplace_back(c);
        return;
    }
    Ref<Component> ref(c);
    if (!c->awoken) {
        c->awoken = true;
        c->Awake();
        if (!ref || !o->ActiveInHierarchy())
            return;  // Awake may deactivate its own object
    }
    if (c->enabled && !c->onEnableCalled) {
        c->onEnableCalled = true;
        c->OnEnable();
        if (ref)
            QueueStart(c);
    }
}

void World::Deactivate(Component* c) {
    if (!c->onEnableCalled)
        return;
    c->onEnableCalled = false;
    c->OnDisable();
}

void World::QueueStart(Component* c) {
    if (c->started || c->startQueued)
        return;
    c->startQueued = true;
    startQueue.emplace_back(c);
}

void World::FlushStarts() {
    for (std::size_t i = 0; i < startQueue.size(); ++i) {
        Component* c = startQueue[i].Get();
        if (!c)
            continue;
        c->startQueued = false;
        if (c->started || c->destroying || !c->IsActiveAndEnabled())
            continue;
        c->started = true;
        c->Start();
    }
    startQueue.clear();
}

World::DeferActivation::DeferActivation(World& world) : world(world) {
    ++world.deferDepth;
}
World::DeferActivation::~DeferActivation() {
    if (--world.deferDepth == 0)
        world.FlushDeferred();
}

void World::FlushDeferred() {
    // Take the batch out first: an Awake that opens its own DeferActivation (instantiating a
    // template, say) flushes re-entrantly, and must then wake only what it deferred itself, not
    // re-run this batch (OnEnable of the component still inside its Awake) or clear it.
    while (!deferred.empty()) {
        std::vector<Ref<Component>> batch = std::move(deferred);
        deferred.clear();
        for (const Ref<Component>& ref : batch)
            if (Component* c = ref.Get())
                Activate(c);
    }
}

template <class Fn>
void World::ForEachActive(std::vector<Component*>& list, Fn fn) {
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        // onEnableCalled is exactly "active in the hierarchy and enabled" and lives in the component
        // itself, so the loop does not have to touch every GameObject.
        if (c && c->started && c->onEnableCalled && !c->destroying)
            fn(c);
    }
}

void World::RunFrame(double realDelta) {
    Time::State& t = Time::S();
    if (!(realDelta >= 0) || !std::isfinite(realDelta))
        realDelta = 0;
    double unscaled = std::min(realDelta, kMaxFrameTime);
    t.frameCount++;
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.unscaledTime += unscaled;
    t.realTime += realDelta;
    t.gameTime += t.deltaTime;

    // 1. Input and app events.
    if (hooks.pollInput)
        hooks.pollInput();

    // 2. Fixed steps on an integer clock (see kStepToleranceNs).
    FlushStarts();
    fixedAccumulator += std::llround(t.deltaTime * kTicksPerSecond);
    const std::int64_t stepTicks = std::llround(t.fixedDeltaTime * kTicksPerSecond);
    int steps = 0;
    while (fixedAccumulator >= stepTicks - kStepTolerance) {
        if (steps == kMaxFixedStepsPerFrame) {
            droppedTime += double(fixedAccumulator) / kTicksPerSecond;
            fixedAccumulator = 0;
            if (t.realTime - lastDropLog >= 1.0) {
                Log::Warning("frame too long: dropped " + std::to_string(droppedTime) +
                             " s of physics time (at most 8 steps per frame)");
                lastDropLog = t.realTime;
                droppedTime = 0;
            }
            break;
        }
        fixedAccumulator -= stepTicks;
        ++steps;
        t.fixedStepCount++;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        ForEachActive(fixedUpdaters, [](Component* c) { c->FixedUpdate(); });
        routines.RunFixedStep(t.fixedStepCount);
        if (hooks.physicsStep)
            hooks.physicsStep(float(t.fixedDeltaTime));
        t.inFixedStep = false;
        FlushStarts();
    }

    // 3. Update, frame routines, LateUpdate.
    FlushStarts();
    ForEachActive(updaters, [](Component* c) { c->Update(); });
    routines.RunFrame(t.frameCount, t.gameTime, t.realTime);
    ForEachActive(lateUpdaters, [](Component* c) { c->LateUpdate(); });

    // 4. Render, interpolating between the last two physics states.
    if (hooks.render) {
        double alpha =
            stepTicks > 0 ? double(std::max<std::int64_t>(fixedAccumulator, 0)) / double(stepTicks) : 0;
        hooks.render(float(std::clamp(alpha, 0.0, 1.0)));
    }

    // 5. End of frame.
    routines.RunEndOfFrame(t.frameCount);

    // 6. Destruction.
    FlushDestroyed();
}

// App notices reach every active and enabled component, started or not: the focus gained at
// start-up arrives in the first frame's input step, before the first Start calls.
template <class Fn>
void World::ForEachEnabled(Fn fn) {
    std::size_t count = components.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = components[i];
        if (c && c->onEnableCalled && !c->destroying)
            fn(c);
    }
}

void World::BroadcastFocus(bool focused) {
    ForEachEnabled([focused](Component* c) { c->OnApplicationFocus(focused); });
}
void World::BroadcastPause(bool paused) {
    ForEachEnabled([paused](Component* c) { c->OnApplicationPause(paused); });
}
void World::BroadcastQuit() {
    ForEachEnabled([](Component* c) { c->OnApplicationQuit(); });
}

void World::UnloadScene(int id) {
    for (GameObject* root : Roots())
        if (root->sceneId == id && !root->persistent)
            GameObject::Destroy(root);
}

void World::RetireComponent(Component* c) {
    c->StopAllRoutines();
    Deactivate(c);
    if (c->awoken)
        c->OnDestroy();
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; loop until nothing is left.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        auto objs = std::move(destroyQueue);
        destroyQueue.clear();
        auto comps = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();

        std::unordered_set<const Component*> deadComps;
        std::unordered_set<const GameObject*> deadObjs;
        std::vector<GameObject*> order;  // post-order: children before parents
        for (auto& ref : objs) {
            GameObject* root = ref.Get();
            if (!root || deadObjs.count(root))
                continue;
            std::vector<std::pair<GameObject*, bool>> stack{{root, false}};
            while (!stack.empty()) {
                auto [o, expanded] = stack.back();
                stack.pop_back();
                if (expanded) {
                    if (deadObjs.insert(o).second)
                        order.push_back(o);
                    continue;
                }
                stack.push_back({o, true});
                for (Transform* ch : o->transform.Children())
                    stack.push_back({&ch->GetGameObject(), false});
            }
        }
        // Hooks first, while every object still exists.
        for (GameObject* o : order)
            for (auto& c : o->components) {
                RetireComponent(c.get());
                deadComps.insert(c.get());
            }
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || deadComps.count(c))
                continue;
            RetireComponent(c);
            deadComps.insert(c);
        }
        if (deadComps.empty() && order.empty())
            continue;
        for (std::vector<Component*>* list : {&components, &fixedUpdaters, &updaters, &lateUpdaters})
            list->erase(std::remove_if(list->begin(), list->end(),
                                       [&](Component* c) { return deadComps.count(c) != 0; }),
                        list->end());
        // Free lone components.
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c || deadObjs.count(c->gameObject))
                continue;
            auto& list = c->gameObject->components;
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                       list.end());
        }
        // Detach and free objects (children are freed with the same pass; none outlives its parent).
        for (GameObject* o : order)
            o->transform.DetachFromParent();
        for (GameObject* o : order) {
            // Children of a dead object are dead too, so their transforms may drop their links.
            o->transform.children.clear();
        }
        journal.Forget(deadObjs);
        objects.erase(std::remove_if(
                          objects.begin(), objects.end(),
                          [&](const std::unique_ptr<GameObject>& p) { return deadObjs.count(p.get()) != 0; }),
                      objects.end());
    }
    for (std::vector<Component*>* list : {&components, &fixedUpdaters, &updaters, &lateUpdaters})
        list->erase(std::remove(list->begin(), list->end(), nullptr), list->end());
}

}  // namespace qv
