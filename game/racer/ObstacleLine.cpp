/*
 * Does the vector arithmetic for a line between two points, without keeping any state.
 * ClosestPoint and IsDegenerate flatten z, while Direction works in all three dimensions.
 */
#include "game/racer/ObstacleLine.h"

#include <glm/geometric.hpp>

namespace quorvex {

namespace {

constexpr float kMinLength = 1e-4f;

glm::vec3 Flat(glm::vec3 v) {
    v.z = 0.0f;
    return v;
}

}  // namespace

bool ObstacleLine::IsDegenerate(const glm::vec3& start, const glm::vec3& finish) {
    // Written as a negated >= so that a NaN length also counts as degenerate.
    return !(glm::length(Flat(finish) - Flat(start)) >= kMinLength);
}

glm::vec3 ObstacleLine::ClosestPoint(const glm::vec3& start, const glm::vec3& finish,
                                     const glm::vec3& target) {
    if (IsDegenerate(start, finish))
        return target;
    const glm::vec3 d = Flat(finish) - Flat(start);
    const glm::vec3 r = Flat(target) - Flat(start);
    // |r| × cos(angle between d and r) is the signed length of r along d.
    const glm::vec3 along = glm::normalize(d);
    // Start (0, 5, 2), finish (10, 5, 2) and target (3, 2, 0) give a dot product of 3 and the
    // point (3, 5, 2).
    return start + along * glm::dot(along, r);
}

glm::vec3 ObstacleLine::Direction(const glm::vec3& start, const glm::vec3& finish) {
    if (!(glm::length(finish - start) >= kMinLength))
        return {1.0f, 0.0f, 0.0f};
    return glm::normalize(finish - start);
}

}  // namespace quorvex
