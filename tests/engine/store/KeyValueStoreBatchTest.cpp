// Batches: several changes that must reach the profile together (a purchase: coins, ownership,
// selection). The process is killed with SIGKILL at every moment a write can be interrupted; the
// profile read afterwards holds either the whole batch or none of it.
#include <gtest/gtest.h>
#include <signal.h>

#include <map>
#include <string>

#include "ChildProcess.h"
#include "StoreTestFolder.h"
#include "engine/core/LogCapture.h"
#include "engine/store/KeyValueStore.h"

namespace qv {
namespace {

using StoreBatchTest = StoreTestFolder;
using Reporter = std::function<void(const std::string&)>;

// Before: 500 coins, bike 4 locked, bike 1 selected. After the purchase: 200 coins, bike 4 owned
// and selected.
void WriteBefore(const std::filesystem::path& file) {
    KeyValueStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("CoinCount", 500);
    store.SetInt("bike_4", 0);
    store.SetString("CurUsedBikeSkin", "1");
    store.Close();
}

void Buy(KeyValueStore& store, bool batched, int killBetweenSets) {
    auto set = [&](int index, auto write) {
        if (index == killBetweenSets)
            raise(SIGKILL);
        write();
    };
    if (batched)
        store.BeginBatch();
    set(0, [&] { store.SetInt("CoinCount", 200); });
    set(1, [&] { store.SetInt("bike_4", 1); });
    set(2, [&] { store.SetString("CurUsedBikeSkin", "4"); });
    if (batched)
        store.EndBatch();
}

// "before", "after", or a description of the torn state.
std::string StateOf(const std::filesystem::path& file) {
    KeyValueStore store;
    if (!store.OpenReadOnly(file))
        return "unreadable";
    const int coins = store.GetInt("CoinCount", -1);
    const int owned = store.GetInt("bike_4", -1);
    const std::string selected = store.GetString("CurUsedBikeSkin", "?");
    if (coins == 500 && owned == 0 && selected == "1")
        return "before";
    if (coins == 200 && owned == 1 && selected == "4")
        return "after";
    return "torn: coins " + std::to_string(coins) + ", owned " + std::to_string(owned) + ", selected " +
           selected;
}

// Runs the purchase in a child that dies at `killBetweenSets` (0..2: before that Set; −1: never) or
// at the `killAtWrite`-th write the store begins (1-based; 0: never). Returns the profile's state.
std::string KilledPurchase(const std::filesystem::path& file, bool batched, int killBetweenSets,
                           int killAtWrite) {
    WriteBefore(file);
    ChildProcess child([&](const Reporter& report) {
        KeyValueStore store;
        if (!store.Open(file)) {
            report("FAIL open");
            return;
        }
        int begun = 0;
        store.SetWriteObserver([&](KeyValueStore::WritePhase phase, const KeyValueStore::Entry&) {
            if (phase == KeyValueStore::WritePhase::Begin && ++begun == killAtWrite)
                raise(SIGKILL);
        });
        Buy(store, batched, killBetweenSets);
        // A finished purchase is on disk without a Save: die without closing.
        raise(SIGKILL);
    });
    EXPECT_TRUE(child.Started());
    for (const std::string& line : child.ReadAll())
        ADD_FAILURE() << line;
    child.Wait();
    return StateOf(file);
}

TEST_F(StoreBatchTest, APurchaseKilledAtAnyMomentIsWholeOrAbsent) {
    for (int between = 0; between <= 2; ++between) {
        SCOPED_TRACE("killed before set " + std::to_string(between));
        EXPECT_EQ(KilledPurchase(ProfileFile(), true, between, 0), "before");
    }
    for (int write = 1; write <= 3; ++write) {
        SCOPED_TRACE("killed as write " + std::to_string(write) + " begins");
        EXPECT_EQ(KilledPurchase(ProfileFile(), true, -1, write), "before");
    }
    EXPECT_EQ(KilledPurchase(ProfileFile(), true, -1, 0), "after");
}

TEST_F(StoreBatchTest, WithoutABatchTheSameKillTearsThePurchase) {
    // The fault the batch is for: each Set commits on its own.
    EXPECT_EQ(KilledPurchase(ProfileFile(), false, 2, 0), "torn: coins 200, owned 1, selected 1");
    EXPECT_EQ(KilledPurchase(ProfileFile(), false, -1, 2), "torn: coins 200, owned 0, selected 1");
}

TEST_F(StoreBatchTest, NestedBatchesAndSavesInsideWaitForTheOutermostEnd) {
    WriteBefore(ProfileFile());
    KeyValueStore store;
    ASSERT_TRUE(store.Open(ProfileFile()));
    store.BeginBatch();
    store.SetInt("CoinCount", 200);
    store.BeginBatch();
    store.SetInt("bike_4", 1);
    EXPECT_TRUE(store.EndBatch());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(StateOf(ProfileFile()), "before") << "neither the inner end nor a save writes a part";
    EXPECT_EQ(store.GetInt("CoinCount", 0), 200) << "reads see the batch at once";
    store.SetString("CurUsedBikeSkin", "4");
    EXPECT_TRUE(store.InBatch());
    EXPECT_TRUE(store.EndBatch());
    EXPECT_FALSE(store.InBatch());
    EXPECT_EQ(StateOf(ProfileFile()), "after");

    LogCapture log;
    EXPECT_TRUE(store.EndBatch()) << "an unmatched end changes nothing";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "EndBatch without a BeginBatch"));
}

}  // namespace
}  // namespace qv
