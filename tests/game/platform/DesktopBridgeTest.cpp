/*
 * Checks the desktop bridge behind Platform: how it reads its settings, writes analytics, plays
 * simulated videos and interstitials, holds the loading cover and logs calls that do nothing more
 * here. Tests of settings, analytics and logging use DesktopBridge directly. The timed tests call
 * StartGame, which installs a bridge in Platform and builds a world, and then move time on with
 * Frames. Durations are checked shortly before and shortly after they run out, with 60 frames to
 * the second. Platform keeps static state and callbacks, so the fixture resets them around each
 * test and gives each test its own temporary folder.
 */
#include "game/platform/DesktopBridge.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "game/platform/Platform.h"

namespace quorvex {
namespace {
namespace fs = std::filesystem;

// Owns the temporary folder and, once StartGame has run, the world. Tests that never call
// StartGame have no world, so they must not call Frames.
class DesktopBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qv::Log::SetQuiet(true);
        // mkdtemp overwrites the six X characters in place, so the path has to be a writable
        // string and is read back from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "qv-bridge-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        // Only the path is set. The folder does not exist yet, so the tests also cover a first run
        // in which the bridge has to create it.
        profile = root / "profile";
        Platform::ResetStatics();
    }
    void TearDown() override {
        // The world goes before the statics are reset and the folder is removed, so nothing in it
        // can still run a callback or write a file after that.
        world.reset();
        Platform::ResetStatics();
        // The error_code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ec;
        fs::remove_all(root, ec);
        qv::Log::SetQuiet(false);
    }
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::vector<std::string> Lines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }
    // A running game: a world whose Platform talks to a desktop bridge made with `settings`.
    DesktopBridge& StartGame(const DesktopBridge::Settings& settings) {
        // The local shared_ptr ends with this function. The returned reference is therefore good
        // only as long as Platform holds on to the bridge.
        auto bridge = std::make_shared<DesktopBridge>(profile, settings);
        // The bridge is installed before the world and Platform's instance exist, so the instance
        // finds it from its first frame.
        Platform::SetCurrentBridge(bridge);
        world = std::make_unique<qv::World>();
        Platform::Instance();
        return *bridge;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world->RunFrame(1.0 / 60.0);
    }

    fs::path root, profile;
    std::unique_ptr<qv::World> world;
};

TEST_F(DesktopBridgeTest, AnalyticsAreAppendedAsOneJsonObjectALine) {
    {
        // The inner scope ends the first bridge before the second opens the same file, as two runs
        // of the game would.
        DesktopBridge first(profile, {});
        first.FlurryLogEventMap("Stage", "play_1_10", "1_1");
        // A line is on disk as soon as the call returns, while the bridge still lives.
        EXPECT_EQ(Lines(first.AnalyticsFile()).size(), 1u);
        first.FlurryLogEventMap("VideoAds", "Finish", "quote \" and\nnewline");
    }
    DesktopBridge second(profile, {});  // a later run appends
    // The byte 0xff can never occur in valid UTF-8. It must come out as U+FFFD, whose three bytes
    // are ef bf bd, with the text around it kept.
    second.FlurryLogEventMap("Resource", "Skin", std::string("bad \xff utf-8"));

    std::vector<std::string> lines = Lines(profile / "analytics.jsonl");
    // Three events give three lines although one value contains a line feed, because JSON writes
    // that as an escape inside the string.
    ASSERT_EQ(lines.size(), 3u);
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    const std::vector<std::vector<std::string>> expected = {
        {"Stage", "play_1_10", "1_1"},
        {"VideoAds", "Finish", "quote \" and\nnewline"},
        {"Resource", "Skin", "bad \xef\xbf\xbd utf-8"},  // replaced, not dropped
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        // ordered_json keeps the keys as they stand in the file, while plain json would sort them
        // and hide a changed order. With exceptions turned off, a bad line gives a discarded value
        // instead of a throw.
        nlohmann::ordered_json j = nlohmann::ordered_json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded());
        std::vector<std::string> keys;
        for (const auto& [k, v] : j.items())
            keys.push_back(k);
        EXPECT_EQ(keys, (std::vector<std::string>{"title", "name", "value", "time"}));
        EXPECT_EQ((std::vector<std::string>{j["title"], j["name"], j["value"]}), expected[i]);
        EXPECT_TRUE(std::regex_match(j["time"].get<std::string>(), iso));
    }
}

TEST_F(DesktopBridgeTest, AnUnwritableProfileFolderWarnsOnceAndNeverStopsTheGame) {
    // A plain file where the folder should be: no one, not even root, can create the folder.
    Write(root / "blocker", "x");
    profile = root / "blocker" / "profile";
    qv::LogCapture log;
    DesktopBridge bridge(profile, {});
    for (int i = 0; i < 5; ++i)
        bridge.FlurryLogEventMap("Stage", "play_1_10", std::to_string(i));
    // Five failed writes give one warning, yet the last event, with value 4, still reaches the
    // plain log. A failed write must not silence the later events.
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "analytics.jsonl"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Plain, "analytics: Stage | play_1_10 | 4"));
}

TEST_F(DesktopBridgeTest, SettingsComeFromBridgeJsonThenTheCommandLine) {
    Write(profile / "bridge.json",
          R"({"videoReady":false,"videoResult":"skipped","videoType":"promo","videoSeconds":2.5,
              "adReloadSeconds":0,"interstitialReady":false,"interstitialSeconds":0.25,
              "loadingCoverSeconds":3})");
    // "skipped" in videoResult turns into videoCompletes being false. The fractions 2.5 and 0.25
    // are exact in binary, so plain equality is enough here.
    DesktopBridge::Settings s = DesktopBridge::LoadSettings(profile);
    EXPECT_FALSE(s.videoReady);
    EXPECT_FALSE(s.videoCompletes);
    EXPECT_EQ(s.videoType, "promo");
    EXPECT_EQ(s.videoSeconds, 2.5);
    EXPECT_EQ(s.adReloadSeconds, 0);
    EXPECT_FALSE(s.interstitialReady);
    EXPECT_EQ(s.interstitialSeconds, 0.25);
    EXPECT_EQ(s.loadingCoverSeconds, 3);

    // Only the word after each --bridge is read as a setting, and "--race 3" is passed over
    // without harm. Keys that are not named keep the value from the file, as videoSeconds does
    // with 2.5.
    DesktopBridge::ApplyCommandLine(s, {"--race", "3", "--bridge", "videoReady=true", "--bridge",
                                        "videoResult=completed", "--bridge", "videoType=rewarded"});
    EXPECT_TRUE(s.videoReady);
    EXPECT_TRUE(s.videoCompletes);
    EXPECT_EQ(s.videoType, "rewarded");
    EXPECT_EQ(s.videoSeconds, 2.5);
}

TEST_F(DesktopBridgeTest, BadSettingsAreReportedAndKeepTheirDefaults) {
    const DesktopBridge::Settings defaults;
    struct Case {
        const char* name;
        std::string json;  // empty: no file at all
        std::vector<std::string> args;
        int warnings;
    };
    // Each bad entry costs one warning. "wrong kinds" has four: a string for a bool, a negative
    // duration, an unknown result word and a number for a string. "bad pairs" also has four: no
    // equals sign, an empty key, a duration that is not a number, and a last --bridge with nothing
    // after it.
    const std::vector<Case> cases = {
        {"no file", "", {}, 0},
        {"not JSON", "{videoReady:", {}, 1},
        {"not an object", "[1,2]", {}, 1},
        {"wrong kinds",
         R"({"videoReady":"yes","videoSeconds":-1,"videoResult":"maybe","videoType":3})",
         {},
         4},
        {"unknown key", R"({"vidoeReady":false})", {}, 1},
        {"bad pairs",
         "",
         {"--bridge", "videoReady", "--bridge", "=1", "--bridge", "videoSeconds=abc", "--bridge"},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the bridge.json of the previous case would still be read by a case that has
        // no file.
        fs::remove_all(profile);
        if (!c.json.empty())
            Write(profile / "bridge.json", c.json);
        qv::LogCapture log;
        DesktopBridge::Settings s = DesktopBridge::LoadSettings(profile);
        DesktopBridge::ApplyCommandLine(s, c.args);
        EXPECT_EQ(log.Count(qv::LogLevel::Warning), c.warnings);
        EXPECT_EQ(s.videoReady, defaults.videoReady);
        EXPECT_EQ(s.videoCompletes, defaults.videoCompletes);
        EXPECT_EQ(s.videoType, defaults.videoType);
        EXPECT_EQ(s.videoSeconds, defaults.videoSeconds);
    }
}

TEST_F(DesktopBridgeTest, ASimulatedVideoEndsAfterItsDurationWithTheConfiguredOutcome) {
    struct Case {
        const char* result;
        bool completed;
        const char* eventName;
    };
    const Case cases[] = {{"completed", true, "Finish"}, {"skipped", false, "Skip"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // The finish handler of the previous round refers to vectors local to that round, so the
        // old world and the statics go before any further frame can run. Removing the profile also
        // keeps the analytics file down to this round's single line.
        world.reset();
        Platform::ResetStatics();
        fs::remove_all(profile);
        DesktopBridge::Settings settings;
        settings.videoCompletes = c.completed;
        settings.videoSeconds = 0.5;
        settings.adReloadSeconds = 1.0;
        std::vector<bool> readiness, finished;
        // Subscribed before the game starts, so that the announcement of the first loaded video is
        // not missed.
        auto token = Platform::OnVideoAdsStateChange.Subscribe([&](bool r) { readiness.push_back(r); });
        Platform::OnVideoAdsFinished = [&](bool done) { finished.push_back(done); };
        StartGame(settings);
        Platform* p = Platform::Instance();

        Frames(1);
        EXPECT_EQ(readiness, std::vector<bool>{true});  // a video is loaded from the start
        ASSERT_TRUE(p->IsVideoAdsReady());
        p->ShowVideoAds();
        EXPECT_FALSE(p->IsVideoAdsReady());
        Frames(25);  // 0.42 s into the video
        EXPECT_TRUE(finished.empty());
        // That makes 35 frames, or 0.58 s.
        Frames(10);  // past 0.5 s
        EXPECT_EQ(finished, std::vector<bool>{c.completed});
        EXPECT_FALSE(p->IsVideoAdsReady());  // the next one is still loading
        // After 100 frames 1.67 s have passed. Even if the reload second starts only when the
        // video ends at 0.5 s, it is over by 1.5 s.
        Frames(65);                          // past the reload second
        EXPECT_TRUE(p->IsVideoAdsReady());
        // Two announcements, both true: the event tells of a video becoming ready, and its being
        // used up shows only through IsVideoAdsReady.
        EXPECT_EQ(readiness, (std::vector<bool>{true, true}));

        std::vector<std::string> lines = Lines(profile / "analytics.jsonl");
        ASSERT_EQ(lines.size(), 1u);
        auto j = nlohmann::json::parse(lines[0]);
        EXPECT_EQ(j["title"], "VideoAds");
        EXPECT_EQ(j["name"], c.eventName);
        EXPECT_EQ(j["value"], "rewarded");
    }
}

TEST_F(DesktopBridgeTest, TheVisibleVideoCardCountsDownAndClosingItEarlyIsNotCompleted) {
    DesktopBridge::Settings settings;
    ASSERT_TRUE(DesktopBridge::ApplyAdsMode(settings, "ready"));
    EXPECT_EQ(settings.videoSeconds, 5.0) << "a rewarded video lasts 5 s";
    std::vector<bool> finished;
    Platform::OnVideoAdsFinished = [&](bool done) { finished.push_back(done); };
    StartGame(settings);
    Platform* p = Platform::Instance();
    auto* desktop = dynamic_cast<DesktopBridge*>(p->GetBridge());
    ASSERT_NE(desktop, nullptr);
    Frames(1);
    p->ShowVideoAds();
    EXPECT_EQ(desktop->ShowingAdvert(), DesktopBridge::AdvertKind::Video);
    Frames(60);
    // One of the five seconds has passed. The tolerance of 0.05 s allows for three frames.
    EXPECT_NEAR(desktop->AdvertSecondsLeft(), 4.0, 0.05);
    // The finish callback runs inside this call, as no frame passes before the result is checked.
    desktop->CloseAdvert();
    EXPECT_EQ(desktop->ShowingAdvert(), DesktopBridge::AdvertKind::None);
    EXPECT_EQ(finished, std::vector<bool>{false}) << "closed early: not completed";
    // Five more seconds, well past the moment when the closed video would have ended by itself.
    Frames(300);
    EXPECT_EQ(finished, std::vector<bool>{false}) << "and no late completion follows";

    // Watched to the end: completed after 5 s.
    Frames(200);
    // By now 500 frames, about 8.3 s, have passed since the close, which leaves time for the next
    // video to load.
    ASSERT_TRUE(p->IsVideoAdsReady());
    p->ShowVideoAds();
    // 290 frames are 4.83 s, just short of the end, and 15 more make 5.08 s.
    Frames(290);
    EXPECT_EQ(finished.size(), 1u);
    Frames(15);
    EXPECT_EQ(finished, (std::vector<bool>{false, true}));
    EXPECT_EQ(desktop->ShowingAdvert(), DesktopBridge::AdvertKind::None);
}

TEST_F(DesktopBridgeTest, AdsModesSetWhatTheStandInAnswers) {
    DesktopBridge::Settings none, fail, bad;
    ASSERT_TRUE(DesktopBridge::ApplyAdsMode(none, "none"));
    EXPECT_FALSE(none.videoReady);
    EXPECT_FALSE(none.interstitialReady);
    ASSERT_TRUE(DesktopBridge::ApplyAdsMode(fail, "fail"));
    // "fail" differs from "none": a video is offered and can be started, but it ends at once
    // without being completed.
    EXPECT_TRUE(fail.videoReady);
    EXPECT_FALSE(fail.videoCompletes);
    EXPECT_EQ(fail.videoSeconds, 0.0);
    // An unknown mode is refused through the return value, and videoReady stays true.
    EXPECT_FALSE(DesktopBridge::ApplyAdsMode(bad, "maybe"));
    EXPECT_TRUE(bad.videoReady);
}

TEST_F(DesktopBridgeTest, AnInterstitialAnswersWhenItClosesAndNothingIsShownWhenNoneIsReady) {
    DesktopBridge::Settings settings;
    settings.interstitialSeconds = 0.2;
    DesktopBridge& bridge = StartGame(settings);
    Platform* p = Platform::Instance();
    int closed = 0;
    auto token = Platform::InterstitialFinishedEvent.Subscribe([&] { ++closed; });

    ASSERT_TRUE(p->IsShowInterstitialAdsReady());
    p->ShowAdsInterstitial();
    EXPECT_FALSE(p->IsShowInterstitialAdsReady());
    // The interstitial lasts 12 frames: after 6 it is still open, after 16 it has closed.
    Frames(6);
    EXPECT_EQ(closed, 0);
    Frames(10);
    EXPECT_EQ(closed, 1);

    // GetSettings hands out the live settings, so the change takes hold in the running game.
    bridge.GetSettings().interstitialReady = false;
    qv::LogCapture log;
    EXPECT_FALSE(p->IsShowInterstitialAdsReady());
    p->ShowAdsInterstitial();
    Frames(200);
    // The finished event does not fire when nothing was shown. Code that waits for it has to ask
    // for readiness first, or it waits forever.
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "no interstitial is ready"));
}

TEST_F(DesktopBridgeTest, TheLoadingCoverStaysForItsConfiguredTime) {
    DesktopBridge::Settings settings;
    settings.loadingCoverSeconds = 0.5;
    StartGame(settings);
    // The cover lasts 30 frames. Checking at 29 and 31 keeps rounding in the summed frame times
    // from deciding the result.
    Frames(29);
    EXPECT_FALSE(Platform::IsHaveshowFakeLoadingover);
    EXPECT_GT(Platform::Instance()->GetTimeLeft(), 0);
    Frames(2);
    EXPECT_TRUE(Platform::IsHaveshowFakeLoadingover);
    EXPECT_LE(Platform::Instance()->GetTimeLeft(), 0);
}

TEST_F(DesktopBridgeTest, RemindersRatingAndBannerAreLogLines) {
    // These calls need neither a world nor Platform, so the bridge stands alone.
    DesktopBridge bridge(profile, {});
    qv::LogCapture log;
    bridge.ClearNotification();
    bridge.SetNotificationAlarm(true, 0, 3);
    bridge.InternalRating();
    bridge.InternalShowAdsBanner();
    EXPECT_TRUE(log.Contains(qv::LogLevel::Plain, "pending reminders cleared"));
    EXPECT_TRUE(
        log.Contains(qv::LogLevel::Plain, "reminder scheduled (isNextDay=true, info=0, randomTime=3)"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Plain, "rating page requested"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Plain, "banner shown"));
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace quorvex
