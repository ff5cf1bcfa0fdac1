// Feeds arbitrary bytes to the CSV row reader and to the table loader with record types that
// cover text, integer and "#"-list fields, then touches every lazy cache.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/CsvReader.h"
#include "engine/core/Log.h"
#include "game/data/BgData.h"
#include "game/data/CharacterData.h"
#include "game/data/DataReader.h"
#include "game/data/LevelData.h"
#include "game/data/TricksData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    qv::Log::SetQuiet(true);
    std::span<const std::uint8_t> bytes(data, size);

    qv::CsvReader reader(bytes, "fuzz");
    std::vector<std::string> cells;
    std::size_t total = 0;
    while (reader.ReadRow(cells)) {
        if (cells.empty()) __builtin_trap();  // a returned row always has at least one cell
        total += cells.size();
    }
    if (!cells.empty()) __builtin_trap();

    using namespace quorvex;
    auto characters = DataReader::ParseImportData<CharacterData>(bytes, "CharacterData");
    auto table = DataReader::LoadTable<std::string, CharacterData>(std::optional(characters), "ID");
    auto groups = DataReader::LoadTableList<std::string, CharacterData>(std::optional(characters), "ID");
    if (table && table->size() > characters.size()) __builtin_trap();

    for (const auto& t : DataReader::ParseImportData<TricksData>(bytes, "TricksData")) {
        (void)t->GetXoffset(true);
        (void)t->GetXoffset(false);
        (void)t->GetShowTime();
    }
    for (const auto& b : DataReader::ParseImportData<BgData>(bytes, "BgData")) (void)b->GetCamPos();
    for (const auto& l : DataReader::ParseImportData<LevelData>(bytes, "LevelData")) {
        for (int stage = -1; stage < 4; ++stage) {
            (void)l->GetBgID(stage);
            (void)l->GetRoadColor(stage);
            (void)l->GetBoxRewardFlag(stage);
            (void)l->GetKeyFlag(stage);
        }
    }
    return total > 0 ? 0 : 0;
}
