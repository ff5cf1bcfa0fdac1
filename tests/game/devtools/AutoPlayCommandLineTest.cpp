/*
 * Runs the game binary headless in autoplay and checks the exit code and the JSON lines it prints.
 * Play turns a profile name into a folder under the test's root and starts the game on it;
 * JsonLines then splits the output into one value a line. The profile folder is the only state
 * that passes between runs, so a repeated name goes on from earlier progress while a new name
 * starts afresh. SetUp makes the root and TearDown deletes it with all the profiles in it.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "game/app/GameProcess.h"

namespace quorvex::test {
namespace {
namespace fs = std::filesystem;

/// The game binary in autoplay, as scripts run it: each run on a profile folder of its own.
class AutoPlayCommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "qv-autoplay-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable buffer, and `pattern` holds
        // the real folder name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    GameProcessResult Play(const std::string& args, const std::string& profile) {
        // An existing folder is accepted and kept, which lets a second Play with the same name
        // continue that profile.
        fs::create_directories(root / profile);
        return RunGame("--headless --autoplay " + args + " --profile " + (root / profile).string(),
                       "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    }
    fs::path root;
};

TEST_F(AutoPlayCommandLineTest, RacesTheShippedSeasonLevelsAndRepeatsForTheSameSeedAndProfile) {
    const GameProcessResult first = Play("--races 2 --seed 5", "a");
    ASSERT_EQ(first.exitCode, 0);
    const auto lines = JsonLines(first.out);
    // Two races and the closing summary line.
    ASSERT_EQ(lines.size(), 3u) << first.out;
    for (int i = 0; i < 2; ++i) {
        const auto& race = lines[std::size_t(i)];
        ASSERT_FALSE(race.is_discarded()) << first.out;
        EXPECT_EQ(race["race"], i + 1);
        EXPECT_EQ(race["mode"], "battleRoyale");
        EXPECT_EQ(race["bonus"], false);
        ASSERT_EQ(race["racers"].size(), 3u);
        int ranks = 0, out = 0;
        for (const auto& r : race["racers"]) {
            // Each rank sets its own bit: 1, 2 and 3 give 2 | 4 | 8 = 0b1110. A duplicate leaves a
            // gap, as ranks 1, 1 and 3 give 0b1010.
            ranks |= 1 << int(r["rank"]);
            out += r["outAt"].is_null() ? 0 : 1;
        }
        EXPECT_EQ(ranks, 0b1110) << "ranks 1, 2 and 3 once each: " << race.dump();
        EXPECT_GE(out, 1) << "an elimination race knocks racers out: " << race.dump();
        EXPECT_GT(race["raceTime"].get<double>(), 10.0);
    }
    EXPECT_EQ(lines[0]["level"], "level_01");
    EXPECT_EQ(lines[0]["season"], 1);
    EXPECT_EQ(lines[0]["stage"], 0);
    EXPECT_EQ(lines[2]["summary"], true);
    EXPECT_EQ(lines[2]["races"], 2);

    EXPECT_EQ(Play("--races 2 --seed 5", "b").out, first.out) << "same seed, fresh profile: same races";
    // The second run on profile "a" goes on from where the first left the progress.
    const auto more = JsonLines(Play("--races 1 --seed 5", "a").out);
    // One race and its summary.
    ASSERT_EQ(more.size(), 2u);
    EXPECT_EQ(more[0]["aiLevelBefore"], lines[1]["aiLevelAfter"]);
}

TEST_F(AutoPlayCommandLineTest, PlaysTheRewardScreensByItsVideoPolicyAndMovingCalendar) {
    // First launch: the level reward after each new stage won, never a daily bonus.
    const GameProcessResult first = Play("--races 3 --seed 5 --videos never --date 2026-05-01", "r");
    ASSERT_EQ(first.exitCode, 0);
    int progress = 0;
    for (const auto& line : JsonLines(first.out)) {
        // A line without "rewards" yields an empty array, so it is passed over.
        for (const auto& reward : line.value("rewards", nlohmann::json::array())) {
            EXPECT_NE(reward["screen"], "DailyBonus") << "not in the first launch";
            if (reward["screen"] == "LevelReward") {
                // The bar carries over between rewards: 11 after the first, 22 after the second.
                EXPECT_EQ(reward["progress"], progress + 11) << "the first bar, 11 a race";
                progress = reward["progress"];
            }
        }
    }
    // Without this the loop would also pass if no level reward had been printed at all.
    EXPECT_GT(progress, 0) << first.out;

    // Second launch, a day a race: the bonus is claimed, doubled, at each return to the menu (a
    // loss retried at once does not pass the menu).
    fs::copy(root / "r", root / "r2");
    // Both runs below share these options, and "r2" was copied before the first of them changes
    // "r", so they start from equal profiles.
    const std::string args = "--races 5 --seed 5 --videos always --day-every 1 --date 2026-05-02";
    const GameProcessResult second = Play(args, "r");
    ASSERT_EQ(second.exitCode, 0);
    std::vector<int> bonusCoins;
    for (const auto& line : JsonLines(second.out))
        for (const auto& reward : line.value("rewards", nlohmann::json::array()))
            if (reward["screen"] == "DailyBonus")
                bonusCoins.push_back(reward["coins"]);
    EXPECT_EQ(bonusCoins, (std::vector<int>{100, 300})) << second.out;
    EXPECT_EQ(Play(args, "r2").out, second.out) << "same options and profile: the same session";
}

TEST_F(AutoPlayCommandLineTest, AnUnknownRaceLevelIsABadArgument) {
    const GameProcessResult r = Play("--race no_such_level --races 1", "c");
    EXPECT_EQ(r.exitCode, 2);
    // The level name is refused before any JSON line is printed.
    EXPECT_TRUE(r.out.empty());
}

}  // namespace
}  // namespace quorvex::test
