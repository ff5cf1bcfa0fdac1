// The ride must not depend on the frame rate beyond the fixed 0.02 s physics step: the same taps at
// the same game times give the same states and end positions within 0.5 at 30, 60 and 144 frames
// per second and with jittered frames; the same rate and jitter seed give bit-identical rides.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "ScenarioRide.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

struct Script {
    const char* track;
    std::vector<double> taps;
};

// Rides that go through every kind of state change: ground and air, jumps and extra jumps, wall
// slides and wall jumps, every obstacle's catch and release.
const std::vector<Script>& Scripts() {
    static const std::vector<Script> scripts = {
        {"test_flat", {0.5, 0.7, 2.0}},
        {"test_wall", {2.6, 2.75, 3.6}},
        {"test_ladder", {1.8, 2.8}},
        {"test_pole", {3.8}},
        {"test_rope", {2.2}},
        {"test_swing", {2.1, 2.9}},
        {"test_zipline", {3.5}},
        {"test_ramp", {2.5}},
        {"test_trampoline", {2.5, 3.0}},
        {"test_force_area", {2.4, 2.9, 4.0}},
        {"test_brake", {}},
        {"test_teleport", {1.0}},
        {"test_finish", {}},
        {"test_direction_marker", {}},
    };
    return scripts;
}

std::string StatesText(const std::vector<S>& states) {
    std::string out;
    for (S s : states)
        out += std::to_string(int(s)) + " ";
    return out;
}

TEST(ScenarioFrameRateTest, TheSameTapsGiveTheSameRideAtEveryFrameRate) {
    struct Rate {
        double fps;
        std::optional<std::uint64_t> jitter;
    };
    const std::vector<Rate> rates = {{30, {}}, {144, {}}, {60, 7}, {144, 3}, {30, 12}};
    const double seconds = 8.0;
    for (const Script& s : Scripts()) {
        SCOPED_TRACE(s.track);
        const ScenarioRide reference = ScenarioRide::Run(ScenarioRide::Options(s.track, 60, s.taps), seconds);
        ASSERT_TRUE(reference.begun);
        EXPECT_TRUE(reference.faults.empty()) << reference.faults.front();
        for (const Rate& r : rates) {
            SCOPED_TRACE(std::to_string(int(r.fps)) + " fps, jitter " +
                         (r.jitter ? std::to_string(*r.jitter) : std::string("none")));
            const ScenarioRide ride =
                ScenarioRide::Run(ScenarioRide::Options(s.track, r.fps, s.taps, r.jitter), seconds);
            EXPECT_EQ(StatesText(ride.States()), StatesText(reference.States()));
            EXPECT_LT(glm::distance(ride.Last().position, reference.Last().position), 0.5f)
                << ride.Last().position.x << ", " << ride.Last().position.y << " vs "
                << reference.Last().position.x << ", " << reference.Last().position.y;
            EXPECT_EQ(ride.Last().lapCount, reference.Last().lapCount);
            EXPECT_TRUE(ride.faults.empty()) << ride.faults.front();
        }
    }
}

TEST(ScenarioFrameRateTest, TheSameRateAndSeedGiveBitIdenticalRides) {
    struct Case {
        Script script;
        double fps;
        std::optional<std::uint64_t> jitter;
    };
    for (const Case& c :
         {Case{{"test_wall", {2.6, 2.75, 3.6}}, 60, 5}, Case{{"test_swing", {2.1, 2.9}}, 144, {}},
          Case{{"test_trampoline", {2.5}}, 30, 9}, Case{{"test_rope", {2.2}}, 60, {}}}) {
        SCOPED_TRACE(c.script.track);
        const auto options = ScenarioRide::Options(c.script.track, c.fps, c.script.taps, c.jitter);
        const ScenarioRide first = ScenarioRide::Run(options, 6.0);
        const ScenarioRide second = ScenarioRide::Run(options, 6.0);
        ASSERT_FALSE(first.frames.empty());
        EXPECT_TRUE(ScenarioRide::Identical(first, second));
    }
    // The jitter seed is what fixes the frame times: another seed gives other frames.
    const ScenarioRide a = ScenarioRide::Run(ScenarioRide::Options("test_flat", 60, {}, 1), 1.0);
    const ScenarioRide b = ScenarioRide::Run(ScenarioRide::Options("test_flat", 60, {}, 2), 1.0);
    EXPECT_FALSE(ScenarioRide::Identical(a, b));
}

}  // namespace
}  // namespace quorvex::test
