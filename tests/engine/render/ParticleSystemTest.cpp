// CPU particles: bursts, continuous emission, lifetimes, the particle cap, play/stop/clear and
// show/hide, and drawing as billboards.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace qv {
namespace {

// Hands each test emitters in a known quiet state: no continuous rate, and lives of ten seconds,
// longer than any run here, so a particle count changes only through what the test sets up.
class ParticleSystemTest : public ::testing::Test {
  protected:
    // Fields are set before the emitter wakes, as a template does.
    ParticleSystem* Add(bool playOnAwake = false, GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject("fx", parent);
        // The object is inactive while the component is added and filled in, so the activation at
        // the end is the first moment the emitter can act on playOnAwake.
        o->SetActive(false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->rateOverTime = 0;
        ps->startLifetimeMin = ps->startLifetimeMax = 10;
        o->SetActive(true);
        return ps;
    }
    // Advances in frame-sized steps, as Update would.
    static void Run(ParticleSystem& ps, float seconds, float step = 1.0f / 60) {
        // The small slack absorbs rounding in the running sum: 0.1 s at 1/60 is six steps, and a
        // sum landing just under 0.1 would otherwise cost a seventh.
        for (float t = 0; t < seconds - 1e-6f; t += step) {
            ps.Simulate(step);
        }
    }
    World world;
};

TEST_F(ParticleSystemTest, BurstsFireOncePerCycleAtTheirTimes) {
    struct Case {
        const char* what;
        bool looping;
        float seconds;
        int expected;
    };
    // One cycle yields 5 + 3 = 8. Looping for 1.2 s adds the second cycle's first burst, 8 + 5 =
    // 13; 2.9 s covers three pairs of bursts, 24. No particle dies in between.
    for (const Case& c :
         {Case{"before the second burst", false, 0.2f, 5}, Case{"after both", false, 0.6f, 8},
          Case{"one-shot after its cycle", false, 2.5f, 8}, Case{"looping, second cycle", true, 1.2f, 13},
          Case{"looping, three cycles", true, 2.9f, 24}}) {
        ParticleSystem* ps = Add();
        ps->duration = 1.0f;
        ps->looping = c.looping;
        ps->burstTimes = {0.0f, 0.5f};
        ps->burstCounts = {5, 3};
        ps->Play();
        Run(*ps, c.seconds);
        EXPECT_EQ(ps->ParticleCount(), c.expected) << c.what;
        // A one-shot emitter stops playing when its one-second cycle ends, although its particles
        // are still alive and counted.
        EXPECT_EQ(ps->IsPlaying(), c.looping || c.seconds < 1.0f) << c.what;
    }
}

TEST_F(ParticleSystemTest, ContinuousEmissionFollowsTheRateUpToTheCap) {
    ParticleSystem* ps = Add();
    ps->rateOverTime = 30;
    ps->maxParticles = 1000;
    ps->Play();
    Run(*ps, 2.0f);
    EXPECT_NEAR(ps->ParticleCount(), 60, 1);

    ParticleSystem* capped = Add();
    capped->rateOverTime = 1000;
    capped->maxParticles = 25;
    capped->Play();
    // Uncapped, this run would give about 1000. No particle dies within it, so the cap stays full
    // and the direct Emit that follows adds nothing either.
    Run(*capped, 1.0f);
    EXPECT_EQ(capped->ParticleCount(), 25);
    capped->Emit(10);
    EXPECT_EQ(capped->ParticleCount(), 25);
}

TEST_F(ParticleSystemTest, OneLongStepSpreadsItsParticlesAlongTheirPaths) {
    ParticleSystem* ps = Add();
    ps->rateOverTime = 20;
    ps->shape = ParticleShape::Point;
    ps->startSpeedMin = ps->startSpeedMax = 2;
    ps->Play();
    // One step holds all twenty births, so each particle must be moved by the part of the step
    // left after its own birth: at speed 2 the earliest gets close to 2 units away and the latest
    // stays near 0.
    ps->Simulate(1.0f);
    ASSERT_EQ(ps->ParticleCount(), 20);
    float nearest = 1e9f, furthest = 0;
    for (const auto& p : ps->Particles()) {
        nearest = std::min(nearest, p.position.z);
        furthest = std::max(furthest, p.position.z);
    }
    EXPECT_LT(nearest, 0.3f);
    EXPECT_GT(furthest, 1.5f);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLives) {
    ParticleSystem* ps = Add();
    ps->startLifetimeMin = ps->startLifetimeMax = 0.5f;
    // Emit works without Play, and Simulate still ages the particles: 0.45 s leaves a 0.5 s life
    // unfinished, 0.55 s in total ends it.
    ps->Emit(12);
    Run(*ps, 0.45f);
    EXPECT_EQ(ps->ParticleCount(), 12);
    Run(*ps, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->WorldBounds().IsEmpty());
}

TEST_F(ParticleSystemTest, StopLetsParticlesFinishClearRemovesThemAndPlayRestartsTheCycle) {
    ParticleSystem* ps = Add();
    ps->duration = 1;
    ps->burstTimes = {0.0f};
    ps->burstCounts = {4};
    ps->Play();
    Run(*ps, 0.1f);
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    // This runs past the end of the one-second cycle, where a looping emitter would burst again.
    Run(*ps, 1.0f);
    EXPECT_EQ(ps->ParticleCount(), 4);  // no new burst while stopped

    ps->Clear();
    EXPECT_EQ(ps->ParticleCount(), 0);
    ps->Play();
    ps->Play();  // playing already: no second start
    Run(*ps, 0.1f);
    EXPECT_EQ(ps->ParticleCount(), 4);
    // The second argument also removes the living particles, so the emitter is dead at once
    // instead of after they finish.
    ps->Stop(true, true);
    EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheEmittersBelowUnlessToldOtherwise) {
    ParticleSystem* root = Add();
    ParticleSystem* child = Add(false, &root->GetGameObject());
    child->GetGameObject().SetActive(false);  // hidden children are reached too
    root->Play();
    EXPECT_TRUE(child->IsPlaying());
    child->Emit(3);
    root->Clear(false);
    EXPECT_EQ(child->ParticleCount(), 3);
    root->Clear();
    EXPECT_EQ(child->ParticleCount(), 0);
    root->Stop(false);
    EXPECT_TRUE(child->IsPlaying());
    root->Stop();
    EXPECT_FALSE(child->IsPlaying());
}

TEST_F(ParticleSystemTest, ShowingAPlayOnAwakeEmitterStartsItAfreshAndHidingFreezesIt) {
    // Add has already activated the emitter, so it is playing before the bursts are set; they
    // still count because no frame has been simulated yet.
    ParticleSystem* ps = Add(true);
    ps->burstTimes = {0.0f};
    ps->burstCounts = {6};
    ps->looping = false;
    EXPECT_TRUE(ps->IsPlaying());
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 6);

    ps->GetGameObject().SetActive(false);
    const float age = ps->Particles().front().age;
    world.RunFrame(0.3);
    ASSERT_EQ(ps->ParticleCount(), 6);
    EXPECT_EQ(ps->Particles().front().age, age);  // hidden: not simulated

    ps->GetGameObject().SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 0);  // cleared
    world.RunFrame(1.0 / 60);
    EXPECT_EQ(ps->ParticleCount(), 6);  // and burst again
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheSimulation) {
    ParticleSystem* ps = Add(true);
    ps->rateOverTime = 50;
    world.RunFrame(0.1);
    const int count = ps->ParticleCount();
    EXPECT_GT(count, 0);
    // The scale is global, so it has to go back to 1 for later tests; the checks in between are
    // EXPECTs, which do not leave the function early.
    Time::SetTimeScale(0.0f);
    world.RunFrame(0.1);
    world.RunFrame(0.1);
    EXPECT_EQ(ps->ParticleCount(), count);
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, ShapesStartParticlesWhereTheySay) {
    struct Case {
        ParticleShape shape;
        // The box bound is half the diagonal of a unit cube, sqrt(3) / 2 = 0.866, rounded up; the
        // round shapes are bound by shapeRadius.
        float maxDistance;  // from the emitter
    };
    for (const Case& c : {Case{ParticleShape::Point, 0.0f}, Case{ParticleShape::Sphere, 0.5f},
                          Case{ParticleShape::Hemisphere, 0.5f}, Case{ParticleShape::Cone, 0.5f},
                          Case{ParticleShape::Circle, 0.5f}, Case{ParticleShape::Box, 0.87f}}) {
        ParticleSystem* ps = Add();
        ps->GetTransform().SetPosition({3, 4, 5});
        ps->shape = c.shape;
        ps->shapeRadius = 0.5f;
        ps->startSpeedMin = ps->startSpeedMax = 1;
        ps->maxParticles = 200;
        // No step is simulated, so these are the positions and velocities at birth.
        ps->Emit(200);
        for (const auto& p : ps->Particles()) {
            ASSERT_LE(glm::length(p.position - glm::vec3(3, 4, 5)), c.maxDistance + 1e-4f) << int(c.shape);
            ASSERT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
            if (c.shape == ParticleShape::Cone || c.shape == ParticleShape::Hemisphere) {
                ASSERT_GE(p.velocity.z, 0.0f) << "emitted backwards";
            }
        }
    }
}

TEST_F(ParticleSystemTest, DrawnAsOneBillboardQuadPerParticleWhenInView) {
    auto renderer = Renderer::CreateNull();
    auto* cam = world.CreateObject("cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->GetTransform().SetPosition({0, 0, -10});
    ParticleSystem* ps = Add();
    ps->Emit(7);
    ParticleSystem* behind = Add();
    // Behind the camera, which sits at z = -10 and looks along +z, so this emitter must be missing
    // from the counts.
    behind->GetTransform().SetPosition({0, 0, -30});
    behind->Emit(5);
    renderer->Render(world, 1.0f);
    EXPECT_EQ(renderer->Stats().particleSystems, 1);
    EXPECT_EQ(renderer->Stats().particles, 7);
    // Two triangles per quad, 7 x 2 = 14, with nothing added for a sky or for the emitter out of
    // view.
    EXPECT_EQ(renderer->Stats().device.triangles, 14);
    RenderTexture::ClearPool();
}

}  // namespace
}  // namespace qv
