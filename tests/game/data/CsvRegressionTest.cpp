// Every file under tests/data/csv_regressions is an input that once broke (or nearly broke) the
// row reader or the loader; the fuzz target's crash inputs are kept there too. Each must load
// through every table type without a crash and with the reader's invariants intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/CsvReader.h"
#include "engine/assets/Resources.h"
#include "engine/core/LogCapture.h"
#include "game/data/DataManager.h"

namespace {
using namespace quorvex;

template <class T>
void LoadAs(std::span<const std::uint8_t> bytes, std::size_t rows) {
    auto list = DataReader::ParseImportData<T>(bytes, "Regression");
    EXPECT_LE(list.size(), rows);
    auto table = DataReader::LoadTable<std::string, T>(std::optional(list), "ID");
    ASSERT_TRUE(table.has_value());
    EXPECT_LE(table->size(), list.size());
    const qv::FieldTable& fields = qv::FieldTable::Of<T>();
    for (const auto& r : list) {
        for (const auto& f : fields.Fields()) {
            const qv::FieldValue value = f.get(r.get());
            if (const auto* text = std::get_if<std::string>(&value)) {
                // Texts are always valid UTF-8 without NUL: the JSON dump must accept them strictly.
                EXPECT_NO_THROW((void)nlohmann::json(*text).dump());
                EXPECT_EQ(text->find('\0'), std::string::npos);
            }
        }
    }
}

TEST(CsvRegressions, EveryKeptInputLoadsThroughEveryTableType) {
    const std::filesystem::path dir = std::filesystem::path(QV_TEST_DATA) / "csv_regressions";
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        auto bytes = qv::Resources::ReadFile(entry.path());
        ASSERT_TRUE(bytes.has_value());
        qv::LogCapture quiet;
        qv::CsvReader reader(*bytes, "regression");
        std::vector<std::string> cells;
        std::size_t rows = 0;
        while (reader.ReadRow(cells)) {
            ASSERT_FALSE(cells.empty());
            ++rows;
        }
        EXPECT_TRUE(cells.empty());
        EXPECT_FALSE(reader.ReadRow(cells));  // stays at the end

        LoadAs<CharacterData>(*bytes, rows);
        LoadAs<BikeData>(*bytes, rows);
        LoadAs<BikeRewardData>(*bytes, rows);
        LoadAs<BoxRewardData>(*bytes, rows);
        LoadAs<SkinRewardData>(*bytes, rows);
        LoadAs<AINameData>(*bytes, rows);
        for (const auto& t : DataReader::ParseImportData<TricksData>(*bytes, "Regression")) {
            (void)t->GetXoffset(true), (void)t->GetXoffset(false);
        }
        for (const auto& b : DataReader::ParseImportData<BgData>(*bytes, "Regression"))
            (void)b->GetCamPos();
        for (const auto& l : DataReader::ParseImportData<LevelData>(*bytes, "Regression")) {
            for (int stage = -1; stage < 6; ++stage) {
                (void)l->GetBgID(stage), (void)l->GetRoadColor(stage);
                (void)l->GetBoxRewardFlag(stage), (void)l->GetKeyFlag(stage);
            }
        }
    }
    EXPECT_GT(files, 0);
}

}  // namespace
