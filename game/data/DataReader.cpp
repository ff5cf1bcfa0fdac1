/*
 * Turns the bytes of a CSV table into records through a field table. ReadRecords looks for the
 * header row, resolves its names to fields once, then asks the caller's factory for a record per
 * marked row and fills it cell by cell. Bad cells and surplus cells are logged and do not end the
 * read.
 */
#include "game/data/DataReader.h"

#include "engine/assets/CsvReader.h"

namespace quorvex {
namespace {
// Beyond this many rows with extra cells a file is plainly broken; one count says the rest.
constexpr int kExtraCellRowsLogged = 10;

// The marker may stand anywhere in the first cell. A true result also guarantees at least one
// cell, which the index arithmetic in ReadRecords relies on.
bool HasMarker(const std::vector<std::string>& cells) {
    return !cells.empty() && cells[0].find('*') != std::string::npos;
}
}  // namespace

std::optional<std::span<const std::uint8_t>> DataReader::GetBytes(
    const std::optional<std::vector<std::uint8_t>>& resource) {
    if (!resource)
        return std::nullopt;
    // A view, not a copy: the resource must outlive it. An empty resource gives an empty span,
    // distinct from the nullopt of a missing one.
    return std::span<const std::uint8_t>(resource->data(), resource->size());
}

void DataReader::LogKeyRejected(const qv::FieldInfo& field, const std::string& keyName,
                                const std::string& typeName, std::size_t index, const std::string& keyText) {
    qv::Log::Plain(field.name + " " + keyName);
    qv::Log::Plain(typeName);
    qv::Log::Plain(std::to_string(index));
    qv::Log::Error(keyText);
}

void DataReader::ReadRecords(std::span<const std::uint8_t> bytes, const std::string& fileName,
                             const std::string& sourceName, const qv::FieldTable& table, Mode mode,
                             const MakeRecord& make, const DictionaryOf& dictionaryOf) {
    qv::CsvReader reader(bytes, sourceName);
    std::vector<std::string> cells;

    // Header: the first row with "*" in its first cell; the marker cell is dropped.
    bool haveHeader = false;
    while (reader.ReadRow(cells)) {
        if (HasMarker(cells)) {
            haveHeader = true;
            break;
        }
    }
    if (!haveHeader) {
        qv::Log::Warning("no header row in " + sourceName +
                         " (no row has \"*\" in its first cell): " + fileName + " has no records");
        return;
    }
    // What an unterminated quote costs is counted in records from here on.
    reader.SetRecordTest(HasMarker);
    std::vector<std::string> names(cells.begin() + 1, cells.end());
    std::vector<const qv::FieldInfo*> columns;
    std::vector<bool> underscore;
    columns.reserve(names.size());
    for (const std::string& name : names) {
        // A name without a field is stored as null rather than skipped, so that columns,
        // underscore and names keep the same index.
        columns.push_back(table.Find(name));
        underscore.push_back(!name.empty() && name[0] == '_');
    }

    int extraCellRows = 0;
    while (reader.ReadRow(cells)) {
        if (!HasMarker(cells))
            continue;  // comments, type rows, rows with an empty first cell
        // The record exists before any cell is read, so a row holding only the marker still yields
        // one, with the values the factory gave it.
        void* record = make();
        TextDictionary* dictionary = dictionaryOf ? dictionaryOf(record) : nullptr;
        const std::size_t values = cells.size() - 1;
        const std::string& rowId = values > 0 ? cells[1] : std::string();

        // Only non-empty surplus cells count. With 3 header names and the cells *, 7, a, b,
        // (empty), x there are 5 values; the two beyond the header contain one text, so extra is
        // 1.
        if (values > names.size()) {
            std::size_t extra = 0;
            for (std::size_t j = names.size(); j < values; ++j)
                if (!cells[j + 1].empty())
                    ++extra;
            if (extra > 0 && ++extraCellRows <= kExtraCellRowsLogged)
                qv::Log::Warning(sourceName + " line " + std::to_string(reader.RowLine()) + " (ID " + rowId +
                                 "): " + std::to_string(extra) + " cell(s) beyond the " +
                                 std::to_string(names.size()) + " columns of the header are ignored");
        }

        // A row shorter than the header leaves its remaining fields untouched.
        const std::size_t known = std::min(values, names.size());
        for (std::size_t j = 0; j < known; ++j) {
            const std::string& cell = cells[j + 1];
            // Comes before the empty-cell check, so the dictionary also receives empty texts. The
            // column may still fill a field of the same name below.
            if (dictionary && underscore[j])
                dictionary->emplace(names[j], cell);
            if (cell.empty())
                continue;
            const qv::FieldInfo* field = columns[j];
            if (!field)
                continue;
            if (field->SetFromText(record, cell))
                continue;
            std::string text =
                "error datafile=" + fileName + " fieldinfo=" + field->name + " fieldinfoValue=" + cell;
            if (field->kind == qv::FieldKind::Enum) {
                if (mode == Mode::Plain)
                    text += ":ex:";
            } else {
                text += "  ID " + rowId;
            }
            qv::Log::Plain(text);
            // A rejected cell puts its field back to the reset value, and the rest of the row is
            // still read.
            field->reset(record);
        }
    }
    // With 13 such rows, ten were logged one by one and this line reports 3 more.
    if (extraCellRows > kExtraCellRowsLogged)
        qv::Log::Warning(sourceName + ": " + std::to_string(extraCellRows - kExtraCellRowsLogged) +
                         " more row(s) with cells beyond the header's columns");
}

}  // namespace quorvex
