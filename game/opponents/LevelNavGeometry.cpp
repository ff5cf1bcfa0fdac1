#include "game/opponents/LevelNavGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"

namespace quorvex {
namespace {

constexpr float kPi = 3.14159265358979f;

// A box of the level as the racers' plane sees it. Pieces are turned about z (ramps) and about y
// by 0 or 180 degrees (pieces riding -x), so two of the box's axes lie in the plane; a box turned
// otherwise is covered by its bounding rectangle in the plane.
qv::NavBox PlaneBox(const qv::BoxCollider& box, glm::vec2& lo, glm::vec2& hi) {
    const glm::mat4 m = box.GetTransform().LocalToWorld();
    const glm::vec3 half = box.Size() * 0.5f;
    const glm::vec3 centre = glm::vec3(m * glm::vec4(box.Center(), 1.0f));
    std::array<glm::vec3, 3> axes = {glm::vec3(m * glm::vec4(half.x, 0, 0, 0)),
                                     glm::vec3(m * glm::vec4(0, half.y, 0, 0)),
                                     glm::vec3(m * glm::vec4(0, 0, half.z, 0))};
    std::sort(axes.begin(), axes.end(), [](const glm::vec3& a, const glm::vec3& b) {
        return glm::length(glm::vec2(a)) > glm::length(glm::vec2(b));
    });
    const glm::vec2 a(axes[0]), b(axes[1]);
    const float la = glm::length(a), lb = glm::length(b);
    // Extent of the box in the plane, whatever its turn.
    glm::vec2 reach(0.0f);
    for (const glm::vec3& ax : axes)
        reach += glm::abs(glm::vec2(ax));
    lo = glm::vec2(centre) - reach;
    hi = glm::vec2(centre) + reach;

    qv::NavBox out;
    out.center = glm::vec2(centre);
    const bool planar = la > 0.0f && std::fabs(glm::dot(a, b)) <= 1e-3f * la * std::max(lb, 1e-6f) + 1e-6f &&
                        glm::length(glm::vec2(axes[2])) <= 1e-3f * std::max(la, 1.0f);
    if (planar) {
        out.halfExtents = {la, lb};
        out.angleDegrees = std::atan2(a.y, a.x) * 180.0f / kPi;
    } else {
        out.halfExtents = reach;
        out.angleDegrees = 0.0f;
    }
    return out;
}

void Collect(const qv::GameObject& object, qv::NavLevelGeometry& out, glm::vec2& lo, glm::vec2& hi) {
    if (!object.ActiveInHierarchy())
        return;
    if (object.Layer() == qv::Layers::Ground)
        for (const qv::BoxCollider* box : object.GetComponents<qv::BoxCollider>()) {
            if (box->IsTrigger() || !box->Enabled())
                continue;
            glm::vec2 bl, bh;
            out.solids.push_back(PlaneBox(*box, bl, bh));
            lo = glm::min(lo, bl);
            hi = glm::max(hi, bh);
        }
    for (const qv::Transform* child : object.GetTransform().Children())
        Collect(child->GetGameObject(), out, lo, hi);
}

}  // namespace

qv::NavLevelGeometry LevelNavGeometry::Gather(const qv::GameObject& level, float sidePadding,
                                              float headroom) {
    qv::NavLevelGeometry out;
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    Collect(level, out, lo, hi);
    if (out.solids.empty())
        return out;
    out.boundsMin = lo - glm::vec2(sidePadding, sidePadding);
    out.boundsMax = hi + glm::vec2(sidePadding, headroom);
    return out;
}

}  // namespace quorvex
