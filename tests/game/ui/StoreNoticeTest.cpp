// The notice that tells the player their progress is not saved, through the real screens: a
// second copy of the game on one profile, and a disk that refuses the saves and then takes them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "ScreenFixture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UIEventSystem.h"
#include "engine/ui/UIRect.h"
#include "game/ui/UIStoreNotice.h"

namespace quorvex::test {
namespace {
namespace fs = std::filesystem;

// Every file write that would grow a file fails, as on a full disk (even for root), until this
// goes out of scope.
class FullDisk {
  public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit full{0, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }

  private:
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

class StoreNoticeTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        std::string pattern = (fs::temp_directory_path() / "qv-notice-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path Profile() const { return qv::KeyValueStore::ProfileFileIn(folder); }

    /// The notice's text as the screen dump lists it, when it is drawn.
    std::optional<std::string> Shown() {
        for (const qv::UIDump::Entry& e : qv::UIDump::List(*world))
            if (e.path == "UIRoot/StoreNotice/Strip/Text" && e.shown)
                return e.text;
        return std::nullopt;
    }

    fs::path folder;
};

TEST_F(StoreNoticeTest, ASecondCopyOfTheGameShowsThatProgressIsNotSavedWithoutBlockingPlay) {
    qv::KeyValueStore first;  // the copy that was started first, holding the profile
    ASSERT_TRUE(first.Open(Profile()));
    first.SetInt("CoinCount", 40);
    ASSERT_FALSE(qv::KeyValueStore::Main().Open(Profile()));
    ASSERT_FALSE(qv::KeyValueStore::Main().HeldBy().empty());

    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    Frames(2);
    EXPECT_EQ(Shown(), "Progress is not saved\nanother copy of the game is using this profile");
    // It never takes a press: whatever lies below it gets it (or the race, as a jump).
    auto* strip = world->Find("UIRoot/StoreNotice/Strip");
    ASSERT_NE(strip, nullptr);
    const qv::UIBounds r = strip->GetComponent<qv::UIRect>()->Bounds();
    const qv::UIRect* hit = qv::UIEventSystem::HitTest(*world, {r.x + r.width / 2, r.y + r.height / 2}).rect;
    EXPECT_TRUE(hit == nullptr || (&hit->GetGameObject() != strip && hit->GetGameObject().Parent() != strip));

    // A toast: gone after its time, and not brought back over the race.
    Seconds(UIStoreNotice::ShowSeconds + 0.5);
    EXPECT_EQ(Shown(), std::nullopt);
    StartRaceFromMenu();
    Seconds(0.5);
    EXPECT_EQ(Shown(), std::nullopt);
    EXPECT_EQ(first.GetInt("CoinCount", 0), 40) << "the first copy's progress is untouched";
}

TEST_F(StoreNoticeTest, RefusedSavesAreCountedOnScreenAndTheCatchUpIsShown) {
    ASSERT_TRUE(qv::KeyValueStore::Main().Open(Profile()));
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    Seconds(UIStoreNotice::ShowSeconds + 0.5);
    EXPECT_EQ(Shown(), std::nullopt) << "nothing to say while saves reach the file";

    {
        FullDisk full;
        PlayerPrefsManager::AddCoin(5, true);
        Frames(2);
        const std::size_t waiting = qv::KeyValueStore::Main().PendingChanges();
        ASSERT_GE(waiting, 1u);
        EXPECT_EQ(Shown(), "Progress cannot be saved\n" + std::to_string(waiting) +
                               (waiting == 1 ? " change waiting" : " changes waiting"));
        PlayerPrefsManager::SetKeyNum(2);
        Frames(1);
        EXPECT_EQ(Shown(), "Progress cannot be saved\n" + std::to_string(waiting + 1) + " changes waiting")
            << "the count follows";
        EXPECT_FALSE(qv::KeyValueStore::Main().Save());
    }
    // Space again: the next save (a focus change) takes everything along.
    EXPECT_TRUE(qv::KeyValueStore::Main().Save());
    Frames(1);
    EXPECT_EQ(Shown(), "Progress saved");
    Seconds(UIStoreNotice::SavedSeconds + 0.5);
    EXPECT_EQ(Shown(), std::nullopt);
}

}  // namespace
}  // namespace quorvex::test
