#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace qv {

class GameObject;

/// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
/// Every GameObject owns exactly one. Angles in degrees; Euler angles apply Z, then X, then Y
/// (roll, pitch, yaw). Forward is +z, up +y, right +x. World values are computed from the
/// parent chain; LocalToWorld and Rotation keep their last result until a stamp up the chain
/// changes.
/// Code that keeps a copy of a world pose (the physics' static colliders) asks WorldStamp()
/// whether it may still hold, instead of recomputing the pose.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    /// The object this transform belongs to.
    GameObject& GetGameObject() const { return owner; }

    /// The parent, or null for a root.
    Transform* Parent() const { return parent; }
    /// Re-parents (null makes a root). With `worldPositionStays` the world pose is kept, else the
    /// local values are kept. Refuses (with a warning) to parent under itself or a descendant.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// Children in sibling order.
    const std::vector<Transform*>& Children() const { return children; }
    /// Number of children.
    int ChildCount() const { return int(children.size()); }
    /// Child at `index`, or null when out of range.
    Transform* GetChild(int index) const;
    /// Index among the parent's children (0 for a root).
    int SiblingIndex() const;
    /// Finds a descendant by a path of child names ("Body/Head"); null when absent.
    Transform* Find(std::string_view path) const;
    /// True when `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform* other) const;
    /// Calls `fn(const Transform&)` for this transform and every descendant (depth first). `fn`
    /// must not change the hierarchy.
    template <class Fn>
    void ForEachInSubtree(Fn fn) const {
        thread_local std::vector<const Transform*> stack;
        const std::size_t bottom = stack.size();  // re-entrant: a nested walk keeps the outer one
        stack.push_back(this);
        while (stack.size() > bottom) {
            const Transform* t = stack.back();
            stack.pop_back();
            fn(*t);
            for (const Transform* child : t->children)
                stack.push_back(child);
        }
    }

    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition = p;
        Touch();
    }
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(const glm::quat& q) {
        localRotation = glm::normalize(q);
        Touch();
    }
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s) {
        localScale = s;
        Touch();
    }
    /// Local rotation as Euler angles in degrees.
    glm::vec3 LocalEulerAngles() const { return ToEuler(localRotation); }
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(const glm::vec3& degrees) {
        localRotation = FromEuler(degrees);
        Touch();
    }

    /// A number, unique across all transforms, that changes whenever this transform's local pose,
    /// scale or parent is set (setting an equal value counts as a change).
    std::uint64_t LocalStamp() const { return localStamp; }
    /// The newest LocalStamp up the parent chain: when it equals a value read earlier, the world
    /// pose and scale are still what they were then. Walks the chain; no matrix work.
    std::uint64_t WorldStamp() const {
        std::uint64_t stamp = localStamp;
        for (const Transform* t = parent; t; t = t->parent)
            stamp = t->localStamp > stamp ? t->localStamp : stamp;
        return stamp;
    }

    /// World position.
    glm::vec3 Position() const;
    /// Moves the object so that its world position is `p`.
    void SetPosition(const glm::vec3& p);
    /// World rotation.
    glm::quat Rotation() const;
    /// Turns the object so that its world rotation is `q`.
    void SetRotation(const glm::quat& q);
    /// World rotation as Euler angles in degrees.
    glm::vec3 EulerAngles() const { return ToEuler(Rotation()); }
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
    /// Product of the scales up the chain (ignores rotation shear, as lossy scales do).
    glm::vec3 LossyScale() const;

    /// Local-to-world matrix.
    glm::mat4 LocalToWorld() const;
    /// A local point to world space.
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    /// A world point to local space.
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    /// A local direction to world space (rotation only).
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    /// World +z of this object.
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    /// World +x of this object.
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    /// World +y of this object.
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    /// Euler angles (degrees, Z-X-Y order) of a rotation; each angle in [0, 360).
    static glm::vec3 ToEuler(const glm::quat& q);
    /// Rotation from Euler angles in degrees (Z, then X, then Y).
    static glm::quat FromEuler(const glm::vec3& degrees);

  private:
    friend class GameObject;
    friend class World;
    void DetachFromParent();
    friend class TransformJournal;
    /// Gives this transform a new LocalStamp and lists it in its world's journal.
    void Touch();

    static inline std::uint64_t stampCounter = 0;
    GameObject& owner;
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    std::uint64_t localStamp = ++stampCounter;
    mutable glm::mat4 worldCache{1.0f};
    mutable std::uint64_t worldCacheStamp = 0;  // 0: never computed (stamps start at 1)
    mutable glm::quat rotationCache{1.0f, 0.0f, 0.0f, 0.0f};
    mutable std::uint64_t rotationCacheStamp = 0;
    std::uint64_t journalIndex = 0;  // TransformJournal: absolute index + 1 of the last listing
};

}  // namespace qv
