/*
 * Prints a game data table as JSON lines by loading it through the game's own reader and walking
 * the field table of its record type. Run finds the table name in kTables, which supplies the Dump
 * instance for that type. Dump writes the records straight to the output while the log is
 * captured, and Run appends the captured log lines afterwards.
 */
#include "game/devtools/TableDumper.h"

#include <nlohmann/json.hpp>

#include "engine/core/LogCapture.h"
#include "game/data/DataManager.h"

namespace quorvex {
namespace {
using Json = nlohmann::ordered_json;

// The branch is chosen at compile time from the field's type. A string also has begin(), so it is
// excluded from the list branch; otherwise it would come out as an array of characters. List items
// recurse through the same function.
template <class V>
Json ToJsonValue(const V& v) {
    if constexpr (std::is_same_v<V, std::monostate>) {
        return nullptr;
    } else if constexpr (std::is_same_v<V, glm::vec3>) {
        return Json::array({v.x, v.y, v.z});
    } else if constexpr (std::is_same_v<V, glm::vec4>) {
        return Json::array({v.x, v.y, v.z, v.w});
    } else if constexpr (requires { v.begin(); } && !std::is_same_v<V, std::string>) {
        Json list = Json::array();
        for (const auto& item : v)
            list.push_back(ToJsonValue(item));
        return list;
    } else {
        return Json(v);
    }
}

Json ToJson(const qv::FieldValue& value) {
    return std::visit([](const auto& v) { return ToJsonValue(v); }, value);
}

void WriteLine(std::ostream& out, const Json& line) {
    // Texts are valid UTF-8 after the row reader, but a line must never throw out of a tool.
    out << line.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

template <class T>
void Dump(const std::string& tableName, const std::optional<std::filesystem::path>& file, std::ostream& out) {
    // Stays empty when the file cannot be read or the loader returns nothing; then no record is
    // written and just the log tells why.
    std::optional<RecordList<T>> list;
    if (file) {
        auto bytes = qv::Resources::ReadFile(*file);
        if (bytes)
            list = DataReader::ParseImportData<T>(*bytes, tableName, file->string());
        else
            qv::Log::Warning("not found file :" + file->string());
    } else {
        list = DataReader::LoadImportData<T>(tableName);
    }
    if (!list)
        return;
    const qv::FieldTable& table = qv::FieldTable::Of<T>();
    for (const Record<T>& record : *list) {
        // Json is the ordered variant, so keys keep the order in which the field table lists them.
        Json line = Json::object();
        for (const qv::FieldInfo& field : table.Fields())
            line[field.name] = ToJson(field.get(record.get()));
        WriteLine(out, line);
    }
}

using DumpFn = void (*)(const std::string&, const std::optional<std::filesystem::path>&, std::ostream&);
// A table can be dumped only if it has an entry here; the unknown-name message lists the names in
// this order.
const std::pair<const char*, DumpFn> kTables[] = {
    {"CharacterData", &Dump<CharacterData>}, {"BikeData", &Dump<BikeData>},
    {"TricksData", &Dump<TricksData>},       {"BgData", &Dump<BgData>},
    {"LevelData", &Dump<LevelData>},         {"BikeRewardData", &Dump<BikeRewardData>},
    {"BoxRewardData", &Dump<BoxRewardData>}, {"SkinRewardData", &Dump<SkinRewardData>},
    {"AINameData", &Dump<AINameData>},
};
}  // namespace

int TableDumper::Run(const std::string& tableName, const std::optional<std::filesystem::path>& file,
                     std::ostream& out) {
    DumpFn dump = nullptr;
    std::string known;
    // The loop runs on after a match because it also builds the list of names for the error
    // message.
    for (const auto& [name, fn] : kTables) {
        if (tableName == name)
            dump = fn;
        known += known.empty() ? "" : ", ";
        known += name;
    }
    if (!dump) {
        WriteLine(out, Json{{"log", qv::Log::LevelName(qv::LogLevel::Error)},
                            {"text", "unknown table \"" + tableName + "\"; the tables are " + known}});
        return 2;
    }
    // The earlier setting is restored after the dump, so a caller that was already quiet stays
    // quiet.
    const bool wasQuiet = qv::Log::IsQuiet();
    qv::Log::SetQuiet(true);
    std::vector<qv::LogEntry> lines;
    {
        // The inner scope ends the capture before the entries are written out, so they are copied
        // to `lines` first.
        qv::LogCapture capture;
        dump(tableName, file, out);
        lines = capture.Entries();
    }
    qv::Log::SetQuiet(wasQuiet);
    for (const qv::LogEntry& entry : lines)
        WriteLine(out, Json{{"log", qv::Log::LevelName(entry.level)}, {"text", entry.text}});
    return 0;
}

}  // namespace quorvex
