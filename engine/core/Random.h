#pragma once
#include <cstdint>

namespace qv {

/// A small seedable generator (PCG32) with the game's range rules. Same seed, same sequence, on
/// every platform and compiler (no std distributions involved).
class RandomGenerator {
  public:
    /// Starts the sequence of `seed`.
    explicit RandomGenerator(std::uint64_t seed = 0x5eed) { SetSeed(seed); }
    /// Restarts the sequence of `seed`.
    void SetSeed(std::uint64_t seed);
    /// Next raw 32-bit value.
    std::uint32_t NextUInt();
    /// Uniform integer in [min, max); returns min when max <= min.
    int Range(int min, int max);
    /// Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    /// Uniform float in [0, 1], both ends included.
    float Value();

  private:
    std::uint64_t state = 0;
    std::uint64_t inc = 1;
};

/// The one engine-wide generator every game routine draws from unless a Part names its own.
/// Seeded by --seed at start-up (and by tests).
class Random {
  public:
    /// Reseeds the engine generator.
    static void InitState(std::uint64_t seed);
    /// Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    /// Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    /// Uniform float in [0, 1].
    static float Value();
    /// The engine generator itself.
    static RandomGenerator& Engine();
};

}  // namespace qv
