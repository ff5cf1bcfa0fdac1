/*
 * Gives a collider the form of a Bullet sphere whose shape and inner radius both come from Scaled,
 * so the two agree for the same scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cstdio>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/Finite.h"

namespace qv {

namespace {
// A sphere cannot stretch per axis, so the largest scale counts: radius 0.5 at scale (1, 3, 2)
// gives 1.5. The floor of 0.005 keeps a zero scale from producing a sphere without size.
float Scaled(float radius, const glm::vec3& scale) {
    return std::max(radius * std::max({scale.x, scale.y, scale.z}), 0.005f);
}
}  // namespace

void SphereCollider::DescribeFields(FieldTableBuilder<SphereCollider>& b) {
    b.Name("SphereCollider");
    DescribeColliderFields(b);
    b.Field("radius", &SphereCollider::radius);
}

void SphereCollider::SetRadius(float value) {
    if (!(value > 0) || !IsFinite(value)) {
        Log::Warning("SphereCollider '" + GetGameObject().Path() + "': radius " + std::to_string(value) +
                     " refused");
        return;
    }
    radius = value;
    ShapeChanged();
}

std::string SphereCollider::ShapeText() const {
    char buf[64];
    std::snprintf(buf, sizeof buf, "sphere r=%g", double(radius));
    return buf;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const glm::vec3& scale) const {
    return std::make_unique<btSphereShape>(Scaled(radius, scale));
}

float SphereCollider::InnerRadius(const glm::vec3& scale) const {
    return Scaled(radius, scale);
}

}  // namespace qv
