#include "engine/assets/CsvReader.h"

#include "engine/core/Log.h"

namespace qv {
namespace {
constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Replaces every backslash + 'n' with one line feed, left to right, in place.
void ReplaceEscapedNewlines(std::string& s) {
    std::size_t first = s.find('\\');
    if (first == std::string::npos)
        return;
    std::size_t out = first;
    // The write index never passes the read index, so the string can be rewritten in place. A
    // double backslash is not an escape of its own: backslash, backslash, n keeps the first
    // backslash and turns the other two characters into a line feed.
    for (std::size_t in = first; in < s.size(); ++in) {
        if (s[in] == '\\' && in + 1 < s.size() && s[in + 1] == 'n') {
            s[out++] = '\n';
            ++in;
        } else {
            s[out++] = s[in];
        }
    }
    s.resize(out);
}
}  // namespace

CsvReader::CsvReader(std::span<const std::uint8_t> bytes, std::string name)
    : data(bytes), sourceName(std::move(name)) {
    if (data.size() >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF)
        pos = 3;
}

CsvReader::CsvReader(std::string_view text, std::string name)
    : CsvReader(
          std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
          std::move(name)) {}

std::string CsvReader::Where(int lineNumber) const {
    return (sourceName.empty() ? std::string("CSV data") : sourceName) + " line " +
           std::to_string(lineNumber);
}

// A CR directly before an LF is not counted, because the LF will be when it is reached; a lone CR
// counts. CRLF thus advances the line number once even though its two bytes are consumed
// separately.
void CsvReader::CountLineBreak(std::size_t at) {
    std::uint8_t b = data[at];
    if (b == '\n' || (b == '\r' && (at + 1 >= data.size() || data[at + 1] != '\n')))
        ++line;
}

void CsvReader::DecodeInto(const std::uint8_t* p, const std::uint8_t* end, std::string& out) {
    out.clear();
    out.reserve(std::size_t(end - p));
    while (p < end) {
        const std::uint8_t* q = p;
        while (q < end && *q != 0 && *q < 0x80)
            ++q;
        out.append(reinterpret_cast<const char*>(p), std::size_t(q - p));
        p = q;
        if (p >= end)
            break;
        std::uint8_t b = *p;
        if (b == 0) {
            if (nulBytes++ == 0 && !quiet)
                Log::Warning("NUL bytes in " + Where(line) + " (dropped)");
            ++p;
            continue;
        }
        // Well-formed sequences as the Unicode standard lists them; anything else is replaced by
        // one U+FFFD per maximal invalid subpart, so a broken byte never swallows its neighbours.
        int need = 0;
        std::uint8_t lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            need = 1;
        } else if (b == 0xE0) {
            need = 2;
            lo = 0xA0;
        } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
            need = 2;
        } else if (b == 0xED) {
            need = 2;
            hi = 0x9F;
        } else if (b == 0xF0) {
            need = 3;
            lo = 0x90;
        } else if (b >= 0xF1 && b <= 0xF3) {
            need = 3;
        } else if (b == 0xF4) {
            need = 3;
            hi = 0x8F;
        }
        const std::uint8_t* s = p + 1;
        int got = 0;
        while (got < need && s < end && *s >= lo && *s <= hi) {
            lo = 0x80;
            hi = 0xBF;
            ++s;
            ++got;
        }
        if (need > 0 && got == need) {
            out.append(reinterpret_cast<const char*>(p), std::size_t(s - p));
        } else {
            if (invalidUtf8++ == 0 && !quiet)
                Log::Warning("invalid UTF-8 in " + Where(line) + " (replaced with U+FFFD)");
            out.append(kReplacement);
        }
        p = s;
    }
}

bool CsvReader::ReadLine(std::string& out) {
    // False means no bytes are left; an empty line still returns true with empty text.
    if (pos >= data.size())
        return false;
    const std::uint8_t* begin = data.data() + pos;
    const std::uint8_t* end = data.data() + data.size();
    const std::uint8_t* e = begin;
    while (e < end && *e != '\n' && *e != '\r')
        ++e;
    // Saved before the line break is counted, so that a later stray-quote warning names the line
    // in the buffer rather than the next one.
    bufferLine = line;
    DecodeInto(begin, e, out);
    ReplaceEscapedNewlines(out);
    std::size_t stop = std::size_t(e - data.data());
    if (stop < data.size()) {
        CountLineBreak(stop);
        pos = stop + 1;
    } else {
        pos = stop;
    }
    return true;
}

void CsvReader::SetRecordTest(std::function<bool(const std::vector<std::string>&)> isRecord) {
    recordTest = std::move(isRecord);
}

void CsvReader::ReportLostRows(std::vector<std::string>& cells, int startLine) {
    lostRow = true;
    auto counts = [this](const std::vector<std::string>& row) { return !recordTest || recordTest(row); };
    lostRows = counts(cells) ? 1 : 0;
    // What the file meant to hold after this row: the lines after its first one, read as if the
    // row had ended there (a stray quote is most often alone in its row). Should that read lose a
    // row too, it counts on from its own last opening quote, after which no lone quote can follow
    // (it would have closed the cell): two extra passes at most.
    CsvReader rest(data.subspan(quiet ? afterOpenQuote : afterRowStart), sourceName);
    rest.quiet = true;
    rest.recordTest = recordTest;
    std::vector<std::string> row;
    while (rest.ReadRow(row))
        lostRows += counts(row) ? 1 : 0;
    lostRows += rest.lostRows;
    if (quiet)
        return;
    const char* noun =
        recordTest ? (lostRows == 1 ? " record" : " records") : (lostRows == 1 ? " row" : " rows");
    Log::Warning((sourceName.empty() ? std::string("CSV data") : sourceName) +
                 ": a quoted cell that opens in the row of line " + std::to_string(startLine) +
                 " never closes and runs to the end of the data: " + std::to_string(lostRows) + noun +
                 (lostRows == 1 ? " is" : " are") + " lost");
}

bool CsvReader::ReadRow(std::vector<std::string>& cells) {
    // The cells' strings are reused from row to row: on big files this halves the time.
    std::size_t count = 0;
    auto next = [&cells, &count]() -> std::string& {
        if (count == cells.size())
            cells.emplace_back();
        else
            cells[count].clear();
        return cells[count++];
    };
    while (pos < data.size() && data[pos] < 32) {
        CountLineBreak(pos);
        ++pos;
    }
    if (pos >= data.size()) {
        cells.clear();
        return false;
    }
    rowLine = line;
    const int startLine = line;
    ReadLine(lineBuffer);
    afterRowStart = pos;
    std::string* cell = &next();
    bool quoted = false;
    std::size_t i = 0;
    for (;;) {
        const std::string& s = lineBuffer;
        if (!quoted) {
            for (;;) {
                // A plain loop: find_first_of calls memchr on the two-byte needle per byte.
                std::size_t stop = i;
                while (stop < s.size() && s[stop] != ',' && s[stop] != '"')
                    ++stop;
                if (stop == s.size()) {
                    cell->append(s, i, std::string::npos);
                    cells.resize(count);
                    return true;
                }
                cell->append(s, i, stop - i);
                i = stop + 1;
                if (s[stop] == ',') {
                    cell = &next();
                } else {
                    cell->clear();  // text before an opening quote is dropped
                    quoted = true;
                    afterOpenQuote = pos;
                    break;
                }
            }
        }
        // Inside a quoted cell.
        for (;;) {
            std::size_t q = s.find('"', i);
            if (q == std::string::npos) {
                cell->append(s, i, std::string::npos);
                break;
            }
            cell->append(s, i, q - i);
            if (q + 1 < s.size() && s[q + 1] == '"') {
                cell->push_back('"');
                i = q + 2;
                continue;
            }
            quoted = false;
            i = q + 1;
            if (i >= s.size()) {
                cells.resize(count);
                return true;
            }
            if (s[i] == ',') {
                cell = &next();
                ++i;
            } else if (strayQuotes++ == 0 && !quiet) {
                Log::Warning("text after a closing quote in " + Where(bufferLine) +
                             " (kept in the same cell)");
            }
            break;
        }
        if (quoted) {
            if (!ReadLine(lineBuffer)) {
                cells.resize(count);
                ReportLostRows(cells, startLine);
                cells.clear();
                return false;
            }
            cell->push_back('\n');
            i = 0;
        }
    }
}

}  // namespace qv
