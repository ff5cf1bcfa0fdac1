/*
 * Produces pseudo-random numbers by stepping a 64-bit state and scrambling its old value into 32
 * bits. Range and Value draw through NextUInt, so an extra draw shifts every later result.
 */
#include "engine/core/Random.h"

namespace qv {

void RandomGenerator::SetSeed(std::uint64_t seed) {
    state = 0;
    // The increment must be odd for the state to run through its full period.
    inc = (seed << 1u) | 1u;
    NextUInt();
    state += seed ^ 0x853c49e6748fea9bULL;
    NextUInt();
}

std::uint32_t RandomGenerator::NextUInt() {
    std::uint64_t old = state;
    state = old * 6364136223846793005ULL + inc;
    auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
    auto rot = std::uint32_t(old >> 59u);
    // The mask turns the undefined shift by 32 at rot 0 into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int RandomGenerator::Range(int min, int max) {
    if (max <= min)
        return min;
    auto span = std::uint32_t(std::int64_t(max) - std::int64_t(min));
    // Rejection sampling keeps every value equally likely (no modulo bias).
    std::uint32_t limit = std::uint32_t(0) - (std::uint32_t(0) - span) % span;
    std::uint32_t r;
    // For span 6, limit is 4294967292, and the four raw values from there up are drawn again. A
    // limit of 0 means span divides 2^32 evenly.
    do {
        r = NextUInt();
    } while (limit != 0 && r >= limit);
    return int(std::int64_t(min) + std::int64_t(r % span));
}

float RandomGenerator::Value() {
    return float(double(NextUInt()) / 4294967295.0);
}

float RandomGenerator::Range(float min, float max) {
    float v = min + (max - min) * Value();
    // Rounding can step a hair outside the closed range; clamp back.
    if (min <= max)
        return v < min ? min : (v > max ? max : v);
    return v;
}

RandomGenerator& Random::Engine() {
    static RandomGenerator engine;
    return engine;
}
void Random::InitState(std::uint64_t seed) {
    Engine().SetSeed(seed);
}
int Random::Range(int min, int max) {
    return Engine().Range(min, max);
}
float Random::Range(float min, float max) {
    return Engine().Range(min, max);
}
float Random::Value() {
    return Engine().Value();
}

}  // namespace qv
