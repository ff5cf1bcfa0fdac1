/*
 * Runs particle emission and motion on the CPU for one emitter component. Update passes the frame
 * time to Simulate, which first ages and moves the live particles, then walks the emission cycle,
 * calling EmitOne for bursts and for the continuous rate, and last refreshes the bounds. The cycle
 * position, remaining delay, owed particles and burst flags carry over between steps and are reset
 * by Play. A stopped emitter still moves its particles but starts no new ones by itself.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/Texture.h"

namespace qv {
namespace {

// Shared by all emitters and advanced by each Awake, so the seeds depend on the order in which
// emitters wake.
std::uint64_t g_emitterSeed = 0x51ED2701u;

// Never allocate a store beyond this, whatever a template says.
constexpr int kParticleCap = 10000;

}  // namespace

// The pointer only selects the overload and is not read. The numbers must match the enumerators in
// the header.
const EnumInfo& DescribeEnum(ParticleShape*) {
    static const EnumInfo info{
        "ParticleShape",
        {{"Point", 0}, {"Sphere", 1}, {"Hemisphere", 2}, {"Cone", 3}, {"Box", 4}, {"Circle", 5}}};
    return info;
}

const EnumInfo& DescribeEnum(ParticleBlend*) {
    static const EnumInfo info{"ParticleBlend", {{"Alpha", 0}, {"Additive", 1}}};
    return info;
}

void ParticleSystem::DescribeFields(FieldTableBuilder<ParticleSystem>& b) {
    b.Name("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startDelay", &ParticleSystem::startDelay)
        .Field("startLifetimeMin", &ParticleSystem::startLifetimeMin)
        .Field("startLifetimeMax", &ParticleSystem::startLifetimeMax)
        .Field("startSpeedMin", &ParticleSystem::startSpeedMin)
        .Field("startSpeedMax", &ParticleSystem::startSpeedMax)
        .Field("startSizeMin", &ParticleSystem::startSizeMin)
        .Field("startSizeMax", &ParticleSystem::startSizeMax)
        .Field("startRotationMin", &ParticleSystem::startRotationMin)
        .Field("startRotationMax", &ParticleSystem::startRotationMax)
        .Field("rotationSpeed", &ParticleSystem::rotationSpeed)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("worldSpace", &ParticleSystem::worldSpace)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("burstTimes", &ParticleSystem::burstTimes)
        .Field("burstCounts", &ParticleSystem::burstCounts)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("boxSize", &ParticleSystem::boxSize)
        .Field("randomDirection", &ParticleSystem::randomDirection)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("endSize", &ParticleSystem::endSize)
        .Field("blend", &ParticleSystem::blend)
        .Field("texture", &ParticleSystem::texture);
}

template <class Fn>
void ParticleSystem::ForTree(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    // This emitter gets no separate call here; it is reached through the list like the ones below
    // it.
    for (ParticleSystem* p : GetGameObject().GetComponentsInChildren<ParticleSystem>(true)) {
        fn(*p);
    }
}

void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        if (p.playing) {
            return;
        }
        p.playing = true;
        p.cycleTime = 0.0f;
        p.emitDebt = 0.0f;
        p.delayLeft = std::max(0.0f, p.startDelay);
        // One flag per burst time, all cleared, so that each burst can fire again in the new run.
        p.burstDone.assign(p.burstTimes.size(), false);
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForTree(withChildren, [clear](ParticleSystem& p) {
        p.playing = false;
        if (clear) {
            p.particles.clear();
            p.bounds = Bounds{};
        }
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem& p) {
        p.particles.clear();
        p.bounds = Bounds{};
    });
}

// Appends one particle, or does nothing at the cap. `preAge` is how many seconds ago within the
// current step the particle was due; bursts and Emit leave it at 0.
void ParticleSystem::EmitOne(float preAge) {
    const int cap = std::clamp(maxParticles, 0, kParticleCap);
    if (static_cast<int>(particles.size()) >= cap) {
        return;
    }
    // Reserves the full store on the first emission, so later ones do not reallocate. Raising
    // maxParticles afterwards leads to another reserve.
    if (particles.capacity() < static_cast<std::size_t>(cap)) {
        particles.reserve(static_cast<std::size_t>(cap));
    }
    auto unitSphere = [this] {
        // Uniform direction: z uniform in [-1, 1], angle uniform.
        const float z = rng.Range(-1.0f, 1.0f);
        const float a = rng.Range(0.0f, glm::two_pi<float>());
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        return glm::vec3(r * std::cos(a), r * std::sin(a), z);
    };
    glm::vec3 pos(0.0f), dir(0.0f, 0.0f, 1.0f);
    switch (shape) {
        case ParticleShape::Point:
            break;
        case ParticleShape::Sphere:
        case ParticleShape::Hemisphere: {
            dir = unitSphere();
            if (shape == ParticleShape::Hemisphere) {
                dir.z = std::abs(dir.z);
            }
            // The cube root spreads points evenly through the volume; a plain random factor would
            // crowd the centre. A value of 0.125 gives half the radius, and the ball inside that
            // holds one eighth of the volume.
            pos = dir * shapeRadius * std::cbrt(rng.Value());
            break;
        }
        case ParticleShape::Cone: {
            const float a = rng.Range(0.0f, glm::two_pi<float>());
            // The square root does the same for a disc's area: 0.25 gives half the radius, which
            // encloses a quarter of the area.
            const float r = std::sqrt(rng.Value());
            const glm::vec2 disc(std::cos(a) * r, std::sin(a) * r);
            pos = glm::vec3(disc * shapeRadius, 0.0f);
            // Particles from the rim leave at the full cone angle, from the centre straight ahead.
            const float spread = std::tan(glm::radians(std::clamp(coneAngle, 0.0f, 89.0f)));
            // At a cone angle of 45 degrees the spread is 1, so a rim particle leaves at 45
            // degrees and one halfway out at about 26.6. The clamp to 89 degrees keeps the tangent
            // finite and positive.
            dir = glm::normalize(glm::vec3(disc * spread, 1.0f));
            break;
        }
        case ParticleShape::Box:
            pos = glm::vec3(rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f), rng.Range(-0.5f, 0.5f)) * boxSize;
            break;
        case ParticleShape::Circle: {
            const float a = rng.Range(0.0f, glm::two_pi<float>());
            dir = glm::vec3(std::cos(a), std::sin(a), 0.0f);
            pos = dir * shapeRadius;
            break;
        }
    }
    // Replaces only the direction; the start position still comes from the shape.
    if (randomDirection) {
        dir = unitSphere();
    }
    Particle p;
    // Sorting the two limits lets a template give them in either order; size, rotation and
    // lifetime do the same.
    const float speed =
        rng.Range(std::min(startSpeedMin, startSpeedMax), std::max(startSpeedMin, startSpeedMax));
    // World-space particles take the emitter's transform once, at birth. The others stay in
    // emitter space, and UpdateBounds applies the transform to their box.
    if (worldSpace) {
        const Transform& t = GetTransform();
        p.position = t.TransformPoint(pos);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = pos;
        p.velocity = dir * speed;
    }
    // One random value blends all four channels, so colours lie on the line between the two start
    // colours.
    p.color = glm::mix(startColor, startColor2, rng.Value());
    p.size = rng.Range(std::min(startSizeMin, startSizeMax), std::max(startSizeMin, startSizeMax));
    p.rotation =
        rng.Range(std::min(startRotationMin, startRotationMax), std::max(startRotationMin, startRotationMax));
    // The floor keeps the lifetime above zero even when the fields hold 0 or less.
    p.lifetime = std::max(0.01f, rng.Range(std::min(startLifetimeMin, startLifetimeMax),
                                           std::max(startLifetimeMin, startLifetimeMax)));
    if (preAge > 0.0f && preAge < p.lifetime) {
        // Born earlier within the step: spread a long step's emission along the path.
        p.age = preAge;
        p.position += p.velocity * preAge;
    }
    particles.push_back(p);
}

void ParticleSystem::Emit(int count) {
    // Limits the loop for huge counts; a negative count emits nothing.
    count = std::min(count, std::clamp(maxParticles, 0, kParticleCap));
    for (int i = 0; i < count; ++i) {
        EmitOne();
    }
    UpdateBounds();
}

void ParticleSystem::Simulate(float dt) {
    // Written as a negation so that a NaN step is rejected along with zero and negative ones.
    if (!(dt > 0.0f)) {
        return;
    }
    // Age and move what is alive.
    const glm::vec3 gravity(0.0f, -9.81f * gravityModifier, 0.0f);
    // With a drag of 2 and a step of 0.1 s, 0.8 of the velocity remains. The floor at 0 makes
    // strong drag or a long step stop a particle instead of reversing it.
    const float keep = drag > 0.0f ? std::max(0.0f, 1.0f - drag * dt) : 1.0f;
    for (std::size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put so that the moved particle is aged in this step too.
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
        p.rotation += rotationSpeed * dt;
        ++i;
    }
    // Emit.
    if (burstDone.size() != burstTimes.size()) {
        burstDone.resize(burstTimes.size(), false);  // bursts added while playing
    }
    // Emission follows the ageing loop, so new particles are not aged by the whole step; `preAge`
    // gives them just their own share.
    if (playing) {
        float step = dt;
        if (delayLeft > 0.0f) {
            // Only the time left after the delay emits: with 0.04 s of delay and a 0.1 s step,
            // 0.06 s remains.
            const float used = std::min(delayLeft, step);
            delayLeft -= used;
            step -= used;
        }
        const float cycle = std::max(0.01f, duration);
        const int cap = std::clamp(maxParticles, 0, kParticleCap);
        while (playing && step > 0.0f) {
            if (cycleTime >= cycle) {  // duration shortened while playing
                cycleTime = 0.0f;
                burstDone.assign(burstTimes.size(), false);
                if (!looping) {
                    playing = false;
                    break;
                }
            }
            // Cuts the step at the cycle's end, so a long step can cross several cycles and fire
            // the bursts of each. At 0.9 of a 1 s looping cycle, a 0.3 s step runs as 0.1 and then
            // 0.2.
            const float slice = std::min(step, cycle - cycleTime);
            const float end = cycleTime + slice;
            for (std::size_t b = 0; b < burstTimes.size(); ++b) {
                // The flag, not a lower time limit, prevents repeats, so a burst at 0 fires in the
                // first slice. A burst time beyond the cycle's length is not reached.
                if (b < burstDone.size() && !burstDone[b] && burstTimes[b] <= end) {
                    burstDone[b] = true;
                    // A burst time without a matching count emits nothing.
                    const int n = b < burstCounts.size() ? std::min(burstCounts[b], cap) : 0;
                    for (int k = 0; k < n; ++k) {
                        EmitOne();
                    }
                }
            }
            const float rate = std::max(0.0f, rateOverTime);
            // Fractions of a particle carry over between steps, so low rates work at short frames.
            // The upper limit bounds the loop below after a very long step.
            emitDebt = std::min(emitDebt + rate * slice, static_cast<float>(cap) + 1.0f);
            float born = rate > 0.0f ? emitDebt / rate : 0.0f;  // how long ago the oldest owed one was due
            // At rate 10 with no debt, a 0.25 s slice owes 2.5: two particles are emitted with
            // pre-ages 0.25 and 0.15, and 0.5 stays owed. At rate 0 the loop is not entered,
            // because the debt left over is below 1, so the division is not reached.
            while (emitDebt >= 1.0f) {
                EmitOne(std::min(born, slice));
                emitDebt -= 1.0f;
                born -= 1.0f / rate;
            }
            cycleTime = end;
            step -= slice;
            // The tolerance accepts a sum that rounding left just short of the cycle's end, which
            // would otherwise need one more tiny slice.
            if (cycleTime >= cycle - 1e-6f) {
                if (looping) {
                    cycleTime = 0.0f;
                    burstDone.assign(burstTimes.size(), false);
                } else {
                    playing = false;
                }
            }
        }
    }
    UpdateBounds();
}

void ParticleSystem::UpdateBounds() {
    bounds = Bounds{};
    if (particles.empty()) {
        return;
    }
    float biggest = 0.0f;
    for (const Particle& p : particles) {
        bounds.Encapsulate(p.position);
        // Takes the larger of the start and end size, as endSize is a multiplier: size 0.3 with
        // endSize 2 counts as 0.6.
        biggest = std::max(biggest, p.size * std::max(1.0f, endSize));
    }
    if (!worldSpace) {
        bounds = bounds.Transformed(GetTransform().LocalToWorld());
    }
    // Padding comes after the transform, so the emitter's scale does not affect the margin.
    bounds.min -= glm::vec3(biggest);
    bounds.max += glm::vec3(biggest);
}

const std::shared_ptr<Material>& ParticleSystem::GetMaterial() {
    // The remembered blend and texture show whether the held material still fits the fields.
    if (material && (materialBlend != blend || materialTexture != texture)) {
        material.reset();  // the look was changed after the first draw
    }
    if (!material) {
        materialBlend = blend;
        materialTexture = texture;
        static std::map<std::pair<int, std::string>, std::weak_ptr<Material>> cache;
        auto key = std::make_pair(static_cast<int>(blend), texture);
        // A missing key creates an empty entry, whose lock gives null just like an expired one, so
        // both cases build a new material.
        material = cache[key].lock();
        if (!material) {
            material = Material::Create(blend == ParticleBlend::Additive ? "Quorvex/Particles/Additive"
                                                                         : "Quorvex/Particles/Alpha");
            std::shared_ptr<Texture> tex = texture.empty() ? nullptr : Texture::Load(texture);
            // The soft dot also stands in when loading the named texture gives null.
            material->SetMainTexture(tex ? tex : Texture::SoftDot());
            cache[key] = material;
        }
    }
    return material;
}

void ParticleSystem::Awake() {
    rng.SetSeed(g_emitterSeed);
    // Unsigned arithmetic wraps by definition, so this step is well defined for any seed.
    g_emitterSeed = g_emitterSeed * 6364136223846793005ull + 1442695040888963407ull;
}

void ParticleSystem::OnEnable() {
    registeredIn = &GetGameObject().GetWorld();
    RenderScene::Add(RenderScene::Of(*registeredIn).particleSystems, this);
    if (playOnAwake) {
        Clear(false);
        // Must come before Play, which returns early for an emitter that is still marked as
        // playing. Passing false leaves child emitters to their own OnEnable.
        playing = false;
        Play(false);
    }
}

void ParticleSystem::OnDisable() {
    if (registeredIn) {
        RenderScene::Remove(RenderScene::Of(*registeredIn).particleSystems, this);
        registeredIn = nullptr;
    }
}

void ParticleSystem::Update() {
    Simulate(Time::DeltaTime());
}

ParticleSystem::~ParticleSystem() {
    // Removes an emitter destroyed while enabled from the scene's list, which holds raw pointers.
    OnDisable();
}

}  // namespace qv
