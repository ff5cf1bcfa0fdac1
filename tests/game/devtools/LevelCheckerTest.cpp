// The level checker on small fixture levels: a sound one passes, and each kind of fault it exists
// to catch fails it with a reason (bots stuck at a wall nobody hinted, a teleport to nowhere, a marker that
// does not resolve, a track that drops out of the level, a par too tight, a level longer than
// its backgrounds, a lap layout that makes the live ranks jump, a level where hardness does not
// matter).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "game/app/GameApp.h"
#include "game/devtools/LevelChecker.h"

namespace quorvex::test {
namespace {

namespace fs = std::filesystem;

// A straight lap laid out as the shipped levels are: start at 0, `body` pieces, the finish line on
// the teleport back to -24 at x = 120 (so a lap counts as a racer leaves the end), the live
// ranking on the root, ground from -40 to 140.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos)
        s.replace(at, from.size(), to);
    return s;
}

std::string Lap(const std::string& body, double par) {
    std::ostringstream s;
    s << R"({"name": "fixture", "components": [{"type": "Level", "fields": {"startPostion": "Start", )"
      << R"("finishPostion": "Finish marker", "navMesh": ".", "parTime": )" << par
      << R"(}}, {"type": "NavMeshManager"}], "children": [)"
      << R"({"template": "Prefabs/Pieces/Ground", "name": "Ground", "transform": {"position": [-40, 0, 0], "scale": [180, 1, 1]}},)"
      << R"({"template": "Prefabs/Pieces/Start", "name": "Start", "transform": {"position": [0, 0, 0]}},)"
      << R"({"template": "Prefabs/Pieces/FinishLine", "name": "Finish line", "transform": {"position": [120, 0, 0]}},)"
      << R"({"name": "Lap return", "transform": {"position": [-24, 0, 0]}},)"
      << R"({"name": "Finish marker", "transform": {"position": [120, 0, 0]}},)"
      << R"({"template": "Prefabs/Pieces/TeleportPair", "name": "Lap teleport", "transform": {"position": [120, 0, 0]},)"
      << R"( "overrides": {"Entrance/Teleport": {"teleportPosition": "Lap return"}}},)"
      << R"({"template": "Prefabs/Pieces/Wall", "name": "Back wall", "transform": {"position": [-38, 0, 0], "scale": [2, 30, 1]}},)"
      << R"({"template": "Prefabs/Pieces/Wall", "name": "End wall", "transform": {"position": [130, 0, 0], "scale": [2, 30, 1]}})"
      << body << "]}";
    return s.str();
}

// A jump block at x with the hint a bot needs (or none).
std::string Block(double x, double h, bool hinted) {
    std::ostringstream s;
    s << R"(,{"template": "Prefabs/Pieces/Wall", "name": "Block", "transform": {"position": [)" << x
      << R"(, 0, 0], "scale": [3, )" << h << R"(, 1]}})";
    if (hinted) {
        s << R"(,{"template": "Prefabs/Pieces/OpponentHint", "name": "Hint", "transform": {"position": [)"
          << x - 5.5 << R"(, 0, 0]}, "components": [{"type": "TriggerInfo"}]})";
    }
    return s.str();
}

class LevelCheckerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot = qv::Resources::Root();
        wasQuiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        const fs::path assets = fs::path(QV_TEST_DATA).parent_path().parent_path() / "assets";
        // an asset root of its own: the shipped pieces, racer and tables, and fixture levels
        root = fs::temp_directory_path() /
               ("qv_level_checker_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Prefabs" / "Levels");
        for (const auto& e : fs::directory_iterator(assets))
            if (e.path().filename() != "Prefabs")
                fs::create_directory_symlink(e.path(), root / e.path().filename());
        for (const auto& e : fs::directory_iterator(assets / "Prefabs"))
            if (e.path().filename() != "Levels") {
                if (e.is_directory())
                    fs::create_directory_symlink(e.path(), root / "Prefabs" / e.path().filename());
                else
                    fs::create_symlink(e.path(), root / "Prefabs" / e.path().filename());
            }
        qv::Resources::SetRoot(root);
        qv::Layers::ResetToDefaults();
        GameApp::RegisterComponents();
        qv::TemplateLoader::ClearCache();
    }
    void TearDown() override {
        qv::TemplateLoader::ClearCache();
        qv::Resources::SetRoot(savedRoot);
        qv::Log::SetQuiet(wasQuiet);
        fs::remove_all(root);
    }

    // The fixtures offer no choice, so hardness does not matter on them unless a test asks.
    LevelChecker::LevelResult Check(const std::string& json, double minSpread = -1.0) {
        std::ofstream(root / "Prefabs" / "Levels" / "fixture.json") << json;
        qv::TemplateLoader::ClearCache();
        LevelChecker::Options o;
        o.levels = {"fixture"};
        o.minHardnessSpread = minSpread;
        LevelChecker checker(o);
        return checker.Check("fixture");
    }

    static std::string AllFaults(const LevelChecker::LevelResult& r) {
        std::string out;
        for (const std::string& f : r.faults)
            out += f + "; ";
        for (const auto& ride : r.rides)
            for (const std::string& f : ride.faults)
                out += "h" + std::to_string(ride.hardness) + " " + f + "; ";
        return out;
    }

    fs::path root;
    fs::path savedRoot;
    bool wasQuiet = false;
};

TEST_F(LevelCheckerTest, AHintedLevelPassesAtBothHardnesses) {
    const LevelChecker::LevelResult r = Check(Lap(Block(40, 1.5, true) + Block(80, 1.5, true), 15.0));
    EXPECT_TRUE(r.Ok()) << AllFaults(r);
    ASSERT_EQ(r.rides.size(), 2u);
    for (const auto& ride : r.rides) {
        ASSERT_EQ(ride.finishTimes.size(), 3u);
        for (double t : ride.finishTimes) {
            EXPECT_GT(t, 0.0);
            EXPECT_LE(t, ride.limit);
        }
        EXPECT_GT(ride.rankPasses, 100) << "the live ranking ran all the way";
        EXPECT_EQ(ride.rankJumps, 0);
    }
    EXPECT_GE(r.hardnessSpread, 0.0);
    EXPECT_LT(r.hardnessSpread, 0.05) << "nothing on this lap for hardness to change";
    const std::string line = LevelChecker::ResultJson(r);
    EXPECT_NE(line.find("\"ok\": true"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
}

TEST_F(LevelCheckerTest, EachFaultFailsTheLevelWithItsReason) {
    struct Case {
        const char* what;
        std::string json;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"a block no hint tells the bots to jump", Lap(Block(40, 1.5, true) + Block(80, 1.5, false), 15.0),
         "stalled"},
        {"a teleport without a destination",
         Replace(Lap(Block(40, 1.5, true), 15.0), R"("teleportPosition": "Lap return")",
                 R"("teleportPosition": null)"),
         "teleport without a destination"},
        {"an unresolved marker",
         Replace(Lap(Block(40, 1.5, true), 15.0), R"("finishPostion": "Finish marker")",
                 R"("finishPostion": "No such marker")"),
         "finishPostion does not resolve"},
        {"a par no bot can keep", Lap(Block(40, 1.5, true), 4.0), "did not finish"},
        {"a hole to nowhere",
         Replace(Lap(Block(20, 1.5, true), 15.0), R"("scale": [180, 1, 1])", R"("scale": [90, 1, 1])"),
         "left the level's bounds"},
        {"a piece past the end of the backgrounds", Lap(Block(40, 1.5, true) + Block(650, 1.5, false), 15.0),
         "the backgrounds cover"},
        // the teleport puts racers behind a finish line at the start: the leader is back at the
        // start with its lap not yet counted and ranks last for the second and a half to the line
        {"a lap counted after the teleport back",
         Replace(Lap(Block(40, 1.5, true), 15.0), R"("Finish line", "transform": {"position": [120, 0, 0]})",
                 R"("Finish line", "transform": {"position": [-8, 0, 0]})"),
         "live rank jumped from 1 to 3"},
        {"a level where hardness changes nothing", Lap(Block(40, 1.5, true), 15.0),
         "hardness barely matters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool spread = std::string(c.reason) == "hardness barely matters";
        const LevelChecker::LevelResult r = Check(c.json, spread ? 0.10 : -1.0);
        EXPECT_FALSE(r.Ok());
        EXPECT_NE(AllFaults(r).find(c.reason), std::string::npos) << AllFaults(r);
    }
}

}  // namespace
}  // namespace quorvex::test
