/*
 * Turns local edge lengths into a Bullet box; the shape and the inner radius both go through
 * HalfExtents, so they agree on the scaled size.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cstdio>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Finite.h"

namespace qv {

namespace {
constexpr float kMinHalf = 0.005f;
// The floor applies after scaling: size 0.2 at scale 0.01 gives a half extent of 0.001, raised to
// 0.005.
glm::vec3 HalfExtents(const glm::vec3& size, const glm::vec3& scale) {
    return glm::max(size * scale * 0.5f, glm::vec3(kMinHalf));
}
}  // namespace

void BoxCollider::DescribeFields(FieldTableBuilder<BoxCollider>& b) {
    b.Name("BoxCollider");
    DescribeColliderFields(b);
    b.Field("size", &BoxCollider::size);
}

void BoxCollider::SetSize(const glm::vec3& value) {
    // Zero passes, since HalfExtents thickens it later; a refused value leaves the old size in
    // place.
    if (!IsFinite(value) || value.x < 0 || value.y < 0 || value.z < 0) {
        Log::Warning("BoxCollider '" + GetGameObject().Path() + "': size refused (negative or not finite)");
        return;
    }
    size = value;
    ShapeChanged();
}

std::string BoxCollider::ShapeText() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "box %gx%gx%g", double(size.x), double(size.y), double(size.z));
    return buf;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const glm::vec3& scale) const {
    return std::make_unique<btBoxShape>(ToBt(HalfExtents(size, scale)));
}

float BoxCollider::InnerRadius(const glm::vec3& scale) const {
    glm::vec3 h = HalfExtents(size, scale);
    // The nearest faces limit a sphere centred in the box: 4x1x2 at scale 1 gives 0.5.
    return std::min({h.x, h.y, h.z});
}

}  // namespace qv
