/*
 * Checks how a list of command-line words becomes a set of options, by calling the parser directly
 * without starting the game. Accepted lists must give a result whose fields hold the converted
 * values; refused lists must give an empty result and a reason in `err`. The refusals are tables
 * of cases matched on a fragment of the reason, so the rest of the wording may change freely.
 * Besides malformed values they cover flags that are valid only together with another one.
 */
#include <gtest/gtest.h>

#include "game/app/LaunchOptions.h"

using quorvex::LaunchOptions;

TEST(LaunchOptions, ParsesModesAndValues) {
    std::string err;
    auto o = LaunchOptions::Parse(
        {"--headless", "--frames", "120", "--seed", "7", "--profile", "/tmp/p", "--bridge",
         "videoReady=false", "--bridge", "videoResult=skipped", "--quality", "High", "--date", "2020-01-01"},
        err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->quality, quorvex::Quality::High);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->profileDir, "/tmp/p");
    // The date is turned into the count of days since 1 January of year 1, kept as text: 719162
    // days up to 1970-01-01 plus 18262 more up to 2020-01-01 make 737424.
    EXPECT_EQ(o->dayNumber, "737424");
    // A repeated `--bridge` adds to the list instead of replacing the earlier value, and the flag
    // stays in front of each value, in the order given.
    EXPECT_EQ(o->bridgeArgs,
              (std::vector<std::string>{"--bridge", "videoReady=false", "--bridge", "videoResult=skipped"}));
}

TEST(LaunchOptions, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Numbers and dates must be consumed whole, so `12x` and `2021-02-03x` fail. Dates must also
    // exist and have two-digit months and days: 2021 is no leap year, so 29 February is refused.
    // `--file` and `--screenshot` fail for want of the flag named in the reason.
    for (const Case& c :
         {Case{{"--bogus"}, "unknown argument"}, Case{{"--frames"}, "needs a value"},
          Case{{"--frames", "-3"}, "bad value"}, Case{{"--frames", "12x"}, "bad value"},
          Case{{"--bridge", "novalue"}, "bad value"}, Case{{"--file", "x.csv"}, "--dump-table"},
          Case{{"--skill", "101"}, "bad value"}, Case{{"--screenshot", "a.png"}, "--frames"},
          Case{{"--quality", "ultra"}, "bad value"}, Case{{"--date", "2021-02-29"}, "bad value"},
          Case{{"--date", "2021-2-3"}, "bad value"}, Case{{"--date", "2021-02-03x"}, "bad value"}}) {
        std::string err;
        EXPECT_FALSE(LaunchOptions::Parse(c.args, err)) << c.args[0];
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

TEST(LaunchOptions, ParsesTheRideTool) {
    std::string err;
    auto o = LaunchOptions::Parse({"--headless", "--ride", "Prefabs/Tracks/test_wall", "--frames", "300",
                                   "--fps", "144", "--jitter", "9", "--taps", "0.5,1.25,0", "--trace"},
                                  err);
    ASSERT_TRUE(o) << err;
    EXPECT_EQ(o->ride, "Prefabs/Tracks/test_wall");
    EXPECT_EQ(o->frames, 300);
    EXPECT_EQ(o->fps, 144.0);
    EXPECT_EQ(o->jitter, 9u);
    // The times keep the order they were typed in, unsorted, and zero is a valid time. These
    // values are exact in binary, so comparing them with == is sound.
    EXPECT_EQ(o->taps, (std::vector<double>{0.5, 1.25, 0.0}));
    EXPECT_TRUE(o->trace);

    // Without the details the ride takes its defaults (60 frames per second, no jitter, no taps).
    o = LaunchOptions::Parse({"--ride", "test_flat"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_FALSE(o->fps);
    EXPECT_FALSE(o->jitter);
    EXPECT_TRUE(o->taps.empty());
    EXPECT_FALSE(o->trace);
}

TEST(LaunchOptions, RefusesBadRideArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // The first group has `--ride` with a bad value: an empty name, a rate that is not a positive
    // number, a negative seed or time, or an empty item in the tap list. The second has ride
    // details without `--ride`; `--check-levels` does not stand in for it with `--trace` or
    // `--taps`.
    for (const Case& c : {
             Case{{"--ride"}, "needs a value"},
             Case{{"--ride", ""}, "bad value"},
             Case{{"--ride", "t", "--fps", "0"}, "bad value"},
             Case{{"--ride", "t", "--fps", "-60"}, "bad value"},
             Case{{"--ride", "t", "--fps", "nan"}, "bad value"},
             Case{{"--ride", "t", "--jitter", "-1"}, "bad value"},
             Case{{"--ride", "t", "--taps", "1,,2"}, "bad value"},
             Case{{"--ride", "t", "--taps", "1,"}, "bad value"},
             Case{{"--ride", "t", "--taps", "-0.5"}, "bad value"},
             Case{{"--ride", "t", "--taps", "1;2"}, "bad value"},
             Case{{"--fps", "30"}, "go with --ride"},
             Case{{"--trace"}, "go with --ride"},
             Case{{"--headless", "--taps", "1"}, "go with --ride"},
             Case{{"--check-levels", "--trace"}, "go with --ride"},
             Case{{"--check-levels", "--fps", "30", "--taps", "1"}, "go with --ride"},
         }) {
        std::string err;
        // The last word labels the case, since many of the lists begin with the same `--ride`.
        EXPECT_FALSE(LaunchOptions::Parse(c.args, err)) << c.args.back();
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}

// `--fps` is accepted here without `--ride`, although on its own it is refused: the level checker
// takes a frame rate too.
TEST(LaunchOptions, ParsesTheLevelChecker) {
    std::string err;
    auto o =
        LaunchOptions::Parse({"--check-levels", "--race", "level_03", "--fps", "30", "--seed", "4"}, err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->checkLevels);
    EXPECT_EQ(o->race, "level_03");
    EXPECT_EQ(o->fps, 30.0);
    EXPECT_EQ(o->seed, 4u);
}
