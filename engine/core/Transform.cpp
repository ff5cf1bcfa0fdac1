/*
 * Keeps each object's local pose and its place in the parent tree, and derives world values from
 * them on demand. Writes change local fields and then call Touch, which gives the transform a
 * fresh stamp and notes it in the world's journal. Descendants are not visited: LocalToWorld and
 * Rotation compare the newest stamp up the chain with the one stored beside their cached result.
 * World-space setters convert their input through the parent into local values, so the parent
 * chain must be right before they run.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace qv {

// The counter is shared by all transforms, so a new stamp exceeds every earlier one. With a parent
// at 7 and a child at 5, the child caches under 7; moving the parent to 9 makes that cache stale.
void Transform::Touch() {
    localStamp = ++stampCounter;
    owner.world.Journal().Note(*this);
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= int(children.size()))
        return nullptr;
    return children[std::size_t(index)];
}

int Transform::SiblingIndex() const {
    if (!parent)
        return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return int(it - parent->children.begin());
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent)
        if (t == other)
            return true;
    return false;
}

// Takes the first child matching each segment and never backtracks to a same-named sibling. An
// empty path gives null; "Body/" gives Body.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->children)
            if (c->owner.Name() == seg) {
                next = c;
                break;
            }
        if (!next)
            return nullptr;
        cur = next;
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

void Transform::DetachFromParent() {
    if (!parent)
        return;
    auto& sib = parent->children;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent = nullptr;
    Touch();
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent)
        return;
    // IsChildOf also counts the transform itself, so this refuses self-parenting as well as
    // cycles, which would make the upward walks endless.
    if (newParent && newParent->IsChildOf(this)) {
        Log::Warning("Transform: cannot parent '" + owner.Path() + "' under its own descendant");
        return;
    }
    // Read before detaching, since these values depend on the old parent.
    glm::vec3 wp = Position();
    glm::quat wr = Rotation();
    glm::vec3 ws = LossyScale();
    DetachFromParent();
    parent = newParent;
    if (parent)
        parent->children.push_back(this);
    Touch();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent scale of 4 becomes local 0.5; an axis where the parent is 0
        // takes the world value undivided.
        for (int i = 0; i < 3; ++i)
            localScale[i] = ps[i] != 0.0f ? ws[i] / ps[i] : ws[i];
        Touch();
    }
    owner.RefreshActiveInHierarchy();
}

glm::mat4 Transform::LocalToWorld() const {
    // The renderer, physics and racers ask for the same matrices many times a frame, mostly of
    // objects that did not move: keep the last one while no stamp up the chain is newer (stamps
    // only grow, so an older world stamp means nothing changed). The cached value is the very
    // product a fresh computation gives, so seeded runs stay bit-identical.
    const std::uint64_t stamp = WorldStamp();
    if (stamp == worldCacheStamp)
        return worldCache;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                  glm::scale(glm::mat4(1.0f), localScale);
    worldCache = parent ? parent->LocalToWorld() * m : m;
    worldCacheStamp = stamp;
    return worldCache;
}

glm::vec3 Transform::Position() const {
    return parent ? parent->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
    localPosition = parent ? parent->InverseTransformPoint(p) : p;
    Touch();
}

glm::quat Transform::Rotation() const {
    // Cached like LocalToWorld, and for the same reason: the same product as a fresh walk.
    if (!parent)
        return localRotation;
    const std::uint64_t stamp = WorldStamp();
    if (stamp != rotationCacheStamp) {
        rotationCache = parent->Rotation() * localRotation;
        rotationCacheStamp = stamp;
    }
    return rotationCache;
}

void Transform::SetRotation(const glm::quat& q) {
    glm::quat n = glm::normalize(q);
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation = parent ? glm::normalize(glm::inverse(parent->Rotation()) * n) : n;
    Touch();
}

glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}

glm::quat Transform::FromEuler(const glm::vec3& d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
    // Inverse of FromEuler for R = Ry * Rx * Rz.
    glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]; R[1][2] (row 1, col 2) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {  // gimbal lock: put everything into y
        // Here only y and z combined can be recovered: x=90, y=30, z=10 comes back as x=90, y=20,
        // z=0, the same rotation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    // Wraps -30 to 330, and turns values that round up to a full turn, such as 359.9999, into 0.
    for (int i = 0; i < 3; ++i) {
        deg[i] = std::fmod(deg[i], 360.0f);
        if (deg[i] < 0)
            deg[i] += 360.0f;
        if (deg[i] >= 359.9995f)
            deg[i] = 0;
    }
    return deg;
}

}  // namespace qv
