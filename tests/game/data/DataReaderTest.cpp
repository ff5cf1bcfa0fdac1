/*
 * Checks how DataReader turns comma-separated bytes into typed records and then into lookup
 * tables. Small record types describe their own fields, the reader fills them by header name, and
 * the tests compare the result as text together with the log lines produced on the way. Parsing
 * from memory covers the row format, loading by name covers files below the data folder, and the
 * table tests take a parsed list and index it by one field. The log is part of the contract here:
 * several tests fail on an extra line as well as on a missing one.
 */
#include "game/data/DataReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "TempAssetRoot.h"
#include "engine/core/LogCapture.h"

namespace {

enum class Pace { Slow = 0, Fast = 1 };

// The pointer argument is unnamed and never read; its type alone picks this overload for Pace. The
// info is static because a reference to it is returned.
const qv::EnumInfo& DescribeEnum(Pace*) {
    static const qv::EnumInfo info{"Pace", {{"Slow", 0}, {"Fast", 1}}};
    return info;
}

// The texts are optional so that a cell left empty can be told from one that was filled. The
// initial values of Count and Speed matter too: they are what a missing or unconvertible cell
// leaves behind.
struct Row {
    std::optional<std::string> ID;
    std::optional<std::string> Name;
    int Count = 0;
    Pace Speed = Pace::Slow;
    // These names are matched against the header cells with case: a column headed "id" does not
    // fill ID.
    static void DescribeFields(qv::FieldTableBuilder<Row>& b) {
        b.Name("Row")
            .Field("ID", &Row::ID)
            .Field("Name", &Row::Name)
            .Field("Count", &Row::Count)
            .Field("Speed", &Row::Speed);
    }
};

struct DicRow {
    std::optional<std::string> ID;
    quorvex::TextDictionary Extra;
    static void DescribeFields(qv::FieldTableBuilder<DicRow>& b) {
        b.Name("DicRow").Field("ID", &DicRow::ID);
    }
    // Gives null for every name but "Extra". Row has no such function, which the dictionary test
    // further down relies on.
    static quorvex::TextDictionary* FindDictionary(DicRow& r, std::string_view name) {
        return name == "Extra" ? &r.Extra : nullptr;
    }
};

using quorvex::DataReader;
using quorvex::RecordList;

// Only a view, nothing is copied: the text must outlive the use of the span. The length comes from
// the view, so NUL bytes inside the text are kept.
std::span<const std::uint8_t> Bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A record as text for comparisons: ID|Name|Count|Speed, "-" for an unset text.
std::string Show(const Row& r) {
    return (r.ID ? *r.ID : "-") + "|" + (r.Name ? *r.Name : "-") + "|" + std::to_string(r.Count) + "|" +
           std::to_string(int(r.Speed));
}

std::vector<std::string> ShowAll(const RecordList<Row>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(Show(*r));
    return out;
}

// One input file with what it must yield. An empty `logFragments` is a stronger demand than a
// filled one: it means that nothing at all may be logged.
struct LoadCase {
    const char* name;
    std::string file;
    std::vector<std::string> records;
    std::vector<std::string> logFragments;  // each must appear in some log line
};

class LoadRecords : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadRecords, GivesTheRecordRowsAndTheLogLines) {
    // Must exist before the parse, as it is the parse's own log lines that are checked.
    qv::LogCapture log;
    auto rows = DataReader::ParseImportData<Row>(Bytes(GetParam().file), "Rows");
    EXPECT_EQ(ShowAll(rows), GetParam().records);
    for (const std::string& fragment : GetParam().logFragments) {
        EXPECT_TRUE(log.Contains(fragment)) << fragment;
    }
    // With fragments given, further log lines are tolerated; without them the log has to stay
    // empty.
    if (GetParam().logFragments.empty()) {
        EXPECT_TRUE(log.Entries().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Format, LoadRecords,
    ::testing::Values(
        LoadCase{"OnlyStarredRowsAfterTheHeaderAreRecords",
                 "*,ID,Name\n\n\n\t\t*,1,a\n,2,b\nx,3,c\n\t*,4,d\n*,5,\"e,f\"\n",
                 {"1|a|0|0", "4|d|0|0", "5|e,f|0|0"},
                 {}},
        LoadCase{"RowsBeforeTheHeaderAreIgnored",
                 "ID,Name\nint,string\n#notes,x\n*,ID,Name\n*,9,z\n",
                 {"9|z|0|0"},
                 {}},
        LoadCase{"HeaderMarkerMayHoldMoreThanTheAsterisk", "## fields *,ID,Count\n*x,1,2\n", {"1|-|2|0"}, {}},
        LoadCase{
            "EmptyTextCellStaysUnset", "*,ID,Name,Count\n*,1,,3\n*,2,\"\",4\n", {"1|-|3|0", "2|-|4|0"}, {}},
        LoadCase{
            "TrailingCommaLeavesTheFieldAtItsInitialValue", "*,ID,Name,Count\n*,1,a,\n", {"1|a|0|0"}, {}},
        LoadCase{"QuotedQuotesAndLineFeeds",
                 "*,ID,Name\n*,7,\"say \"\"hi\"\", ok\"\n*,8,a\\nb\n",
                 {"7|say \"hi\", ok|0|0", "8|a\nb|0|0"},
                 {}},
        LoadCase{"IntegersAllowSurroundingSpaceAndSign",
                 "*,ID,Count\n*,1, 12 \n*,2,-4\n*,3,+5\n",
                 {"1|-|12|0", "2|-|-4|0", "3|-|5|0"},
                 {}},
        LoadCase{"UnconvertibleIntegerIsLoggedAndLeftAtZero",
                 "*,ID,Count\n*,3,1.5\n*,4,99999999999\n",
                 {"3|-|0|0", "4|-|0|0"},
                 {"error datafile=Rows fieldinfo=Count fieldinfoValue=1.5  ID 3",
                  "error datafile=Rows fieldinfo=Count fieldinfoValue=99999999999  ID 4"}},
        LoadCase{"EnumTakesNameOrNumber",
                 "*,ID,Speed\n*,1,Fast\n*,2,1\n*,3,Bogus\n",
                 {"1|-|0|1", "2|-|0|1", "3|-|0|0"},
                 {"error datafile=Rows fieldinfo=Speed fieldinfoValue=Bogus:ex:"}},
        LoadCase{"HeaderNamesWithoutFieldAreIgnoredSilently",
                 "*,ID,Colour,Name,id\n*,1,red,n,x\n",
                 {"1|n|0|0"},
                 {}},
        LoadCase{"HeaderOnlyGivesNoRecords", "*,ID,Name\n", {}, {}},
        LoadCase{"EmptyFileIsReportedAsHavingNoHeader", "", {}, {"no header row in Data/Rows"}},
        LoadCase{"FileWithoutHeaderIsReportedAndGivesNoRecords",
                 "ID,Name\n1,a\n",
                 {},
                 {"no header row in Data/Rows"}},
        LoadCase{"ExtraCellsAreReportedAndTheRowKept",
                 "*,ID,Name\n*,1,a,b,c\n*,2,x,,\n",
                 {"1|a|0|0", "2|x|0|0"},
                 {"Data/Rows line 2 (ID 1): 2 cell(s) beyond the 2 columns of the header are ignored"}},
        LoadCase{"ByteOrderMarkDoesNotHideTheFirstColumn", "\xEF\xBB\xBF*,ID,Name\n*,1,a\n", {"1|a|0|0"}, {}},
        LoadCase{"InvalidUtf8IsReplacedAndReportedAndTheRowKept",
                 "*,ID,Name\n*,1,b\xFFq\n",
                 {"1|b\xEF\xBF\xBDq|0|0"},
                 {"invalid UTF-8 in Data/Rows line 2"}},
        LoadCase{"NulBytesAreDroppedAndReportedAndTheRowKept",
                 std::string("*,ID,Name\n*,1,a\0b\n", 18),
                 {"1|ab|0|0"},
                 {"NUL bytes in Data/Rows line 2"}},
        LoadCase{"UnterminatedQuoteLosesOnlyTheLastRow",
                 "*,ID,Name\n*,1,a\n*,2,\"never closed\n",
                 {"1|a|0|0"},
                 {"line 3 never closes and runs to the end of the data: 1 record is lost"}},
        LoadCase{
            "UnterminatedQuoteInRowTwoCountsTheRecordsItSwallowed",
            "# comment\n*,ID,Name\n*,1,a\n*,2,\"stray\n*,3,c\n,not a record\n*,4,d\n",
            {"1|a|0|0"},
            {"Data/Rows: a quoted cell that opens in the row of line 4 never closes and runs to the end of "
             "the data: 3 records are lost"}}),
    [](const auto& p) { return std::string(p.param.name); });

// Warnings are capped so that a bad file cannot flood the log: of the 25 rows the first 10 are
// reported singly and the other 15 in one summary line, which makes 11 warnings.
TEST(DataReader, ManyRowsWithExtraCellsAreReportedWithACount) {
    std::string file = "*,ID\n";
    for (int i = 0; i < 25; ++i)
        file += "*," + std::to_string(i) + ",extra\n";
    qv::LogCapture log;
    auto rows = DataReader::ParseImportData<Row>(Bytes(file), "Rows");
    EXPECT_EQ(rows.size(), 25u);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 11);
    EXPECT_TRUE(log.Contains("Data/Rows: 15 more row(s) with cells beyond the header's columns"));
}

TEST(DataReader, LoadsATenMegabyteFile) {
    std::string file = "*,ID,Name,Count\n";
    int n = 0;
    // Every pass writes one row, so `n` ends as both the number of records and the ID of the last
    // one.
    while (file.size() < 10u * 1024 * 1024) {
        ++n;
        file += "*," + std::to_string(n) + ",Rider " + std::to_string(n) + "," + std::to_string(n % 7) + "\n";
    }
    auto rows = DataReader::ParseImportData<Row>(Bytes(file), "Rows");
    // Stops the test on a wrong count, since `rows.back()` below needs a list that is not empty.
    ASSERT_EQ(rows.size(), std::size_t(n));
    EXPECT_EQ(Show(*rows.back()),
              std::to_string(n) + "|Rider " + std::to_string(n) + "|" + std::to_string(n % 7) + "|0");
}

TEST(DataReader, MissingResourceIsNoneWithTheWarning) {
    TempAssetRoot root;
    qv::LogCapture log;
    // A missing file gives no list at all, which callers can tell from the empty list of a file
    // with only a header.
    EXPECT_FALSE(DataReader::LoadImportData<Row>("Nope").has_value());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, qv::LogLevel::Warning);
    EXPECT_EQ(log.Entries()[0].text, "not found file :Nope");
}

TEST(DataReader, ReadsTheResourceBelowDataFolder) {
    TempAssetRoot root;
    root.WriteTable("Rows", "*,ID,Name\n*,1,a\n");
    auto rows = DataReader::LoadImportData<Row>("Rows");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(ShowAll(*rows), std::vector<std::string>{"1|a|0|0"});
}

// Of the four records, "first" and "x" are kept. "second" repeats key 3 and "nokey" has no key, so
// both are left out and logged.
TEST(DataReader, KeyedTableKeepsTheFirstOfEachKeyAndLogsTheRest) {
    qv::LogCapture log;
    auto rows = DataReader::ParseImportData<Row>(Bytes("*,ID,Name\n*,3,first\n*,4,x\n*,3,second\n*,,nokey\n"),
                                                 "Rows");
    auto table = DataReader::LoadTable<std::string, Row>(std::optional(rows), "ID");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(*DataReader::GetTableRow(table, std::string("3"))->Name, "first");
    // The whole log is compared, levels and order included, so the parse itself must have been
    // silent.
    std::vector<std::pair<qv::LogLevel, std::string>> got;
    for (const auto& e : log.Entries())
        got.emplace_back(e.level, e.text);
    using L = qv::LogLevel;
    // Each rejected record logs four lines: the key field, the record type, the record's position
    // in the list counted from 0, and the key as an error. So the plain "3" is the position of
    // "nokey", while the error "3" is the repeated key.
    EXPECT_EQ(got, (std::vector<std::pair<L, std::string>>{{L::Plain, "ID ID"},
                                                           {L::Plain, "Row"},
                                                           {L::Plain, "2"},
                                                           {L::Error, "3"},
                                                           {L::Plain, "ID ID"},
                                                           {L::Plain, "Row"},
                                                           {L::Plain, "3"},
                                                           {L::Error, "null"}}));
}

TEST(DataReader, KeyedTableEdgeCases) {
    auto rows = std::optional(DataReader::ParseImportData<Row>(Bytes("*,ID,Count\n*,a,5\n*,b,6\n"), "Rows"));
    // No list gives no table, whereas a key field that the record lacks gives a table that is
    // present but empty.
    EXPECT_FALSE(
        (DataReader::LoadTable<std::string, Row>(std::optional<RecordList<Row>>(), "ID")).has_value());
    auto noField = DataReader::LoadTable<std::string, Row>(rows, "Missing");
    ASSERT_TRUE(noField.has_value());
    EXPECT_TRUE(noField->empty());
    // The key type follows the field: an int field can key the table as well as a text.
    auto byCount = DataReader::LoadTable<int, Row>(rows, "Count");
    ASSERT_TRUE(byCount.has_value());
    EXPECT_EQ(*DataReader::GetTableRow(byCount, 6)->ID, "b");

    // Capturing starts only here, so what the unknown key field above may log is not checked. A
    // clean load and failed lookups must log nothing.
    qv::LogCapture log;
    auto table = DataReader::LoadTable<std::string, Row>(rows, "ID");
    EXPECT_EQ(DataReader::GetTableRow(table, std::string("zz")), nullptr);
    EXPECT_EQ(
        DataReader::GetTableRow(std::optional<quorvex::RecordTable<std::string, Row>>(), std::string("a")),
        nullptr);
    EXPECT_TRUE(log.Entries().empty());
}

// Repeated keys are expected in this form: both records with ID 1 form one group, in file order.
// Record 3, counted from 0, has no ID and is dropped with a warning.
TEST(DataReader, GroupedTableKeepsEveryRecordInFileOrder) {
    auto rows = std::optional(
        DataReader::ParseImportData<Row>(Bytes("*,ID,Name\n*,1,a\n*,2,b\n*,1,c\n*,,d\n"), "Rows"));
    qv::LogCapture log;
    auto groups = DataReader::LoadTableList<std::string, Row>(rows, "ID");
    ASSERT_EQ(groups.size(), 2u);
    auto ones = DataReader::GetTableList(groups, std::string("1"));
    ASSERT_TRUE(ones.has_value());
    EXPECT_EQ(ShowAll(*ones), (std::vector<std::string>{"1|a|0|0", "1|c|0|0"}));
    EXPECT_FALSE(DataReader::GetTableList(groups, std::string("7")).has_value());
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "Row record 3 has no ID"));
    // Unlike the keyed table, the result is not optional: no list and an unknown field both give
    // an empty set of groups.
    EXPECT_TRUE(
        (DataReader::LoadTableList<std::string, Row>(std::optional<RecordList<Row>>(), "ID")).empty());
    EXPECT_TRUE((DataReader::LoadTableList<std::string, Row>(rows, "Missing")).empty());
}

TEST(DataReader, UnderscoreColumnsFillTheRecordDictionary) {
    TempAssetRoot root;
    root.WriteTable("Dic", "*,ID,_en,_fr,Other\n*,1,Hello,,x\n*,2,Bye,Salut\n");
    auto rows = DataReader::LoadImportDicData<DicRow>("Dic", "Extra");
    ASSERT_TRUE(rows.has_value());
    ASSERT_EQ(rows->size(), 2u);
    // The empty _fr cell is stored as an empty text, not left out as it would be for an optional
    // field. Other has no leading underscore and no field, so it goes nowhere.
    EXPECT_EQ((*rows)[0]->Extra, (quorvex::TextDictionary{{"_en", "Hello"}, {"_fr", ""}}));
    EXPECT_EQ((*rows)[1]->Extra, (quorvex::TextDictionary{{"_en", "Bye"}, {"_fr", "Salut"}}));
    // Loads and keys the file in one call, with the dictionary filled as above.
    auto table = DataReader::LoadDicTable<std::string, DicRow>("Dic", "ID", "Extra");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(DataReader::GetTableRow(table, std::string("2"))->Extra.at("_fr"), "Salut");
}

TEST(DataReader, DictionaryLoadingQuirks) {
    TempAssetRoot root;
    root.WriteTable("Rows", "*,ID,Speed\n*,1,Bogus\n");
    qv::LogCapture log;
    EXPECT_FALSE(DataReader::LoadImportDicData<DicRow>("Nope", "Extra").has_value());
    EXPECT_TRUE(log.Entries().empty());  // a missing file is silent in this form

    // Row offers no dictionary, which is logged as an error but does not cost the record.
    auto rows = DataReader::LoadImportDicData<Row>("Rows", "Extra");
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 1u);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Error, "Row has no dictionary field named \"Extra\""));
    EXPECT_TRUE(log.Contains("error datafile=Rows fieldinfo=Speed fieldinfoValue=Bogus"));
    // The plain parse ends its message for a bad enum with ":ex:"; the dictionary form does not.
    EXPECT_FALSE(log.Contains(":ex:"));
}

// An absent resource stays absent and does not turn into an empty byte list.
TEST(DataReader, GetBytesGivesTheResourceBytes) {
    std::optional<std::vector<std::uint8_t>> resource = std::vector<std::uint8_t>{'a', 'b'};
    auto bytes = DataReader::GetBytes(resource);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "ab");
    EXPECT_FALSE(DataReader::GetBytes(std::nullopt).has_value());
}

}  // namespace
