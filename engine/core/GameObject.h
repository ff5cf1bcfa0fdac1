#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace qv {

class World;

/// A node of the scene: name, layer, active flag, one Transform and its components. Created
/// through World::CreateObject (or GameObject::Create for the active world) and owned by its
/// World; destroyed at the end of the frame in which Destroy was called, together with its
/// children. Hold a Ref<GameObject> to keep track of one.
class GameObject final : public Object {
  public:
    /// Creates an object in the active world (World::Active()), under `parent` if given.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    /// Marks `object` and its children for destruction at the end of this frame (OnDisable and
    /// OnDestroy run then). Null is ignored. Safe to call twice.
    static void Destroy(GameObject* object);
    /// Marks one component for destruction at the end of this frame.
    static void Destroy(Component* component);

    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    /// Layer 0..31 (physics masks and camera culling use it).
    int Layer() const { return layer; }
    /// Sets the layer; values outside 0..31 are refused with a warning.
    void SetLayer(int value);
    /// The object's own active flag.
    bool ActiveSelf() const { return activeSelf; }
    /// Active itself and every ancestor active: the state in which its components run.
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    /// Sets the own active flag; components of the affected subtree get OnEnable/OnDisable, and
    /// deactivation stops their routines.
    void SetActive(bool value);
    /// True once Destroy was called (the object lives until the end of the frame).
    bool IsDestroying() const { return destroying; }

    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }
    /// The parent object, or null.
    GameObject* Parent() const;
    /// The world that owns this object.
    World& GetWorld() const { return world; }
    /// Slash-separated names from the root ("Level/Ladder 3"), for log lines.
    std::string Path() const;
    /// Finds a descendant by a path of names ("Body/Head"), active or not; null when absent.
    GameObject* Find(std::string_view path) const;

    /// Keeps the object (and its children) when the scene it belongs to is unloaded.
    void MarkPersistent();
    /// True for objects kept across scene loads.
    bool IsPersistent() const { return persistent; }
    /// The scene the object was created in (World::CurrentSceneId at creation).
    int SceneId() const { return sceneId; }

    /// Adds a component of type T constructed with `args`. Awake and OnEnable run at once when
    /// the object is active (unless the world defers activation, see World::DeferActivation).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AddComponent(std::move(c));
        return raw;
    }
    /// Adds an already constructed component (the template loader's path).
    Component* AddComponent(std::unique_ptr<Component> component);

    /// First component of type T (or derived), or null. Components being destroyed still count.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    /// Every component of type T on this object.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    /// First component of type T on this object or a descendant (depth first), or null;
    /// inactive descendants only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy)
            return nullptr;
        if (T* t = GetComponent<T>())
            return t;
        for (Transform* child : transform.Children())
            if (T* t = child->GetGameObject().GetComponentInChildren<T>(includeInactive))
                return t;
        return nullptr;
    }
    /// Every component of type T on this object and its descendants, depth first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    /// First component of type T on this object or an ancestor, or null.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    /// The components in the order they were added.
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

  private:
    friend class World;
    friend class Component;
    friend class Transform;
    GameObject(World& world, std::string name);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : transform.Children())
            child->GetGameObject().CollectInChildren<T>(out, includeInactive);
    }
    void RefreshActiveInHierarchy();  // after SetActive or SetParent

    World& world;
    std::string name;
    Transform transform;
    std::vector<std::unique_ptr<Component>> components;
    int layer = 0;
    int sceneId = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroying = false;
    bool persistent = false;
};

}  // namespace qv

template <class T>
T* qv::Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
