/*
 * Checks the JSON lines and exit codes of TableDumper::Run. Run takes a table name, an optional
 * file to read in place of the one under the asset root, and a stream. It writes one object a
 * record and then the messages logged while loading, which Lines parses back for the checks. A
 * missing file still gives exit code 0 with a warning, while an unknown table name gives 2.
 */
#include "game/devtools/TableDumper.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "game/data/TempAssetRoot.h"

namespace {
using quorvex::TableDumper;
using Json = nlohmann::ordered_json;

// Parsing into ordered_json keeps the keys as printed, which the checks on field order rely on. A
// line that is not valid JSON throws and so fails the test.
std::vector<Json> Lines(const std::string& out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(Json::parse(line));
    return lines;
}

TEST(TableDumper, PrintsEveryShippedRecordWithItsDeclaredFields) {
    qv::Resources::SetRoot(QV_ASSET_ROOT);
    std::ostringstream out;
    ASSERT_EQ(TableDumper::Run("TricksData", std::nullopt, out), 0);
    auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 10u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : lines[0].items())
        keys.push_back(key);
    // Declared order, without the parse cache "Xoffset".
    EXPECT_EQ(keys, (std::vector<std::string>{"ID", "Anima_Name", "DanceType", "m_Icon", "m_Icon_lock",
                                              "ShowXoffset", "ShowTime", "random_sort"}));
    EXPECT_EQ(lines[0]["ID"], "1");
    EXPECT_TRUE(lines[0]["DanceType"].is_number_integer());
}

TEST(TableDumper, FileOptionShowsUnsetTextsAsNullFollowedByTheLoadLog) {
    TempAssetRoot root;
    const auto path = root.Dir() / "edited.csv";
    // Two rows share ID 1; the first has an empty name and a text where m_Quality needs a number.
    std::ofstream(path) << "# notes\n*,ID,m_Name,m_Quality\n*,1,,x\n*,1,Dup,2\n";
    std::ostringstream out;
    ASSERT_EQ(TableDumper::Run("BikeData", path, out), 0);
    auto lines = Lines(out.str());
    ASSERT_EQ(lines.size(), 3u);
    // The empty name and the columns absent from the file print as null, and numbers fall back to
    // 0. The bad "x" also gives 0, and only the log line after the records tells of it.
    EXPECT_EQ(lines[0].dump(), R"({"ID":"1","m_Name":null,"m_Model":null,"m_Icon":null,"m_Icon_lock":null,)"
                               R"("random_sort":0,"m_Quality":0})");
    EXPECT_EQ(lines[1]["m_Name"], "Dup");  // the list form keeps duplicate IDs
    EXPECT_EQ(
        lines[2].dump(),
        R"({"log":"plain","text":"error datafile=BikeData fieldinfo=m_Quality fieldinfoValue=x  ID 1"})");
}

TEST(TableDumper, MissingFileIsReportedAndStillSucceeds) {
    // The fresh root has an empty Data folder, so no table is found in it.
    TempAssetRoot root;
    std::ostringstream out;
    EXPECT_EQ(TableDumper::Run("LevelData", std::nullopt, out), 0);
    EXPECT_EQ(Lines(out.str()),
              std::vector<Json>{Json::parse(R"({"log":"warning","text":"not found file :LevelData"})")});

    std::ostringstream out2;
    EXPECT_EQ(TableDumper::Run("LevelData", root.Dir() / "nothing.csv", out2), 0);
    auto lines = Lines(out2.str());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["log"], "warning");
    // With the file option the warning names the given path.
    EXPECT_NE(lines[0]["text"].get<std::string>().find("nothing.csv"), std::string::npos);
}

TEST(TableDumper, UnknownTableIsExitCodeTwo) {
    std::ostringstream out;
    EXPECT_EQ(TableDumper::Run("Characters", std::nullopt, out), 2);
    auto lines = Lines(out.str());
    // The error goes to the same stream as the records would, as its only line.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["log"], "error");
}

}  // namespace
