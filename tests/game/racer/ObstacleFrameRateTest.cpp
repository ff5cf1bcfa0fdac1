#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "ObstacleTestRig.h"

// The same ride over each obstacle, with the same taps at the same game times, at 30, 60 and 144
// frames per second and with jittered frame times: the racer goes through the same states and ends
// within 0.5 of the same place. Physics is fixed-step; what the obstacles do per frame must not
// make the ride depend on the frame rate beyond that.

namespace quorvex::test {
namespace {

using S = GameDefine::PlayerState;

struct Ride {
    std::vector<S> states;
    glm::vec3 end{0.0f};
};

struct Course {
    const char* name;
    const char* piece;
    glm::vec3 at;
    glm::vec3 racerAt;
    std::vector<double> taps;
    S mustVisit;
    float ledgeTop = 0.0f;  // > 0: the racer starts on a ledge of this height ending at x = 10
};

Ride RideOnce(const Course& c, double fps, std::optional<std::uint64_t> seed) {
    ObstacleRig rig;
    RaceHarness& h = rig.h;
    h.SetFrameRate(fps, seed);
    h.AddFlatGround();
    if (c.ledgeTop > 0.0f)
        h.AddBox("Ledge", {2.5f, c.ledgeTop - 1.0f, 0}, {15, 2, 4});
    qv::GameObject* root = qv::TemplateLoader::Instantiate(h.GetWorld(), c.piece);
    root->GetTransform().SetPosition(c.at);
    rig.Racer(c.racerAt);
    h.StartRace();
    for (double t : c.taps)
        h.TapAt(t);
    h.StepSeconds(7.0);
    return {h.StateSequence(), h.Position()};
}

TEST(ObstacleFrameRateTest, SameRideAtEveryFrameRate) {
    const Course courses[] = {
        {"ladder from a jump", "Prefabs/Pieces/Ladder", {20, 7.5f, 0}, {0, 0, 0}, {2.0}, S::OnLadder},
        {"pole from a ledge", "Prefabs/Pieces/PoleGliding", {12.5f, 0, 0}, {0, 12, 0}, {}, S::OnPole, 12},
        {"pole tapped off", "Prefabs/Pieces/PoleGlidingNew", {12.5f, 0, 0}, {0, 12, 0}, {1.6}, S::OnPole, 12},
        {"rope from a jump, climbed out", "Prefabs/Pieces/Rope", {20, 14, 0}, {0, 0, 0}, {1.85}, S::OnRope},
        {"swing from a jump, tapped off",
         "Prefabs/Pieces/Swing",
         {20, 13, 0},
         {0, 0, 0},
         {1.8, 3.0},
         S::OnSwing},
        {"zipline from a ledge", "Prefabs/Pieces/Zipline", {13, 12, 0}, {0, 14, 0}, {}, S::OnZipline, 14},
    };
    for (const Course& c : courses) {
        SCOPED_TRACE(c.name);
        const Ride base = RideOnce(c, 60, std::nullopt);
        ASSERT_NE(std::find(base.states.begin(), base.states.end(), c.mustVisit), base.states.end())
            << "the ride uses the obstacle";
        struct Rate {
            double fps;
            std::optional<std::uint64_t> seed;
        };
        for (const Rate& rate : {Rate{30, std::nullopt}, Rate{144, std::nullopt}, Rate{60, 7u}}) {
            SCOPED_TRACE(std::to_string(int(rate.fps)) + " fps" + (rate.seed ? ", jittered" : ""));
            const Ride other = RideOnce(c, rate.fps, rate.seed);
            EXPECT_EQ(other.states, base.states);
            EXPECT_LT(glm::length(other.end - base.end), 0.5f)
                << "ends at (" << other.end.x << ", " << other.end.y << ") against (" << base.end.x << ", "
                << base.end.y << ")";
        }
    }
}

}  // namespace
}  // namespace quorvex::test
