// The script driver: steps parsed from JSON lines, and whole runs of the game binary driven by a
// script through its real screens (headless).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/app/GameProcess.h"
#include "game/devtools/ScriptDriver.h"

namespace quorvex::test {
namespace {

using Kind = ScriptDriver::Step::Kind;

TEST(ScriptDriver, ParsesEveryStepAndRefusesMalformedLines) {
    std::string error;
    auto steps = ScriptDriver::Parse(
        "{\"tap\":\"UIRoot/UIMenu/StartBtn\"}\n\n{\"tapAt\":[360,640]}\n{\"back\":true}\n{\"jump\":true}\n"
        "{\"waitScreen\":\"ResultUI\",\"timeout\":5}\n{\"wait\":1.5}\n{\"shot\":\"a.png\"}\n{\"autoplay\":"
        "true}\n",
        error);
    ASSERT_TRUE(steps) << error;
    // The blank second line is skipped and does not become a step.
    ASSERT_EQ(steps->size(), 8u);
    EXPECT_EQ((*steps)[0].kind, Kind::Tap);
    EXPECT_EQ((*steps)[0].text, "UIRoot/UIMenu/StartBtn");
    EXPECT_EQ((*steps)[1].point, glm::vec2(360, 640));
    // `seconds` serves two kinds of step: the timeout of a waitScreen and the length of a wait. In
    // the same way `text` holds a widget path for a tap and a file name for a shot.
    EXPECT_EQ((*steps)[4].kind, Kind::WaitScreen);
    EXPECT_EQ((*steps)[4].seconds, 5.0);
    EXPECT_EQ((*steps)[5].seconds, 1.5);
    EXPECT_EQ((*steps)[6].text, "a.png");
    EXPECT_EQ((*steps)[7].kind, Kind::Autoplay);
    // Wrong value types, a non-object, an unknown screen or step, a negative time, a short point
    // and an empty object. A flag step accepts only true, so "autoplay": false is refused as well.
    for (const char* bad :
         {"{\"tap\":3}", "not json", "[1,2]", "{\"waitScreen\":\"Nowhere\"}", "{\"wait\":-1}",
          "{\"tapAt\":[1]}", "{\"fly\":true}", "{}", "{\"autoplay\":false}"}) {
        error.clear();
        EXPECT_FALSE(ScriptDriver::Parse(std::string("{\"back\":true}\n") + bad, error)) << bad;
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
    }
}

class ScriptRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("qv_script_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run of the same test may have left, since the folder name is
        // the same each time.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    GameProcessResult Run(const std::string& script, const std::string& extra = "") {
        // Each call replaces the script, and the stream is closed before the game starts. The
        // profile folder "p" stays, so a second Run within a test continues on the profile of the
        // first.
        std::ofstream(dir / "s.jsonl") << script;
        return RunGame("--headless --seed 3 --profile " + (dir / "p").string() + " --script " +
                           (dir / "s.jsonl").string() + " " + extra,
                       "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    }
    std::filesystem::path dir;
};

TEST_F(ScriptRunTest, TheBackKeyJourneyOnTheMenuPrintsEveryScreenAndStep) {
    GameProcessResult r =
        Run("{\"waitScreen\":\"MainUI\",\"timeout\":10}\n{\"back\":true}\n{\"waitScreen\":\"ExitUI\"}\n"
            "{\"tap\":\"UIRoot/UIExit/Panel/CancelBtn\"}\n{\"waitScreen\":\"MainUI\"}\n",
            "--screen MainUI --dump-ui");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> screens;
    int ok = 0;
    bool startButtonListed = false;
    for (const auto& line : JsonLines(r.out)) {
        if (line.contains("screen"))
            screens.push_back(line["screen"]);
        // Counts only steps reported as done; a step line without "ok" counts as failed.
        if (line.contains("step") && line.value("ok", false))
            ++ok;
        if (line.contains("path") && line["path"] == "UIRoot/UIMenu/StartBtn")
            startButtonListed = line.value("shown", false);
    }
    // MainUI is listed twice because cancelling the exit screen returns to it. Repeats are kept
    // here, so a screen printed twice in a row would fail.
    EXPECT_EQ(screens, (std::vector<std::string>{"LoadingUI", "MainUI", "ExitUI", "MainUI"}));
    // Three waits, the back key and the tap on Cancel.
    EXPECT_EQ(ok, 5);
    EXPECT_TRUE(startButtonListed) << "--dump-ui lists the menu's start button";
}

TEST_F(ScriptRunTest, AStepThatNamesNoWidgetOrAMalformedScriptEndsWithExitOne) {
    GameProcessResult r =
        Run("{\"waitScreen\":\"MainUI\",\"timeout\":10}\n{\"tap\":\"UIRoot/UIMenu/NoSuchBtn\"}\n",
            "--screen MainUI");
    EXPECT_EQ(r.exitCode, 1);
    const auto lines = JsonLines(r.out);
    ASSERT_FALSE(lines.empty());
    // Steps count from 0, so the tap on the second line is step 1, whereas parse errors count
    // lines from 1. The default of -1 cannot pass for a real step.
    EXPECT_EQ(lines.back().value("step", -1), 1);
    EXPECT_NE(lines.back().value("error", std::string()).find("NoSuchBtn"), std::string::npos);
    // Cut-off JSON fails in parsing, yet ends with the same exit code as a step that fails while
    // running.
    EXPECT_EQ(Run("{\"tap\":\n").exitCode, 1);
}

TEST_F(ScriptRunTest, AnAutoplayedRaceGoesFromTheMenuThroughTheSearchToTheResult) {
    GameProcessResult r = Run(
        "{\"waitScreen\":\"MainUI\",\"timeout\":10}\n{\"tap\":\"UIRoot/UIMenu/StartBtn\"}\n"
        "{\"waitScreen\":\"SearchUI\"}\n{\"autoplay\":true}\n{\"waitScreen\":\"ResultUI\",\"timeout\":200}\n",
        "--screen MainUI");
    EXPECT_EQ(r.exitCode, 0) << r.out;
    std::vector<std::string> screens;
    // Consecutive repeats of a screen are folded into one, so only the order of the changes
    // counts.
    for (const auto& line : JsonLines(r.out))
        if (line.contains("screen") && (screens.empty() || screens.back() != line["screen"]))
            screens.push_back(line["screen"]);
    EXPECT_EQ(screens, (std::vector<std::string>{"LoadingUI", "MainUI", "SearchUI", "GameUI", "ResultUI"}));
    // Outside a race there is nothing to drive.
    r = Run("{\"waitScreen\":\"MainUI\",\"timeout\":10}\n{\"autoplay\":true}\n", "--screen MainUI");
    // The script is well formed, but its autoplay step fails because the game is still on the
    // menu.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.out.find("no race started"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace quorvex::test
