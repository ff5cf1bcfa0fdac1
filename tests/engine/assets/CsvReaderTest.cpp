/*
 * Pins down the CSV dialect of the reader and what it reports about bad input. A table of small
 * inputs is compared cell by cell with the expected rows; the tests after it check warnings,
 * counters, line numbers and a large input. Most tests drain the reader through ReadAll first and
 * look at its counters or the log afterwards, because a quote that never closes is known only at
 * the end of the data.
 */
#include "engine/assets/CsvReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/LogCapture.h"

namespace {
using Rows = std::vector<std::vector<std::string>>;

// Takes the reader from the caller, so its counters can still be queried after the last row.
Rows ReadAll(qv::CsvReader& reader) {
    Rows rows;
    std::vector<std::string> cells;
    while (reader.ReadRow(cells))
        rows.push_back(cells);
    return rows;
}

Rows ReadAll(std::string_view text) {
    qv::CsvReader reader(text, "test.csv");
    return ReadAll(reader);
}

// U+FFFD, the replacement character, in UTF-8.
const std::string kFffd = "\xEF\xBF\xBD";

// One input and the rows it must give. The name becomes part of the test name, so it may hold only
// letters, digits and underscores. The input is a std::string because a plain C string would end
// at its first NUL byte.
struct RowCase {
    const char* name;
    std::string input;
    Rows expected;
};

class CsvRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(CsvRows, SplitsAsTheDialectSays) {
    // Some inputs are malformed on purpose and get logged; only the rows matter here.
    qv::LogCapture quiet;
    EXPECT_EQ(ReadAll(GetParam().input), GetParam().expected);
}

// Inside quotes CR and LF each end a line, so a CRLF there turns into two line feeds, while
// between rows the same pair leaves no extra row. For invalid UTF-8, C0 80 gives two replacements
// because C0 can never start a sequence, E0 80 80 gives three because 80 may not follow E0, and E2
// 82 gives one because it is a valid start cut short. The NUL case passes its length of 13, since
// the text would otherwise stop at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Dialect, CsvRows,
    ::testing::Values(
        RowCase{
            "PlainRowsInOrder",
            "ID,Name\n*,ID,Name\n*,1,abc\n,2,def\n*,3,\"a,b\"\n",
            {{"ID", "Name"}, {"*", "ID", "Name"}, {"*", "1", "abc"}, {"", "2", "def"}, {"*", "3", "a,b"}}},
        RowCase{"BlankLinesAndLeadingControlBytesAreSkipped",
                "\n\r\n\t\t*,1\n\x01\x1f*,2\r\n\r\n",
                {{"*", "1"}, {"*", "2"}}},
        RowCase{"TrailingCommaGivesEmptyLastCell", "*,1,\n", {{"*", "1", ""}}},
        RowCase{"DoubledQuotesInsideQuotes", "*,7,\"say \"\"hi\"\", ok\"\n", {{"*", "7", "say \"hi\", ok"}}},
        RowCase{"BackslashNBecomesLineFeedQuotedOrNot", "*,a\\nb,\"c\\nd\"\n", {{"*", "a\nb", "c\nd"}}},
        RowCase{"QuotedCellOverLfLinesGetsOneLineFeed",
                "*,\"one\ntwo\",x\n*,2\n",
                {{"*", "one\ntwo", "x"}, {"*", "2"}}},
        RowCase{"QuotedCellOverCrLfLinesGetsTwoLineFeeds",
                "*,\"one\r\ntwo\"\r\n*,2\r\n",
                {{"*", "one\n\ntwo"}, {"*", "2"}}},
        RowCase{"ContinuationLinesAreNotSkipped", "*,\"a\n\tb\"\n", {{"*", "a\n\tb"}}},
        RowCase{"DataEndingInsideQuotesLosesTheRow", "*,1\n*,\"open\nstill open\n", {{"*", "1"}}},
        RowCase{"TextBeforeAnOpeningQuoteIsDropped", "*,ab\"cd\",e\n", {{"*", "cd", "e"}}},
        RowCase{"ClosingQuoteThenCommaAtLineEnd", "*,\"a\",\n", {{"*", "a", ""}}},
        RowCase{"ClosingQuoteEndsTheRow", "*,\"a\"", {{"*", "a"}}},
        RowCase{"CellsAreNeverTrimmed", "* , a ,b \n", {{"* ", " a ", "b "}}},
        RowCase{"CarriageReturnAloneEndsALine", "*,1\r*,2\r", {{"*", "1"}, {"*", "2"}}},
        RowCase{"EmptyInputHasNoRows", "", {}}, RowCase{"OnlyControlBytesHaveNoRows", "\r\n\t\n", {}},
        RowCase{"ByteOrderMarkAtStartIsSkipped", "\xEF\xBB\xBF*,ID\n*,1\n", {{"*", "ID"}, {"*", "1"}}},
        RowCase{"ValidUtf8IsKept",
                "*,Zo\xC3\xAB,\xE6\x97\xA5,\xF0\x9F\x9A\xB2\n",
                {{"*", "Zo\xC3\xAB", "\xE6\x97\xA5", "\xF0\x9F\x9A\xB2"}}},
        RowCase{"EachMaximalInvalidSubpartBecomesOneReplacement",
                "*,a\xC0\x80,\xE0\x80\x80,\xED\xA0\x80,\xE2\x82,\xFF\n",
                {{"*", "a" + kFffd + kFffd, kFffd + kFffd + kFffd, kFffd + kFffd + kFffd, kFffd, kFffd}}},
        RowCase{"TruncatedSequenceBeforeAsciiKeepsTheAscii", "*,\xE2\x82x\n", {{"*", kFffd + "x"}}},
        RowCase{
            "NulInsideALineIsDropped", std::string("*,a\0b,c\n\0*,2\n", 13), {{"*", "ab", "c"}, {"*", "2"}}},
        RowCase{"TextAfterAClosingQuoteStaysInTheCell", "*,\"ab\"cd,e\n", {{"*", "abcd", "e"}}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(CsvReader, ReportsEachKindOfBadInputOnceNamingTheSource) {
    qv::LogCapture log;
    // The length of 29 keeps the two NULs and all that follows them. Each of the five lines has
    // one kind of fault, with invalid UTF-8 on the first two.
    const std::string text("*,\xFF\n*,\xFE\n*,a\0\0\n*,\"x\"y\n*,\"open\n", 29);
    qv::CsvReader reader(text, "test.csv");
    // The fifth row is lost to its open quote; the other four survive their faults.
    EXPECT_EQ(ReadAll(reader).size(), 4u);
    EXPECT_EQ(reader.InvalidUtf8Count(), 2);
    EXPECT_EQ(reader.NulByteCount(), 2);
    EXPECT_EQ(reader.StrayQuoteCount(), 1);
    EXPECT_TRUE(reader.LostUnterminatedRow());
    // Two invalid bytes and two NULs are counted singly but warned about once per kind, which
    // makes four warnings with the stray and the open quote. The line named is the first one
    // affected.
    ASSERT_EQ(log.Count(qv::LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "invalid UTF-8 in test.csv line 1"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "NUL bytes in test.csv line 3"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "closing quote in test.csv line 4"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning,
                             "line 5 never closes and runs to the end of the data: 1 row is lost"));
}

// A stray quote early in a file swallows every row after it; the warning must say so, not "a row".
TEST(CsvReader, AnUnterminatedQuoteCountsEveryRowItSwallowed) {
    // With recordsOnly set, the loss is counted in records, meaning rows whose first cell is "*";
    // otherwise every row counts. The warning is a part of the expected log text.
    struct Case {
        const char* name;
        std::string text;
        bool recordsOnly;
        std::size_t kept;
        int lost;
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"StrayQuoteInRowTwo", "*,1,a\n*,2,\"b\n*,3,c\n\n*,4,d\n", false, 1, 3, "line 2 never closes"},
        {"CommentsAreNotRecords", "*,1,a\n*,2,\"b\n# note\n*,3,c\n,x\n*,4,d\n", true, 1, 3,
         ": 3 records are lost"},
        {"QuotedCellsAfterTheStrayOneStillCount", "*,1,a\n*,2,\"b\n*,3,\"x,y\"\n*,4,\"\"\"q\"\"\"\n*,5,e\n",
         true, 1, 4, ": 4 records are lost"},
        {"OnlyTheLastRow", "*,1,a\n*,2,\"b\n", true, 1, 1, ": 1 record is lost"},
        {"CrLfLines", "*,1,a\r\n*,2,\"b\r\n*,3,c\r\n", false, 1, 2, ": 2 rows are lost"},
    };
    for (const Case& c : cases) {
        qv::LogCapture log;
        qv::CsvReader reader(c.text, "test.csv");
        // Must be set before reading, as the loss is counted while the rows are drained.
        if (c.recordsOnly)
            reader.SetRecordTest(
                [](const std::vector<std::string>& row) { return !row.empty() && row[0] == "*"; });
        EXPECT_EQ(ReadAll(reader).size(), c.kept) << c.name;
        EXPECT_EQ(reader.LostRowCount(), c.lost) << c.name;
        EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, c.warning)) << c.name;
    }
}

TEST(CsvReader, CleanInputWritesNoLog) {
    qv::LogCapture log;
    // To the reader the "# comment" line is an ordinary row, and a quoted cell over two lines is
    // fine as long as it closes.
    ReadAll("# comment\n*,ID,Name\n*,1,\"multi\nline\"\n");
    EXPECT_TRUE(log.Entries().empty());
}

TEST(CsvReader, RowLineCountsCrLfAsOneBreak) {
    qv::CsvReader reader(std::string_view("a\r\n\r\nb\n\"c\nd\"\re\n"));
    std::vector<std::string> cells;
    std::vector<int> lines;
    while (reader.ReadRow(cells))
        lines.push_back(reader.RowLine());
    EXPECT_EQ(lines, (std::vector<int>{1, 3, 4, 6}));
}

TEST(CsvReader, ReadsATenMegabyteFile) {
    std::string text = "*,ID,Name,Count\n";
    int n = 0;
    // The row count follows from the size, so the checks below use n instead of a fixed number.
    while (text.size() < 10u * 1024 * 1024) {
        ++n;
        text += "*," + std::to_string(n) + ",\"Rider, number " + std::to_string(n) + "\",42\n";
    }
    qv::CsvReader reader(text);
    std::vector<std::string> cells;
    int rows = 0;
    std::vector<std::string> last;
    while (reader.ReadRow(cells)) {
        ++rows;
        // Keeping just the last row avoids holding the whole table; it still shows that the reader
        // stayed in step to the end, with the comma inside the quotes intact.
        last = cells;
    }
    // The extra row is the header.
    EXPECT_EQ(rows, n + 1);
    EXPECT_EQ(last,
              (std::vector<std::string>{"*", std::to_string(n), "Rider, number " + std::to_string(n), "42"}));
}

}  // namespace
