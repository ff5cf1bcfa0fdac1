// Every file under tests/data/profile_regressions is a profile that once broke the store (the
// profile fuzzer's findings are kept there). Each is opened as the game opens its profile, beside a
// good copy of an earlier day, and must give a store that saves and opens clean again. One of them
// made the salvage look up rowids up to 4e18 one by one: its open never ended (the test's timeout
// is what catches that).
#include <gtest/gtest.h>

#include <filesystem>

#include "StoreTestFolder.h"
#include "engine/core/LogCapture.h"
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

        LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.Open(file)) << "a damaged profile is set aside and a fresh one written";
        EXPECT_GE(log.Count(LogLevel::Warning), 1) << "what happened to the file is said";
        store.SetString("yourName", "Bo");
        EXPECT_TRUE(store.Close());

        KeyValueStore again;
        ASSERT_TRUE(again.Open(file));
        EXPECT_EQ(again.GetString("yourName", ""), "Bo");
        again.Close();
    }
    EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace qv
