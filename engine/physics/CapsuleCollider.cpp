/*
 * Turns a radius, a total height and an axis into a Bullet capsule sized by the object's scale.
 * The setters reject bad values, store good ones and call ShapeChanged, which has a registered
 * collider's shape rebuilt. MakeShape and InnerRadius both go through Dimensions, so the shape and
 * its inner sphere agree on the radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cstdio>

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/Finite.h"

namespace qv {

namespace {
constexpr float kMinRadius = 0.005f;
// Scaled radius and the length of the straight part between the caps.
void Dimensions(float radius, float height, int axis, const glm::vec3& scale, float& r, float& straight) {
    float along = scale[axis];
    float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
    r = std::max(radius * across, kMinRadius);
    straight = std::max(height * along - 2 * r, 0.0f);
}
}  // namespace

void CapsuleCollider::DescribeFields(FieldTableBuilder<CapsuleCollider>& b) {
    b.Name("CapsuleCollider");
    DescribeColliderFields(b);
    b.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void CapsuleCollider::SetRadius(float value) {
    // The negated comparison also catches NaN, for which every ordering test is false; IsFinite
    // then stops infinity.
    if (!(value > 0) || !IsFinite(value)) {
        Log::Warning("CapsuleCollider '" + GetGameObject().Path() + "': radius " + std::to_string(value) +
                     " refused");
        return;
    }
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    // Zero is accepted here, unlike for the radius, because Dimensions turns it into a sphere.
    if (!(value >= 0) || !IsFinite(value)) {
        Log::Warning("CapsuleCollider '" + GetGameObject().Path() + "': height " + std::to_string(value) +
                     " refused");
        return;
    }
    height = value;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Warning("CapsuleCollider '" + GetGameObject().Path() + "': direction " + std::to_string(axis) +
                     " refused (0 = x, 1 = y, 2 = z)");
        return;
    }
    direction = axis;
    ShapeChanged();
}

std::string CapsuleCollider::ShapeText() const {
    static const char* axes[] = {"x", "y", "z"};
    char buf[96];
    std::snprintf(buf, sizeof buf, "capsule r=%g h=%g axis=%s", double(radius), double(height),
                  axes[std::clamp(direction, 0, 2)]);
    return buf;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const glm::vec3& scale) const {
    // A template may hold any integer here; anything but 0 and 2 stands upright.
    int axis = (direction == 0 || direction == 2) ? direction : 1;
    float r, straight;
    Dimensions(radius, height, axis, scale, r, straight);
    if (axis == 0)
        return std::make_unique<btCapsuleShapeX>(r, straight);
    if (axis == 2)
        return std::make_unique<btCapsuleShapeZ>(r, straight);
    return std::make_unique<btCapsuleShape>(r, straight);
}

float CapsuleCollider::InnerRadius(const glm::vec3& scale) const {
    int axis = (direction == 0 || direction == 2) ? direction : 1;
    float r, straight;
    Dimensions(radius, height, axis, scale, r, straight);
    // The straight part only lengthens the capsule, so the cap radius is the largest sphere that
    // fits.
    return r;
}

}  // namespace qv
