#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv {

/// Splits the bytes of a CSV text resource into rows of cells, in the one dialect every data table
/// and UI text table of the game is written in:
///   - before each row, every byte below 32 is skipped (blank lines, CR/LF, leading tabs);
///   - a physical line ends at CR or LF (the terminator is consumed) or at the end of the data;
///   - the two characters backslash + 'n' become one line feed, quoted or not;
///   - a comma outside quotes ends a cell; a double quote outside quotes opens a quoted cell and
///     drops whatever the cell held before it; inside quotes "" is one quote and a lone quote
///     closes the cell;
///   - a line that ends inside quotes continues with the next physical line (read without the
///     skipping above), joined by one line feed; CRLF files therefore get two line feeds there;
///   - data that ends inside quotes loses that row, and with it every row after the quote, as the
///     quoted cell swallowed them; the warning says how many rows (or records) that was;
///   - cells are never trimmed.
///
/// Decoding choices (the data is meant to be UTF-8):
///   - a UTF-8 byte-order mark at the very start is skipped, so the header's first cell stays clean;
///   - every ill-formed UTF-8 sequence becomes U+FFFD (one per maximal invalid subpart);
///   - NUL bytes inside a line are dropped (they would cut texts short in anything C-string based);
///   - a closing quote followed by something other than a comma is outside the dialect: the text
///     after it is appended to the same cell.
/// Each of these, and a row lost to an unterminated quote, writes one warning per reader (naming
/// the source and the first line where it happened); the counters below tell how often.
///
/// Cost: one pass over the bytes; ASCII runs are copied without per-byte decoding.
class CsvReader {
  public:
    /// Reads `data`, which must stay alive and unchanged while the reader is used. `sourceName`
    /// only names the data in log lines (e.g. "Data/CharacterData").
    explicit CsvReader(std::span<const std::uint8_t> data, std::string sourceName = {});
    /// Same, over the bytes of a string.
    explicit CsvReader(std::string_view data, std::string sourceName = {});

    /// Reads the next row into `cells` (cleared first). False, with `cells` empty, when there are
    /// no more rows.
    bool ReadRow(std::vector<std::string>& cells);

    /// 1-based number of the physical line on which the row last returned by ReadRow started
    /// (CRLF counts as one line break). 0 before the first row.
    int RowLine() const { return rowLine; }

    /// How many ill-formed UTF-8 sequences were replaced so far.
    int InvalidUtf8Count() const { return invalidUtf8; }
    /// How many NUL bytes inside lines were dropped so far.
    int NulByteCount() const { return nulBytes; }
    /// How many closing quotes were followed by text other than a comma so far.
    int StrayQuoteCount() const { return strayQuotes; }
    /// True when the data ended inside a quoted cell (that last row was dropped).
    bool LostUnterminatedRow() const { return lostRow; }
    /// How many rows an unterminated quote cost: the row it opened in and every row the quoted
    /// cell swallowed up to the end of the data, counted as they would have read without that
    /// quote. Only rows that pass the record test count when one was set. 0 when nothing was lost.
    int LostRowCount() const { return lostRows; }

    /// Which rows are records, for counting what an unterminated quote lost (a table loader counts
    /// its record rows, not its comments). Takes effect for the rows read after the call; without
    /// one every row counts, and the warning says "rows" instead of "records".
    void SetRecordTest(std::function<bool(const std::vector<std::string>&)> isRecord);

    /// The name given at construction.
    const std::string& SourceName() const { return sourceName; }

  private:
    bool ReadLine(std::string& line);
    void ReportLostRows(std::vector<std::string>& cells, int startLine);
    void DecodeInto(const std::uint8_t* begin, const std::uint8_t* end, std::string& out);
    void CountLineBreak(std::size_t at);
    std::string Where(int lineNumber) const;

    std::span<const std::uint8_t> data;
    std::string sourceName;
    std::size_t pos = 0;
    int line = 1;  // physical line of `pos`
    int rowLine = 0;
    int bufferLine = 0;  // physical line held in lineBuffer
    int invalidUtf8 = 0;
    int nulBytes = 0;
    int strayQuotes = 0;
    bool lostRow = false;
    int lostRows = 0;
    bool quiet = false;              // a reader that only counts rows writes no warnings
    std::size_t afterOpenQuote = 0;  // start of the line after the last opening quote
    std::size_t afterRowStart = 0;   // start of the line after the first line of the current row
    std::function<bool(const std::vector<std::string>&)> recordTest;
    std::string lineBuffer;
};

}  // namespace qv
