/*
 * Turns the designer-set launch fields into an impulse, a sideways direction and a trick, drawing
 * a random number only when the trick is Random and its weights have a positive sum.
 */
#include "game/racer/Trampoline.h"

#include <climits>
#include <cstdint>

#include "engine/core/Random.h"

namespace quorvex {

void Trampoline::DescribeFields(qv::FieldTableBuilder<Trampoline>& b) {
    b.Name("Trampoline");
    DescribeBaseFields(b);
    b.Field("jumpPower", &Trampoline::jumpPower)
        .Field("jumpDirection", &Trampoline::jumpDirection)
        .Field("curJumpType", &Trampoline::curJumpType)
        .Field("JumpTypeWeight", &Trampoline::JumpTypeWeight);
}

glm::vec3 Trampoline::GetJumpDirection() const {
    return jumpDirection * float(jumpPower);
}

glm::vec3 Trampoline::GetMoveDirection() const {
    return jumpDirection.x < 0.0f ? glm::vec3(-1.0f, 0.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
}

Trampoline::JumpType Trampoline::GetJumpType() const {
    if (curJumpType != JumpType::Random)
        return curJumpType;
    // Summed wide: weights are designer numbers, and an overflowing int sum would draw from nonsense.
    std::int64_t sum = 0;
    for (int w : JumpTypeWeight)
        sum += w;
    if (sum <= 0)
        return JumpType::Normal;
    std::int64_t r = qv::Random::Range(0, int(sum > INT_MAX ? INT_MAX : sum));
    for (std::size_t i = 0; i < JumpTypeWeight.size(); ++i) {
        // For weights 2, 0, 3 and r = 3, index 0 fails and leaves r = 1, index 1 fails because 1
        // is not below 0, and index 2 is chosen. A weight of 0 is therefore passed over.
        if (r < JumpTypeWeight[i])
            return JumpType(int(i));
        r -= JumpTypeWeight[i];
    }
    return JumpType::Normal;
}

}  // namespace quorvex
