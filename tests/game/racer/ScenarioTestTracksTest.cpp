// The shipped test tracks ridden through the ride tool's engine path: their exact geometry (tools
// outside the test suite rely on it) and, for each track that isolates one kind of track object, that
// a racer riding it meets that object as designed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ScenarioRide.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/racer/LevelFinish.h"
#include "game/racer/PlayerController.h"
#include "game/racer/StartMarker.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;
using Frame = RideTool::Frame;

TEST(ScenarioTestTracksTest, FlatAndWallTracksHaveTheirExactGeometry) {
    struct Ray {
        glm::vec3 origin, direction;
        bool hits;
        float at;  // the hit's x for a horizontal ray, its y for a vertical one
    };
    const glm::vec3 down(0, -1, 0), right(1, 0, 0), left(-1, 0, 0);
    const std::vector<Ray> ground = {
        {{-19.95f, 5, 0}, down, true, 0.0f}, {{0, 5, 0}, down, true, 0.0f},
        {{399.95f, 5, 0}, down, true, 0.0f}, {{-20.05f, 5, 0}, down, false, 0},
        {{400.05f, 5, 0}, down, false, 0},
    };
    struct Case {
        const char* track;
        std::vector<Ray> rays;
        bool hasFinish;
    };
    std::vector<Ray> flat = ground;
    flat.push_back({{-10, 1, 0}, right, false, 0});  // nothing stands on the flat track
    std::vector<Ray> wall = ground;
    for (const Ray& r : std::vector<Ray>{{{0, 0.05f, 0}, right, true, 30.0f},
                                         {{0, 39.95f, 0}, right, true, 30.0f},
                                         {{0, 40.05f, 0}, right, false, 0},
                                         {{100, 20, 0}, left, true, 32.0f},
                                         {{31, 60, 0}, down, true, 40.0f},
                                         {{29.95f, 60, 0}, down, true, 0.0f},
                                         {{32.05f, 60, 0}, down, true, 0.0f}})
        wall.push_back(r);

    for (const Case& c : {Case{"test_flat", flat, false}, Case{"test_wall", wall, false}}) {
        SCOPED_TRACE(c.track);
        ScenarioRide::Run(ScenarioRide::Options(c.track), 0.0, [&](RideTool& ride) {
            const StartMarker* start = StartMarker::Find(*ride.Track());
            ASSERT_NE(start, nullptr);
            EXPECT_EQ(start->GetStartPosition(), glm::vec3(0, 0, 0));
            EXPECT_EQ(start->GetStartDirection(), glm::vec3(1, 0, 0));
            EXPECT_EQ(ride.Racer()->GetMoveDirection(), glm::vec3(1, 0, 0));
            EXPECT_EQ(ride.Track()->GetComponentInChildren<LevelFinish>(true) != nullptr, c.hasFinish);
            for (const Ray& r : c.rays) {
                qv::RaycastHit hit;
                const bool hits = ride.GetPhysics()->Raycast(
                    r.origin, r.direction, 200.0f, qv::Layers::MaskOf(qv::Layers::Ground), &hit,
                    qv::QueryTriggers::Ignore, &ride.Racer()->GetGameObject());
                EXPECT_EQ(hits, r.hits) << r.origin.x << "," << r.origin.y;
                if (hits && r.hits) {
                    EXPECT_NEAR(r.direction.y != 0 ? hit.point.y : hit.point.x, r.at, 1e-3f)
                        << r.origin.x << "," << r.origin.y;
                }
            }
        });
    }
}

TEST(ScenarioTestTracksTest, RidingTheFlatTrackHoldsMoveSpeedOnTheGround) {
    const ScenarioRide ride = ScenarioRide::Run(ScenarioRide::Options("test_flat"), 10.0);
    ASSERT_TRUE(ride.begun);
    EXPECT_EQ(ride.States(), std::vector<S>{S::OnGround});
    float lastX = -1.0f;
    for (const Frame& f : ride.frames) {
        EXPECT_GE(f.position.x, lastX) << f.frame;  // 60 frames a second over 50 steps: some frames hold
        lastX = f.position.x;
        EXPECT_NEAR(f.position.y, 0.0f, 0.05f) << f.frame;
        EXPECT_EQ(f.position.z, 0.0f) << f.frame;
        if (f.time > 3.0) {
            EXPECT_NEAR(f.velocity.x, 9.5f, 0.3f) << f.frame;
        }
        EXPECT_EQ(ScenarioRide::Anim(f, "OnGround"), 1) << f.frame;
    }
    // 10 s at 9.5, less the pull-up from rest (the drive closes 3.3 of the gap a second: 9.5 / 3.3).
    EXPECT_NEAR(ride.Last().position.x, 95.0f - 9.5f / 3.3f, 0.5f);
    EXPECT_EQ(ride.Last().lapCount, 0);
    EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();
}

TEST(ScenarioTestTracksTest, TheWallStopsTheRacerAndTapsClimbAndJumpOffIt) {
    // Without a tap the racer rides into the wall and stands pressed against it, its capsule (radius
    // 1.18) touching the face at x = 30.
    ScenarioRide ride = ScenarioRide::Run(ScenarioRide::Options("test_wall"), 6.0);
    ASSERT_TRUE(ride.begun);
    EXPECT_EQ(ride.States(), std::vector<S>{S::OnGround});
    EXPECT_NEAR(ride.Last().position.x, 30.0f - 1.18f, 0.05f);
    EXPECT_NEAR(ride.Last().velocity.x, 0.0f, 0.05f);
    EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();

    // A jump into the wall slides down it with the wall animation; a tap there jumps off it, back the
    // way the racer came.
    ride = ScenarioRide::Run(ScenarioRide::Options("test_wall", 60, {2.6, 3.6}), 6.0);
    EXPECT_EQ(ride.States(), (std::vector<S>{S::OnGround, S::OnAir, S::ClimbingDown, S::OnAir, S::OnGround}));
    const Frame* slide = ride.First(S::ClimbingDown);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(ScenarioRide::Anim(*slide, "OnWall"), 1);
    for (const Frame& f : ride.frames)
        EXPECT_LE(f.position.x, 30.0f - 1.18f + 0.05f) << f.frame;  // the solver's contact margin
    EXPECT_EQ(ride.Last().moveDirection, glm::vec3(-1, 0, 0));
    EXPECT_LT(ride.Last().velocity.x, -9.0f);
    EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();
}

// One track per kind of track object: the tap script a good rider uses there and what the ride must
// show.
struct KindCase {
    const char* track;
    std::vector<double> taps;
    S attachedState;  // the state the object puts the racer in (OnAir for the launchers)
    std::function<void(const ScenarioRide&)> check;
};

float MaxOf(const ScenarioRide& r, const std::function<float(const Frame&)>& value,
            const std::function<bool(const Frame&)>& where = {}) {
    float m = -1e9f;
    for (const Frame& f : r.frames)
        if (!where || where(f))
            m = std::max(m, value(f));
    return m;
}

const std::vector<KindCase>& KindCases() {
    static const std::vector<KindCase> cases = {
        {"test_ladder",
         {1.8},
         S::OnLadder,
         [](const ScenarioRide& r) {
             // Hangs with its feet exactly 2.5 below the bar line (7.5 up), rides to the exit, drops.
             for (const Frame& f : r.frames)
                 if (f.state == S::OnLadder) {
                     EXPECT_NEAR(f.position.y, 5.0f, 1e-3f) << f.frame;
                 }
             EXPECT_EQ(r.States(),
                       (std::vector<S>{S::OnGround, S::OnAir, S::OnLadder, S::OnAir, S::OnGround}));
             EXPECT_GT(r.Last().position.x, 32.0f);
         }},
        {"test_ladder",
         {1.8, 2.8},
         S::OnLadder,
         [](const ScenarioRide& r) {
             // A tap lets go at once, without an impulse.
             const Frame* off = nullptr;
             for (const Frame& f : r.frames)
                 if (f.time >= 2.8 && !off)
                     off = &f;
             ASSERT_NE(off, nullptr);
             EXPECT_EQ(off->state, S::OnAir);
             EXPECT_LT(off->position.x, 26.0f);
             EXPECT_LT(std::abs(off->velocity.y), 1.0f);
         }},
        {"test_pole",
         {},
         S::OnPole,
         [](const ScenarioRide& r) {
             for (const Frame& f : r.frames)
                 if (f.state == S::OnPole) {
                     EXPECT_EQ(f.position.x, 31.5f) << f.frame;
                     EXPECT_EQ(f.moveDirection, glm::vec3(0, -1, 0)) << f.frame;
                 }
             EXPECT_EQ(r.Last().state, S::OnGround);
             EXPECT_EQ(r.Last().moveDirection, glm::vec3(1, 0, 0));
             EXPECT_GT(r.Last().position.x, 40.0f);
         }},
        {"test_pole",
         {3.8},
         S::OnPole,
         [](const ScenarioRide& r) {
             // A tap throws the racer off with the pole's exit impulse, upward and on along +x.
             const Frame* off = nullptr;
             for (const Frame& f : r.frames)
                 if (f.time >= 3.8 && !off)
                     off = &f;
             ASSERT_NE(off, nullptr);
             EXPECT_EQ(off->state, S::OnAir);
             EXPECT_GT(off->velocity.y, 5.0f);
             EXPECT_GT(off->velocity.x, 3.0f);
         }},
        {"test_rope",
         {2.2},
         S::OnRope,
         [](const ScenarioRide& r) {
             // Climbs, lets go in the exit volume near the top with the rope's exit impulse.
             const Frame* caught = r.First(S::OnRope);
             ASSERT_NE(caught, nullptr);
             float top = caught->position.y;
             for (const Frame& f : r.frames)
                 if (f.state == S::OnRope)
                     top = std::max(top, f.position.y);
             EXPECT_GT(top, caught->position.y + 3.0f);
             EXPECT_EQ(r.States(), (std::vector<S>{S::OnGround, S::OnAir, S::OnRope, S::OnAir, S::OnGround}));
         }},
        {"test_swing",
         {2.1, 2.9},
         S::OnSwing,
         [](const ScenarioRide& r) {
             EXPECT_EQ(r.States(),
                       (std::vector<S>{S::OnGround, S::OnAir, S::OnSwing, S::OnAir, S::OnGround}));
             EXPECT_GT(r.Last().position.x, 35.0f);
         }},
        {"test_zipline",
         {},
         S::OnZipline,
         [](const ScenarioRide& r) {
             // Off the high floor's edge onto the line (the catch may come in the first step of the
             // fall), to its end, a hop off and down to the ground.
             const std::vector<S> states = r.States();
             ASSERT_GE(states.size(), 4u);
             EXPECT_EQ(std::vector<S>(states.end() - 3, states.end()),
                       (std::vector<S>{S::OnZipline, S::OnAir, S::OnGround}));
             const Frame* ride = r.First(S::OnZipline);
             ASSERT_NE(ride, nullptr);
             EXPECT_EQ(ScenarioRide::Anim(*ride, "OnZipline"), 1);
             EXPECT_GT(r.Last().position.x, 50.0f);
         }},
        {"test_ramp",
         {},
         S::OnRamp,
         [](const ScenarioRide& r) {
             // Up the slope and off its lip (4.1 high), then on along the ground.
             EXPECT_GT(MaxOf(r, [](const Frame& f) { return f.position.y; }), 4.0f);
             EXPECT_EQ(r.Last().state, S::OnGround);
         }},
        {"test_trampoline",
         {},
         S::OnAir,
         [](const ScenarioRide& r) {
             // Launched at 28 units/s (impulse 56, mass 2), about 11 units high.
             EXPECT_NEAR(MaxOf(r, [](const Frame& f) { return f.velocity.y; }), 28.0f, 0.5f);
             EXPECT_NEAR(MaxOf(r, [](const Frame& f) { return f.position.y; }), 22.4f, 1.0f);
             EXPECT_EQ(r.Last().state, S::OnGround);
         }},
        {"test_force_area",
         {},
         S::OnGround,
         [](const ScenarioRide& r) {
             // Slowed toward 0.3 × 9.5 with the hand-over-hand animation inside; full speed after.
             const auto inside = [](const Frame& f) { return f.position.x > 24 && f.position.x < 29; };
             EXPECT_LT(MaxOf(
                           r, [](const Frame& f) { return f.velocity.x; }, inside),
                       6.0f);
             EXPECT_EQ(MaxOf(
                           r, [](const Frame& f) { return float(ScenarioRide::Anim(f, "RunType")); }, inside),
                       1.0f);
             EXPECT_NEAR(r.Last().velocity.x, 9.5f, 0.1f);
         }},
        {"test_brake",
         {},
         S::OnGround,
         [](const ScenarioRide& r) {
             // The volume (centred at x = 20) takes 6 units/s at once; the drive then pulls back to 9.5.
             const auto near = [](const Frame& f) { return f.position.x > 15.0f && f.position.x < 25.0f; };
             EXPECT_GT(MaxOf(
                           r, [](const Frame& f) { return -f.velocity.x; }, near),
                       -(9.5f - 5.0f));
             EXPECT_NEAR(r.Last().velocity.x, 9.5f, 0.1f);
         }},
        {"test_teleport",
         {},
         S::OnGround,
         [](const ScenarioRide& r) {
             // One frame moves the racer about 30 on; its speed goes with it.
             bool jumped = false;
             for (std::size_t i = 1; i < r.frames.size(); ++i)
                 if (r.frames[i].position.x - r.frames[i - 1].position.x > 25.0f) {
                     jumped = true;
                     EXPECT_NEAR(r.frames[i].position.x, 50.0f, 1.0f);
                     EXPECT_NEAR(r.frames[i].velocity.x, r.frames[i - 1].velocity.x, 0.5f);
                     EXPECT_EQ(r.frames[i].state, S::OnGround);
                 }
             EXPECT_TRUE(jumped);
         }},
        {"test_finish",
         {},
         S::OnGround,
         [](const ScenarioRide& r) {
             // Counted once, when the racer's trigger volume (1.2 ahead of it) reaches the line (0.5
             // wide around x = 20).
             for (const Frame& f : r.frames) {
                 if (f.position.x < 18.0f || f.position.x > 18.6f) {
                     EXPECT_EQ(f.lapCount, f.position.x > 18.6f ? 1 : 0)
                         << f.frame << " at x " << f.position.x;
                 }
             }
         }},
        {"test_direction_marker",
         {},
         S::OnGround,
         [](const ScenarioRide& r) {
             EXPECT_EQ(r.Last().moveDirection, glm::vec3(-1, 0, 0));
             EXPECT_LT(r.Last().velocity.x, -9.0f);
             EXPECT_LT(MaxOf(r, [](const Frame& f) { return f.position.x; }), 31.0f);
         }},
        {"test_flip_platform",
         {},
         S::OnGround,
         [](const ScenarioRide& r) {
             const auto on = [](const Frame& f) { return f.position.x > 24 && f.position.x < 28; };
             EXPECT_GT(MaxOf(
                           r, [](const Frame& f) { return f.velocity.x; }, on),
                       14.0f);
             EXPECT_NEAR(r.Last().velocity.x, 9.5f, 0.1f);
         }},
    };
    return cases;
}

TEST(ScenarioTestTracksTest, EachKindTrackPutsTheRacerThroughItsObject) {
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE(std::string(c.track) + " taps " + std::to_string(c.taps.size()));
        const ScenarioRide ride = ScenarioRide::Run(ScenarioRide::Options(c.track, 60, c.taps), 8.0);
        ASSERT_TRUE(ride.begun);
        EXPECT_TRUE(ride.Saw(c.attachedState));
        c.check(ride);
        EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();
    }
}

}  // namespace
}  // namespace quorvex::test
