/*
 * Plays one scripted ride through RaceHarness and compares the outcomes. RideScript builds a fresh
 * harness on each call, so two rides differ only by frame rate and jitter seed. One test wants the
 * same states and nearly the same end point at other rates; the other wants identical bits when
 * rate and seed repeat.
 */
#include <cstring>
#include <optional>

#include <gtest/gtest.h>

#include "RaceHarness.h"

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

struct Ride {
    std::vector<S> states;
    std::vector<RaceHarness::FrameRecord> trace;
    glm::vec3 end{0.0f};
    std::vector<std::string> errors;
};

// Ground, a wall at x = 30..32, 40 high: ride, jump, jump again in the air, land, run into the
// wall, jump up it, slide, wall-jump away and ride back.
Ride RideScript(double fps, std::optional<std::uint64_t> seed) {
    RaceHarness h;
    // Must come before StartRace, which already runs one frame at this rate. Jitter defaults to
    // 0.5, so a seeded 30 fps frame lasts between 16.7 and 50 ms.
    h.SetFrameRate(fps, seed);
    h.AddFlatGround();
    h.AddWall(30.0f, 32.0f, 0.0f, 40.0f);
    h.PlaceRacer({0, 0, 0});
    h.StartRace();
    // Taps falling in one frame merge into a single press; the closest pair here is 0.25 s apart,
    // well over the longest frame of 50 ms.
    for (double t : {0.8, 1.05, 3.6, 4.3})
        h.TapAt(t);
    h.StepUntil([&] { return h.RaceTime() >= 7.0; }, 8.0);
    Ride ride;
    ride.states = h.StateSequence();
    ride.trace = h.Trace();
    ride.end = h.Position();
    for (const auto& e : h.log.Entries())
        if (e.level == qv::LogLevel::Error)
            ride.errors.push_back(e.text);
    return ride;
}

TEST(RacerDeterminismTest, TheSameTapsGiveTheSameRideAtEveryFrameRate) {
    const Ride reference = RideScript(60.0, std::nullopt);
    // The script really does what it says.
    const std::vector<S> expected = {S::OnGround,     S::OnAir, S::OnGround, S::ClimbingUp,
                                     S::ClimbingDown, S::OnAir, S::OnGround};
    // The second tap jumps while already OnAir, so it adds no entry.
    ASSERT_EQ(reference.states, expected);
    EXPECT_LT(reference.end.x, 20.0f);
    EXPECT_TRUE(reference.errors.empty());

    struct Case {
        const char* name;
        double fps;
        std::optional<std::uint64_t> seed;
    };
    const Case cases[] = {
        {"30 fps", 30.0, std::nullopt}, {"144 fps", 144.0, std::nullopt},   {"60 fps jittered", 60.0, 7},
        {"30 fps jittered", 30.0, 99},  {"144 fps jittered", 144.0, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ride ride = RideScript(c.fps, c.seed);
        EXPECT_EQ(ride.states, reference.states);
        // A ride stops on the first frame at or past 7 s, so ends may differ by part of a frame:
        // 50 ms at speed 9.5 is 0.475.
        EXPECT_LT(glm::length(ride.end - reference.end), 0.5f)
            << "end (" << ride.end.x << ", " << ride.end.y << ") vs (" << reference.end.x << ", "
            << reference.end.y << ")";
        EXPECT_TRUE(ride.errors.empty());
    }
}

TEST(RacerDeterminismTest, TheSameRateAndSeedGiveABitIdenticalRide) {
    for (std::optional<std::uint64_t> seed :
         {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{42}}) {
        const Ride a = RideScript(60.0, seed);
        const Ride b = RideScript(60.0, seed);
        ASSERT_EQ(a.trace.size(), b.trace.size());
        for (std::size_t i = 0; i < a.trace.size(); ++i) {
            const auto& x = a.trace[i];
            const auto& y = b.trace[i];
            ASSERT_EQ(x.state, y.state) << "frame " << x.frame;
            // Compares bits, so even 0.0 against -0.0 fails.
            ASSERT_EQ(std::memcmp(&x.position, &y.position, sizeof x.position), 0) << "frame " << x.frame;
            ASSERT_EQ(std::memcmp(&x.velocity, &y.velocity, sizeof x.velocity), 0) << "frame " << x.frame;
        }
    }
}

}  // namespace
}  // namespace quorvex::test
