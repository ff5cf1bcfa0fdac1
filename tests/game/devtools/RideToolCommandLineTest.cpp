// Drives the real game binary's ride tool once, as level designers and scripts use it, and reads
// its JSON lines back.
#include <gtest/gtest.h>

#include "game/app/GameProcess.h"

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using quorvex::test::JsonLines;
using quorvex::test::RunGame;

TEST(RideToolCommandLine, TracesAWallRideAsJsonLines) {
    // At 30 frames a second for 4 s: a jump at 2.6 s carries the racer into the wall at x = 30.
    const quorvex::test::GameProcessResult r = RunGame(
        "--headless --ride Prefabs/Tracks/test_wall --frames 120 --fps 30 --taps 2.6 --trace --assets " +
        std::string(QV_ASSET_ROOT));
    ASSERT_EQ(r.exitCode, 0);
    const std::vector<nlohmann::json> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 121u);  // one a frame and the final line
    bool climbed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const nlohmann::json& l = lines[i];
        ASSERT_FALSE(l.is_discarded()) << "line " << i;
        const bool last = i + 1 == lines.size();
        EXPECT_EQ(l.value("final", false), last);
        EXPECT_EQ(l["frame"], last ? 120 : int(i) + 1);
        EXPECT_NEAR(l["time"].get<double>(), (last ? 120 : double(i) + 1) / 30.0, 1e-6);
        for (const char* v : {"position", "velocity", "moveDirection"}) {
            ASSERT_TRUE(l[v].is_array() && l[v].size() == 3) << v;
            for (const auto& c : l[v])
                EXPECT_TRUE(c.is_number()) << v;  // a non-finite number would come out as null
        }
        EXPECT_TRUE(l["lapCount"].is_number_integer());
        EXPECT_TRUE(l["anim"]["OnGround"].is_boolean());
        EXPECT_TRUE(l["anim"]["RunType"].is_number_integer());
        EXPECT_FALSE(l["anim"].contains("YVelocity"));  // floats and triggers are not listed
        climbed = climbed || l["state"] == "ClimbingUp" || l["state"] == "ClimbingDown";
        EXPECT_LE(l["position"][0].get<double>(), 30.0 - 1.18 + 0.05);  // against the wall, not through
    }
    EXPECT_EQ(lines[0]["state"], "OnGround");
    EXPECT_TRUE(climbed);

    // Without --trace only the final line; the frame count defaults to 600.
    const quorvex::test::GameProcessResult quiet =
        RunGame("--headless --ride test_flat --assets " + std::string(QV_ASSET_ROOT));
    ASSERT_EQ(quiet.exitCode, 0);
    const std::vector<nlohmann::json> one = JsonLines(quiet.out);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0]["frame"], 600);
    EXPECT_EQ(one[0]["final"], true);
    EXPECT_EQ(one[0]["state"], "OnGround");

    // A track that does not exist: no lines, exit code 1. A bad argument: exit code 2.
    const quorvex::test::GameProcessResult missing =
        RunGame("--headless --ride Prefabs/Tracks/no_such_track");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_EQ(RunGame("--headless --ride test_flat --fps 0").exitCode, 2);
}

}  // namespace
