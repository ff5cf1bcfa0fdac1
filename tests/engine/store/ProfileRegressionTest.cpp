// Every file under tests/data/profile_regressions is a profile that once broke the store (the
// profile fuzzer's findings are kept there). Each goes through what the fuzzer does with it: the
// dump tool reads it, the game opens it beside a good copy of an earlier day, changes and saves two
// values, and what it wrote must open again. Kept so far: a cut-off page whose rows read as rowid
// 4e18, which made the salvage look rowids up one by one for ever (the test's timeout catches that),
// rows out of order that pass quick_check but refuse every write as damaged (the changes were
// lost at quit), and two files whose key index still names keys their damaged rows no longer hold
// (quick_check passes them; a written name landed beside the stale entry and read back empty).
#include <gtest/gtest.h>

#include <filesystem>

#include "StoreTestFolder.h"
#include "engine/store/KeyValueStore.h"

namespace qv {
namespace {
namespace fs = std::filesystem;

using ProfileRegressionTest = StoreTestFolder;

TEST_F(ProfileRegressionTest, EveryKeptProfileOpensAndSavesAgain) {
    const fs::path file = ProfileFile();
    {
        KeyValueStore seed;
        ASSERT_TRUE(seed.Open(Folder() / "seed" / "profile.db"));
        seed.SetInt("CoinCount", 120);
        seed.SetString("yourName", "Ann");
        ASSERT_TRUE(seed.Close());
    }
    const std::string goodCopy = ReadFile(Folder() / "seed" / "profile.db");

    int inputs = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(QV_TEST_DATA) / "profile_regressions")) {
        if (!entry.is_regular_file())
            continue;
        ++inputs;
        SCOPED_TRACE(entry.path().filename().string());
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        fs::copy_file(entry.path(), file);
        WriteFile(fs::path(file.string() + ".good-20000101"), goodCopy);

        {
            KeyValueStore reader;  // the dump tool's read, before the game opens it
            if (reader.OpenReadOnly(file))
                for (const auto& e : reader.All())
                    (void)reader.GetInt(e.key, 0), (void)reader.GetString(e.key, "");
        }
        KeyValueStore store;
        store.Open(file);
        store.SetInt("CoinCount", store.GetInt("CoinCount", 0) / 2);
        store.SetString("yourName", "Bo");
        store.Save();
        EXPECT_TRUE(store.Close()) << "what the game wrote reached the file";

        KeyValueStore again;
        ASSERT_TRUE(again.Open(file));
        EXPECT_EQ(again.GetString("yourName", ""), "Bo");
        again.Close();
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace qv
