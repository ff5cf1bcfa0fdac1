#pragma once
#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/FieldTable.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace quorvex {

/// A loaded record. Shared and read-only: it stays valid for as long as someone holds it, and no
/// reload ever changes it (a reload makes new records).
template <class T>
using Record = std::shared_ptr<const T>;
/// A table's list form: records in file order.
template <class T>
using RecordList = std::vector<Record<T>>;
/// A table's keyed form: key to the first record with that key.
template <class K, class T>
using RecordTable = std::unordered_map<K, Record<T>>;
/// A table's grouped form: key to every record with that key, in file order.
template <class K, class T>
using RecordGroups = std::unordered_map<K, RecordList<T>>;
/// The dictionary a record type may offer for the underscore columns of LoadImportDicData.
using TextDictionary = std::map<std::string, std::string, std::less<>>;

/// Turns the CSV data tables into typed records (see CsvReader for the row dialect). The header
/// row is the first row whose first cell holds "*"; its other cells name the columns, matched
/// exactly against the record type's field table (T::DescribeFields). Record rows are the later
/// rows whose first cell holds "*". An empty cell leaves its field at the initial value.
///
/// Nothing here throws or crashes on bad data: problems go to the log and the record is kept with
/// the field at its initial value. Out-of-format inputs are reported, naming the file:
///   - a file without a header row loads as an empty list (one warning);
///   - a record row with more non-empty cells than the header has names keeps its known columns
///     and the extra cells are ignored (one warning per row, the first 10 rows of a file, then a
///     count);
///   - bad bytes (invalid UTF-8, NUL) are handled by CsvReader.
/// Main thread only.
class DataReader {
  public:
    /// The raw bytes of a loaded text resource, or nothing when there is none. The span points
    /// into `resource` and lives as long as it does.
    static std::optional<std::span<const std::uint8_t>> GetBytes(
        const std::optional<std::vector<std::uint8_t>>& resource);

    /// The records of the resource "Data/" + `fileName`, in file order. Nothing, with the warning
    /// "not found file :" + fileName, when the resource does not exist.
    template <class T>
    static std::optional<RecordList<T>> LoadImportData(const std::string& fileName);

    /// The records of `bytes` (a table file's contents) in file order. `fileName` is the table
    /// name used in the conversion log lines; `sourceName` names the data in the other log lines
    /// (default "Data/" + fileName). Tools and tests use it to read a file that is not a resource.
    template <class T>
    static RecordList<T> ParseImportData(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                         const std::string& sourceName = {});

    /// LoadTable(LoadImportData<T>(fileName), keyName).
    template <class K, class T>
    static std::optional<RecordTable<K, T>> LoadTable(const std::string& fileName,
                                                      const std::string& keyName);

    /// The keyed form of `list` by the field named `keyName`: nothing when `list` is nothing, an
    /// empty table when T has no such field. A record whose key is already taken or unset is left
    /// out with four log lines (key field name + " " + keyName; T's type name; the record's
    /// index; as an error, the key or "null"); the first record with a key wins.
    template <class K, class T>
    static std::optional<RecordTable<K, T>> LoadTable(const std::optional<RecordList<T>>& list,
                                                      const std::string& keyName);

    /// LoadTableList(LoadImportData<T>(fileName), keyName).
    template <class K, class T>
    static RecordGroups<K, T> LoadTableList(const std::string& fileName, const std::string& keyName);

    /// Every record of `list` grouped by the field named `keyName`, file order within a key.
    /// Empty when `list` is nothing or empty or T has no such field. Records with an unset key
    /// are left out with a warning.
    template <class K, class T>
    static RecordGroups<K, T> LoadTableList(const std::optional<RecordList<T>>& list,
                                            const std::string& keyName);

    /// Like LoadImportData, but a missing resource gives nothing without a log line, and for every
    /// record row each cell of a column whose header name starts with "_" is added (header name,
    /// cell text — also when empty; the first of two equal names wins) to the record's dictionary
    /// named `DicDataName`. T offers it with
    ///   static TextDictionary* FindDictionary(T& record, std::string_view name);
    /// A T without it, or a name it does not know, logs one error and loads without dictionaries.
    template <class T>
    static std::optional<RecordList<T>> LoadImportDicData(const std::string& fileName,
                                                          const std::string& DicDataName);

    /// LoadTable(LoadImportDicData<T>(fileName, dicName), keyName).
    template <class K, class T>
    static std::optional<RecordTable<K, T>> LoadDicTable(const std::string& fileName,
                                                         const std::string& keyName,
                                                         const std::string& dicName);

    /// The record with `key`; null when `dataDict` is nothing or has no such key.
    template <class K, class T>
    static Record<T> GetTableRow(const std::optional<RecordTable<K, T>>& dataDict, const K& key);

    /// The records with `key`; nothing when absent.
    template <class K, class T>
    static std::optional<RecordList<T>> GetTableList(const RecordGroups<K, T>& dataDict, const K& key);

  private:
    enum class Mode { Plain, Dictionary };
    using MakeRecord = std::function<void*()>;
    using DictionaryOf = std::function<TextDictionary*(void*)>;

    // The non-template body of every load: reads the rows and fills records made by `make`.
    static void ReadRecords(std::span<const std::uint8_t> bytes, const std::string& fileName,
                            const std::string& sourceName, const qv::FieldTable& table, Mode mode,
                            const MakeRecord& make, const DictionaryOf& dictionaryOf);

    template <class T>
    static RecordList<T> Parse(std::span<const std::uint8_t> bytes, const std::string& fileName,
                               const std::string& sourceName, Mode mode, const std::string& dicName);

    template <class K>
    static std::optional<K> KeyOf(const qv::FieldInfo& field, const void* record);
    template <class K>
    static std::string KeyText(const K& key);
    static void LogKeyRejected(const qv::FieldInfo& field, const std::string& keyName,
                               const std::string& typeName, std::size_t index, const std::string& keyText);
};

template <class T>
RecordList<T> DataReader::Parse(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                const std::string& sourceName, Mode mode, const std::string& dicName) {
    RecordList<T> out;
    MakeRecord make = [&out]() -> void* {
        auto record = std::make_shared<T>();
        T* raw = record.get();
        out.push_back(std::move(record));
        return raw;
    };
    DictionaryOf dictionaryOf;
    if (mode == Mode::Dictionary) {
        if constexpr (requires(T & t, std::string_view n) {
                          { T::FindDictionary(t, n) } -> std::convertible_to<TextDictionary*>;
                      }) {
            T probe;
            if (T::FindDictionary(probe, dicName)) {
                dictionaryOf = [dicName](void* r) { return T::FindDictionary(*static_cast<T*>(r), dicName); };
            }
        }
        if (!dictionaryOf)
            qv::Log::Error(qv::FieldTable::Of<T>().TypeName() + " has no dictionary field named \"" +
                           dicName + "\": the underscore columns of " + fileName + " are ignored");
    }
    ReadRecords(bytes, fileName, sourceName.empty() ? "Data/" + fileName : sourceName,
                qv::FieldTable::Of<T>(), mode, make, dictionaryOf);
    return out;
}

template <class T>
RecordList<T> DataReader::ParseImportData(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                          const std::string& sourceName) {
    return Parse<T>(bytes, fileName, sourceName, Mode::Plain, std::string());
}

template <class T>
std::optional<RecordList<T>> DataReader::LoadImportData(const std::string& fileName) {
    auto resource = qv::Resources::LoadText("Data/" + fileName);
    auto bytes = GetBytes(resource);
    if (!bytes) {
        qv::Log::Warning("not found file :" + fileName);
        return std::nullopt;
    }
    return Parse<T>(*bytes, fileName, std::string(), Mode::Plain, std::string());
}

template <class T>
std::optional<RecordList<T>> DataReader::LoadImportDicData(const std::string& fileName,
                                                           const std::string& DicDataName) {
    auto resource = qv::Resources::LoadText("Data/" + fileName);
    auto bytes = GetBytes(resource);
    if (!bytes)
        return std::nullopt;
    return Parse<T>(*bytes, fileName, std::string(), Mode::Dictionary, DicDataName);
}

template <class K>
std::optional<K> DataReader::KeyOf(const qv::FieldInfo& field, const void* record) {
    qv::FieldValue v = field.get(record);
    if constexpr (std::is_same_v<K, std::string>) {
        if (const auto* s = std::get_if<std::string>(&v))
            return *s;
        return std::nullopt;
    } else if constexpr (std::is_integral_v<K>) {
        if (const auto* i = std::get_if<std::int64_t>(&v)) {
            if (std::in_range<K>(*i))
                return static_cast<K>(*i);
        }
        return std::nullopt;
    } else {
        static_assert(sizeof(K) == 0, "table keys are texts or integers");
    }
}

template <class K>
std::string DataReader::KeyText(const K& key) {
    if constexpr (std::is_same_v<K, std::string>)
        return key;
    else
        return std::to_string(key);
}

template <class K, class T>
std::optional<RecordTable<K, T>> DataReader::LoadTable(const std::optional<RecordList<T>>& list,
                                                       const std::string& keyName) {
    if (!list)
        return std::nullopt;
    RecordTable<K, T> table;
    table.reserve(list->size());
    const qv::FieldTable& fields = qv::FieldTable::Of<T>();
    const qv::FieldInfo* keyField = fields.Find(keyName);
    if (!keyField)
        return table;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Record<T>& record = (*list)[i];
        std::optional<K> key = record ? KeyOf<K>(*keyField, record.get()) : std::nullopt;
        if (!key || !table.emplace(*key, record).second)
            LogKeyRejected(*keyField, keyName, fields.TypeName(), i,
                           key ? KeyText(*key) : std::string("null"));
    }
    return table;
}

template <class K, class T>
std::optional<RecordTable<K, T>> DataReader::LoadTable(const std::string& fileName,
                                                       const std::string& keyName) {
    return LoadTable<K, T>(LoadImportData<T>(fileName), keyName);
}

template <class K, class T>
RecordGroups<K, T> DataReader::LoadTableList(const std::optional<RecordList<T>>& list,
                                             const std::string& keyName) {
    RecordGroups<K, T> groups;
    const qv::FieldTable& fields = qv::FieldTable::Of<T>();
    const qv::FieldInfo* keyField = fields.Find(keyName);
    if (!list || !keyField || list->empty())
        return groups;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Record<T>& record = (*list)[i];
        std::optional<K> key = record ? KeyOf<K>(*keyField, record.get()) : std::nullopt;
        if (!key) {
            qv::Log::Warning(fields.TypeName() + " record " + std::to_string(i) + " has no " + keyName +
                             ": left out of the grouped table");
            continue;
        }
        groups[*key].push_back(record);
    }
    return groups;
}

template <class K, class T>
RecordGroups<K, T> DataReader::LoadTableList(const std::string& fileName, const std::string& keyName) {
    return LoadTableList<K, T>(LoadImportData<T>(fileName), keyName);
}

template <class K, class T>
std::optional<RecordTable<K, T>> DataReader::LoadDicTable(const std::string& fileName,
                                                          const std::string& keyName,
                                                          const std::string& dicName) {
    return LoadTable<K, T>(LoadImportDicData<T>(fileName, dicName), keyName);
}

template <class K, class T>
Record<T> DataReader::GetTableRow(const std::optional<RecordTable<K, T>>& dataDict, const K& key) {
    if (!dataDict)
        return nullptr;
    auto it = dataDict->find(key);
    return it == dataDict->end() ? nullptr : it->second;
}

template <class K, class T>
std::optional<RecordList<T>> DataReader::GetTableList(const RecordGroups<K, T>& dataDict, const K& key) {
    auto it = dataDict.find(key);
    if (it == dataDict.end())
        return std::nullopt;
    return it->second;
}

}  // namespace quorvex
