/*
 * Carries scene objects through their life: creation in the active world, layer and active-state
 * changes, taking on components, and destruction in two steps. Destroy sets flags and queues the
 * target with the world, so objects and components stay usable until that queue is handled. Adding
 * a component stores it here first and then hands it to the world's registration. Changes of the
 * active flag go through one subtree walk, which settles every affected flag before the world is
 * told to activate or deactivate a component.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

GameObject::GameObject(World& world, std::string name)
    : world(world), name(std::move(name)), transform(*this), sceneId(world.CurrentSceneId()) {}

GameObject::~GameObject() {
    // Components go first: their destructors stop their routines while the object still exists.
    components.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    World* w = World::Active();
    if (!w) {
        Log::Error("GameObject::Create(\"" + name + "\") with no active world");
        return nullptr;
    }
    return w->CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
    // The flag also covers descendants of an object already marked, so destroying a child after
    // its parent queues nothing more.
    if (!object || object->destroying)
        return;
    World& w = object->world;
    // Mark the whole subtree now so that code running later this frame can see it is going.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying = true;
        for (auto& c : o->components)
            c->destroying = true;
        for (Transform* t : o->transform.Children())
            stack.push_back(&t->GetGameObject());
    }
    // Only the top object is queued; its descendants are merely flagged.
    w.destroyQueue.emplace_back(object);
}

void GameObject::Destroy(Component* component) {
    if (!component || component->destroying)
        return;
    component->destroying = true;
    component->gameObject->world.componentDestroyQueue.emplace_back(component);
}

void GameObject::SetLayer(int value) {
    if (value < 0 || value > 31) {
        Log::Warning("GameObject '" + Path() + "': layer " + std::to_string(value) + " is outside 0..31");
        return;
    }
    if (value != layer) {
        layer = value;
        // What keeps a copy of the object's layer (the physics' static colliders) reads it again.
        world.Journal().Note(transform);
    }
}

GameObject* GameObject::Parent() const {
    Transform* p = transform.Parent();
    return p ? &p->GetGameObject() : nullptr;
}

std::string GameObject::Path() const {
    std::string path = name;
    // Names are prepended while climbing: "Ladder 3" becomes "Level/Ladder 3".
    for (GameObject* p = Parent(); p; p = p->Parent())
        path = p->name + "/" + path;
    return path;
}

GameObject* GameObject::Find(std::string_view path) const {
    Transform* t = transform.Find(path);
    return t ? &t->GetGameObject() : nullptr;
}

void GameObject::MarkPersistent() {
    if (Parent()) {
        Log::Warning("MarkPersistent on '" + Path() + "', which is not a root: its root decides");
        return;
    }
    persistent = true;
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component)
        return nullptr;
    Component* raw = component.get();
    raw->gameObject = this;
    // A component added to a dying object is marked too, so a later Destroy on it returns early.
    raw->destroying = destroying;
    components.push_back(std::move(component));
    world.Register(raw);
    return raw;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value)
        return;
    activeSelf = value;
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    // Collect the subtree whose effective state changes, then run the hooks: hooks may change
    // the hierarchy again, and we must not walk it while they do.
    std::vector<GameObject*> changed;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        GameObject* p = o->Parent();
        // A parent is popped before its children, so its flag is already up to date when they read
        // it.
        bool now = o->activeSelf && (!p || p->activeInHierarchy);
        // An unchanged descendant ends the walk there, since everything below depends on its flag.
        if (now == o->activeInHierarchy && o != this)
            continue;
        if (now != o->activeInHierarchy) {
            o->activeInHierarchy = now;
            changed.push_back(o);
        }
        auto& kids = o->transform.Children();
        // Pushed in reverse so that the first child is popped first.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            stack.push_back(&(*it)->GetGameObject());
    }
    for (GameObject* o : changed) {
        // Hooks may add or remove components, so the loop runs over a copy of references and skips
        // those that have become null.
        std::vector<Ref<Component>> comps;
        for (auto& c : o->components)
            comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c)
                continue;
            // Reads the current flag, so if an earlier hook toggled it again, the remaining
            // components follow the newer state.
            if (o->activeInHierarchy) {
                world.Activate(c);
            } else {
                c->StopAllRoutines();
                world.Deactivate(c);
            }
        }
    }
}

}  // namespace qv
