#pragma once
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "game/data/DataReader.h"

namespace quorvex {

/// One data table as the game reads it: a keyed form (by "ID") and a list form (file order),
/// loaded separately from the same file, so the same row reached through both is two distinct
/// records with equal contents. A form that is missing or empty is read again on its next getter
/// call (a table without records, or a missing file, is retried — and its warning repeated — each
/// time). Handed-out records and lists are immutable and never changed by a reload. Main thread
/// only.
template <class T>
class DataTable {
  public:
    /// `fileName`: the table's resource name (a string literal: it is kept, not copied).
    explicit DataTable(const char* fileName) : fileName(fileName) {}

    /// Reads the keyed form from the file now, whatever it held.
    void LoadKeyed() { keyed = DataReader::LoadTable<std::string, T>(fileName, "ID"); }

    /// The record with `id` (exact text), or null. (Re)loads the keyed form when missing or empty.
    Record<T> ById(const std::string& id) {
        if (!keyed || keyed->empty())
            LoadKeyed();
        return DataReader::GetTableRow(keyed, id);
    }

    /// All records in file order; null when the file is missing. (Re)loads when missing or empty.
    std::shared_ptr<const RecordList<T>> List() {
        if (!list || list->empty()) {
            auto loaded = DataReader::LoadImportData<T>(fileName);
            list = loaded ? std::make_shared<const RecordList<T>>(std::move(*loaded)) : nullptr;
        }
        return list;
    }

    /// Empties the list form; the next List() reads the file again.
    void ClearList() { list = std::make_shared<const RecordList<T>>(); }

    /// Empties both forms.
    void Reset() {
        ClearList();
        keyed = RecordTable<std::string, T>();
    }

  private:
    const char* fileName;
    std::optional<RecordTable<std::string, T>> keyed = RecordTable<std::string, T>();
    std::shared_ptr<const RecordList<T>> list = std::make_shared<const RecordList<T>>();
};

}  // namespace quorvex
