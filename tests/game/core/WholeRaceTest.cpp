#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/core/Random.h"
#include "game/shared/QuitRequest.h"

namespace quorvex::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

/// Whole races through the game scene, played by the autoplay's scripted player on a looping test
/// track: the racers ride, the finish line counts the laps, the finish rules decide, the season
/// moves, the result is answered and the next race starts.
class WholeRaceTest : public FlowFixture {
  protected:
    /// Plays `races` races from a fresh profile with `seed`; returns everything written.
    std::string Play(int races, std::uint64_t seed, const std::string& level = "Prefabs/Tracks/test_loop",
                     bool freshProfile = true, float giveUpSeconds = AutoPlay::MaxRaceSeconds) {
        if (freshProfile) {
            qv::KeyValueStore::Main().Close();
            PlayerPrefsManager::ResetCachesForTests();
        }
        qv::Random::InitState(seed);
        std::ostringstream out;
        AutoPlay::Options options;
        options.autoplay = true;
        options.races = races;
        options.levelPath = level;
        options.out = &out;
        options.giveUpSeconds = giveUpSeconds;
        AutoPlay::Configure(options);
        QuitRequest::Clear();
        track = level;
        physics.reset();
        world.reset();
        LoadGame();
        auto* play = world->Find("Managers/AutoPlay")
                         ? world->Find("Managers/AutoPlay")->GetComponent<AutoPlay>()
                         : nullptr;
        EXPECT_NE(play, nullptr);
        if (!play)
            return {};
        EXPECT_TRUE(RunUntil([&] { return play->Done(); }, (giveUpSeconds + 120.0) * races));
        return out.str();
    }

    /// A fresh profile at season 2, stage 1, whose human rides slower than the opponents (behind at
    /// every lap) while the returned token lives; `videoReady` says whether a retry video is offered.
    qv::EventToken LoseFromSeason2Stage1(bool videoReady) {
        qv::EventToken slow =
            GameManager::GameStartedEvent.Subscribe([this](Level*) { Racer(0).Motion().SetMoveSpeed(8.0f); });
        qv::KeyValueStore::Main().Close();
        PlayerPrefsManager::ResetCachesForTests();
        SeasonManager::SetCurrentSeason(2);
        SeasonManager::SetCurrentStage(1);
        bridge->videoReady = videoReady;
        return slow;
    }
};

TEST_F(WholeRaceTest, RacesOnALoopAdvanceTheProgressAndRepeatForTheSameSeed) {
    // The racers start side by side, so without help every lap would be a dead heat (decided by
    // a draw): the human rides a little faster and is ahead at every lap.
    qv::EventToken fast =
        GameManager::GameStartedEvent.Subscribe([this](Level*) { Racer(0).Motion().SetMoveSpeed(10.5f); });
    const std::string first = Play(3, 11);
    const std::vector<std::string> lines = Lines(first);
    ASSERT_EQ(lines.size(), 4u) << first;
    // Season 1 has one stage, season 2 two: three wins reach season 3.
    EXPECT_NE(lines[0].find("\"season\": 1, \"stage\": 0"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"outcome\": \"SeasonCompleted\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"season\": 2, \"stage\": 0"), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find("\"outcome\": \"LevelCompleted\""), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find("\"season\": 2, \"stage\": 1"), std::string::npos) << lines[2];
    // Everyone has a rank; two are out during the race, at race times.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NE(lines[std::size_t(i)].find("\"rank\": 1"), std::string::npos);
        EXPECT_NE(lines[std::size_t(i)].find("\"rank\": 2, \"outAt\": "), std::string::npos);
        EXPECT_NE(lines[std::size_t(i)].find("\"rank\": 3, \"outAt\": "), std::string::npos);
    }
    EXPECT_EQ(
        lines[3],
        "{\"summary\": true, \"races\": 3, \"wins\": 3, \"losses\": 0, \"unfinished\": 0, \"season\": 3, "
        "\"stage\": 0, \"aiLevel\": 45, \"keys\": 0, \"coins\": 0}");
    EXPECT_EQ(QuitRequest::ExitCode(), 0);
    EXPECT_EQ(SeasonManager::CurrentSeason(), 3);
    EXPECT_EQ(PlayerPrefsManager::GetCurrentAILevel(), 45) << "+5 for every win";
    EXPECT_EQ(PlayerPrefsManager::GetFlurryMaxLevel(), 21) << "the last stage reported as played";

    EXPECT_EQ(Play(3, 11), first) << "the same seed and profile give the same races";
}

TEST_F(WholeRaceTest, ALossOnALaterStageWithoutAVideoLeavesToTheMenuOneStageBack) {
    qv::EventToken slow = LoseFromSeason2Stage1(false);
    const std::vector<std::string> lines = Lines(Play(2, 3, "Prefabs/Tracks/test_loop", false));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("\"season\": 2, \"stage\": 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("{\"name\": \"Player\", \"human\": true, \"rank\": 3, \"outAt\": "),
              std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find("\"outcome\": \"Failed\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"aiLevelBefore\": 30, \"aiLevelAfter\": 25"), std::string::npos) << lines[0];
    // No video to pay the retry: back to the menu, one stage back, and the next race from there.
    EXPECT_NE(lines[1].find("\"season\": 2, \"stage\": 0"), std::string::npos) << lines[1];
    EXPECT_EQ(PlayerPrefsManager::GetCurrentAILevel(), 20);
    EXPECT_FALSE(bridge->CallsTo("internalIsVideoAdsReady").empty()) << "the player looked for the video";
}

TEST_F(WholeRaceTest, ALossOnALaterStageIsRetriedThroughTheRewardedVideo) {
    qv::EventToken slow = LoseFromSeason2Stage1(true);
    std::ostringstream out;
    AutoPlay::Options options;
    options.autoplay = true;
    options.races = 2;
    options.levelPath = "Prefabs/Tracks/test_loop";
    options.out = &out;
    AutoPlay::Configure(options);
    LoadGame();
    AutoPlay* play = world->Find("Managers/AutoPlay")->GetComponent<AutoPlay>();
    // The native part answers each video it was asked for: watched to the end.
    std::size_t answered = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            if (bridge->CallsTo("internalShowVideoAds").size() > answered) {
                ++answered;
                bridge->Fire("VideoAdsClosedCallBack", "rewarded");
            }
            return play->Done();
        },
        400.0));
    const std::vector<std::string> lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(answered, 1u) << "one video, after the loss of race 1";
    EXPECT_NE(lines[0].find("\"season\": 2, \"stage\": 1"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"season\": 2, \"stage\": 1"), std::string::npos)
        << "the same stage again: " << lines[1];
    bool success = false;
    for (const auto& e : bridge->Events())
        success = success || (e.name == "Ads_success" && e.value == "RaceAgain");
    EXPECT_TRUE(success);
}

TEST_F(WholeRaceTest, ARaceNobodyCanFinishIsGivenUpAndTheNextOneRuns) {
    // A 40-high wall that no rider climbs without hint volumes: nobody ever completes a lap.
    qv::LogCapture log;
    const std::vector<std::string> lines = Lines(Play(2, 4, "Prefabs/Tracks/test_wall", true, 30.0f));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("\"unfinished\": 2"), std::string::npos) << lines[2];
    // Both races were ridden to the end of their time, and the run still failed.
    EXPECT_EQ(QuitRequest::ExitCode(), 1);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Error, "2 of 2 races were given up undecided after 30 s"));
    for (int i = 0; i < 2; ++i) {
        EXPECT_NE(lines[std::size_t(i)].find("\"outcome\": \"Unfinished\""), std::string::npos)
            << lines[std::size_t(i)];
        EXPECT_NE(lines[std::size_t(i)].find("\"season\": 1, \"stage\": 0"), std::string::npos);
    }
    // Nothing was stored for the given-up races.
    EXPECT_EQ(SeasonManager::CurrentSeason(), 1);
    EXPECT_EQ(PlayerPrefsManager::GetCurrentAILevel(), 30);
    // The second race was ridden too: its racers stand at the wall, not at the start.
    int atWall = 0;
    for (const qv::LogEntry& e : log.Entries())
        if (e.text.find("race 2 on 'test_wall' undecided") != std::string::npos)
            atWall += e.text.find("Player at (2") != std::string::npos ? 1 : 0;
    EXPECT_EQ(atWall, 1);
}

}  // namespace
}  // namespace quorvex::test
