#include <gtest/gtest.h>

#include "game/core/LaunchOptions.h"

using quorvex::LaunchOptions;

TEST(LaunchOptions, ParsesModesAndValues) {
    std::string err;
    auto o = LaunchOptions::Parse({"--headless", "--frames", "120", "--seed", "7", "--profile", "/tmp/p",
                                   "--bridge", "videoReady=false", "--bridge", "videoResult=skipped"},
                                  err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->profileDir, "/tmp/p");
    EXPECT_EQ(o->bridgeArgs,
              (std::vector<std::string>{"--bridge", "videoReady=false", "--bridge", "videoResult=skipped"}));
}

TEST(LaunchOptions, RefusesBadArguments) {
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    for (const Case& c : {Case{{"--bogus"}, "unknown argument"}, Case{{"--frames"}, "needs a value"},
                          Case{{"--frames", "-3"}, "bad value"}, Case{{"--frames", "12x"}, "bad value"},
                          Case{{"--bridge", "novalue"}, "bad value"},
                          Case{{"--file", "x.csv"}, "--dump-table"}, Case{{"--skill", "101"}, "bad value"}}) {
        std::string err;
        EXPECT_FALSE(LaunchOptions::Parse(c.args, err)) << c.args[0];
        EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    }
}
