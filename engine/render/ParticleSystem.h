#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/render/Bounds.h"

namespace qv {

class Material;
class World;

/// Where new particles start and which way they fly (in the emitter's own space; "forward" is +z).
enum class ParticleShape {
    Point = 0,       ///< at the origin, along +z (random directions with randomDirection)
    Sphere = 1,      ///< inside a ball of shapeRadius, outward
    Hemisphere = 2,  ///< inside the front half-ball, outward
    Cone = 3,        ///< from a disc of shapeRadius, within coneAngle of +z
    Box = 4,         ///< inside boxSize, along +z
    Circle = 5       ///< on a ring of shapeRadius in the x–y plane, outward
};
const EnumInfo& DescribeEnum(ParticleShape*);

/// How particles are blended.
enum class ParticleBlend { Alpha = 0, Additive = 1 };
const EnumInfo& DescribeEnum(ParticleBlend*);

/// A CPU particle emitter drawn as camera-facing billboards. Continuous emission (rateOverTime)
/// and bursts (burstTimes/burstCounts within each cycle of `duration`), a fixed-size particle
/// store (maxParticles, allocated once: emitters are pooled by their owners, particles by the
/// emitter). Simulation runs in Update on scaled time, so a time scale of 0 freezes it.
///
/// "Show/hide" is the object's active flag: a hidden emitter is neither simulated nor drawn, and
/// with playOnAwake it starts afresh (cleared) each time it is shown. Play/Stop/Clear act on the
/// emitters below it too unless told otherwise. Colours and sizes over the lifetime blend from the
/// start values to endColor/endSize (multipliers). Randomness comes from the emitter's own
/// generator, never from the game's: effects on or off do not change a seeded race.
class ParticleSystem : public Component {
    QV_COMPONENT(ParticleSystem)
  public:
    // Main.
    float duration = 1.0f;  ///< one emission cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetimeMin = 1.0f, startLifetimeMax = 1.0f;
    float startSpeedMin = 1.0f, startSpeedMax = 1.0f;
    float startSizeMin = 0.3f, startSizeMax = 0.3f;
    float startRotationMin = 0.0f, startRotationMax = 0.0f;  ///< degrees
    float rotationSpeed = 0.0f;                              ///< degrees per second
    glm::vec4 startColor{1.0f};
    glm::vec4 startColor2{1.0f};   ///< each particle takes a random blend of the two start colours
    float gravityModifier = 0.0f;  ///< × 9.81 units/s² downward
    float drag = 0.0f;             ///< fraction of speed lost per second
    int maxParticles = 100;
    bool worldSpace = true;  ///< particles stay where they were emitted when the emitter moves
    // Emission.
    float rateOverTime = 10.0f;  ///< particles per second
    std::vector<float> burstTimes;
    std::vector<int> burstCounts;
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.2f;
    float coneAngle = 25.0f;
    glm::vec3 boxSize{1.0f};
    bool randomDirection = false;
    // Over the lifetime.
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float endSize = 1.0f;
    // Drawing.
    ParticleBlend blend = ParticleBlend::Alpha;
    std::string texture;  ///< resource path; empty = a soft round dot

    static void DescribeFields(FieldTableBuilder<ParticleSystem>& b);

    /// One live particle (positions in world space, or emitter space when !worldSpace).
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        glm::vec4 color{1.0f};
        float size = 1.0f;
        float rotation = 0.0f;  ///< degrees
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    /// Starts emitting (from the cycle's start when it was stopped); no change while playing.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives (or vanish with `clear`).
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle (emission state unchanged).
    void Clear(bool withChildren = true);
    /// Emits `count` particles now (up to maxParticles), playing or not.
    void Emit(int count);
    /// Advances the emitter by `dt` seconds (Update calls it with the frame's scaled time).
    void Simulate(float dt);
    /// True while emitting (a non-looping emitter stops at the end of its cycle).
    bool IsPlaying() const { return playing; }
    /// Playing, or particles still alive.
    bool IsAlive() const { return playing || !particles.empty(); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    /// World-space box around the live particles (empty when none).
    const Bounds& WorldBounds() const { return bounds; }
    /// The material particles are drawn with (shared by emitters with equal blend and texture).
    const std::shared_ptr<Material>& GetMaterial();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~ParticleSystem() override;

  private:
    template <class Fn>
    void ForTree(bool withChildren, Fn fn);
    void EmitOne(float preAge = 0.0f);
    void UpdateBounds();

    std::vector<Particle> particles;
    Bounds bounds;
    RandomGenerator rng;
    std::shared_ptr<Material> material;
    ParticleBlend materialBlend = ParticleBlend::Alpha;
    std::string materialTexture;
    float cycleTime = 0.0f;
    float delayLeft = 0.0f;
    float emitDebt = 0.0f;
    std::vector<bool> burstDone;
    bool playing = false;
    World* registeredIn = nullptr;
};

}  // namespace qv
