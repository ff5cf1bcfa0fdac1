// Scenes: loading one replaces the current one; a background load builds over several frames,
// wakes nothing before activation and then behaves exactly like a direct load.
#include <algorithm>
#include <string>
#include <vector>

#include "TemplateTestFixture.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/LogCapture.h"

namespace qv::test {
namespace {

using SceneLoaderTest = TemplateTestFixture;
constexpr double kFrame = 1.0 / 60.0;

// Objects marked for destruction can still be among the roots, so they are passed over; otherwise
// a replaced scene would seem to be present. Returns null when no live root has the name.
GameObject* Root(World& w, const std::string& name) {
    for (GameObject* r : w.Roots())
        if (r->Name() == name && !r->IsDestroying())
            return r;
    return nullptr;
}

// What a loaded game scene must look like, however it was loaded.
void ExpectGameScene(World& w) {
    EXPECT_EQ(w.CurrentSceneId(), 1);
    EXPECT_EQ(Root(w, "GameInit"), nullptr) << "the loading scene is gone";
    GameObject* manager = w.Find("GameManager");
    // A fatal failure here leaves this helper alone; the calling test carries on with its own
    // checks.
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->SceneId(), 1);
    EXPECT_EQ(w.Find("Level/Ladder B")->SceneId(), 1);
    auto* p = manager->GetComponent<TemplateTestProbe>();
    ASSERT_TRUE(p->awoken);
    // The awake values are what the probe recorded during its Awake, so they show that references
    // were already resolved at that moment, not just by now.
    EXPECT_EQ(p->awakeTarget, "Ladder B");
    EXPECT_EQ(p->awakeMarker, 42);
    EXPECT_EQ(p->awakeMarkers, std::vector<int>{10});
    GameObject* spare = Root(w, "Spare Ladder");
    ASSERT_NE(spare, nullptr);
    // An inactive object is built with its components but does not wake.
    EXPECT_FALSE(spare->ActiveSelf());
    EXPECT_FALSE(spare->GetComponent<TemplateTestProbe>()->awoken);
    EXPECT_FALSE(Root(w, "UI")->Find("Menu")->ActiveSelf());
}

TEST_F(SceneLoaderTest, LoadSceneReplacesTheCurrentSceneAndKeepsPersistentObjects) {
    ASSERT_TRUE(SceneLoader::LoadScene(*world, "Scenes/Loading", 0));
    ASSERT_NE(Root(*world, "GameInit"), nullptr);
    EXPECT_EQ(Root(*world, "Loading Camera")->SceneId(), 0);
    GameObject* keeper = world->CreateObject("Keeper");
    // Without this mark the keeper would go with the loading scene, as the object made during the
    // load does in the next test. The pointer comparison below shows that the same object
    // survived.
    keeper->MarkPersistent();

    LogCapture log;
    ASSERT_TRUE(SceneLoader::LoadScene(*world, "Scenes/Game", 1));
    world->RunFrame(kFrame);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    ExpectGameScene(*world);
    EXPECT_EQ(Root(*world, "Keeper"), keeper);

    // A scene that does not load leaves the current one alone.
    EXPECT_FALSE(SceneLoader::LoadScene(*world, "Scenes/NoSuchScene", 2));
    world->RunFrame(kFrame);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(world->CurrentSceneId(), 1);
    EXPECT_NE(world->Find("GameManager"), nullptr);
}

TEST_F(SceneLoaderTest, BackgroundLoadBuildsOverFramesAndActivatesOnRequest) {
    // The order in which a direct load wakes everything, for comparison.
    std::vector<std::string> directOrder;
    {
        // A world of its own keeps this load apart. The hook log is shared between worlds, so it
        // is copied while this one still exists and cleared further down, before the background
        // load starts.
        World direct;
        ASSERT_TRUE(SceneLoader::LoadScene(direct, "Scenes/Game", 1));
        directOrder = HookLog();
    }
    world = std::make_unique<World>();
    ASSERT_TRUE(SceneLoader::LoadScene(*world, "Scenes/Loading", 0));
    HookLog().clear();

    LogCapture log;
    auto op = SceneLoader::LoadSceneAsync(*world, "Scenes/Game", 1, 4);
    // Set before the first frame, so that the scene cannot activate as soon as it is built.
    op->SetAllowSceneActivation(false);
    std::vector<float> progress;
    // Progress stops at 0.9 until activation. The limit of 200 frames ends the loop if the load
    // stalls.
    for (int frame = 0; frame < 200 && op->Progress() < 0.9f; ++frame) {
        world->RunFrame(kFrame);
        progress.push_back(op->Progress());
        if (frame == 2)
            world->CreateObject("Made during the load");
        // Nothing of the new scene runs or can be found while it builds; the old one carries on.
        EXPECT_TRUE(HookLog().empty());
        EXPECT_EQ(world->Find("GameManager"), nullptr);
        EXPECT_EQ(world->CurrentSceneId(), 0);
        EXPECT_NE(world->Find("GameInit"), nullptr);
    }
    EXPECT_GE(progress.size(), 6u) << "22 objects at 4 per frame take several frames";
    ASSERT_FLOAT_EQ(progress.back(), 0.9f);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The middle sample has to lie strictly between 0 and 0.9, which a load done in a single jump
    // would not give.
    EXPECT_LT(progress[progress.size() / 2], 0.9f);
    EXPECT_GT(progress[progress.size() / 2], 0.0f) << "the bar moves while the scene builds";

    // Held back: the finished scene waits.
    for (int i = 0; i < 5; ++i)
        world->RunFrame(kFrame);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_TRUE(HookLog().empty());

    op->SetAllowSceneActivation(true);
    // Permission alone changes nothing at once; the activation happens in the next frame.
    world->RunFrame(kFrame);
    EXPECT_TRUE(op->IsDone());
    EXPECT_FALSE(op->Failed());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    world->RunFrame(kFrame);
    ExpectGameScene(*world);
    EXPECT_EQ(HookLog(), directOrder) << "a background load wakes the scene exactly like a direct load";
    EXPECT_EQ(Root(*world, "Made during the load"), nullptr) << "it belonged to the old scene";
    EXPECT_EQ(Root(*world, "AsyncSceneLoad"), nullptr) << "the helper leaves when done";
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
}

TEST_F(SceneLoaderTest, BackgroundLoadOfAMissingSceneFailsAndKeepsTheOldOne) {
    ASSERT_TRUE(SceneLoader::LoadScene(*world, "Scenes/Loading", 0));
    LogCapture log;
    auto op = SceneLoader::LoadSceneAsync(*world, "Scenes/NoSuchScene", 1);
    for (int i = 0; i < 3; ++i)
        world->RunFrame(kFrame);
    // Done means finished, not successful, so a caller has to ask Failed as well. One error after
    // three frames shows that the load is not tried again.
    EXPECT_TRUE(op->IsDone());
    EXPECT_TRUE(op->Failed());
    EXPECT_LT(op->Progress(), 1.0f) << "a failure never reads as complete";
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_EQ(world->CurrentSceneId(), 0);
    EXPECT_NE(world->Find("GameInit"), nullptr);
    EXPECT_EQ(Root(*world, "AsyncSceneLoad"), nullptr);
}

TEST_F(SceneLoaderTest, SteppedByHandAndAbandoned) {
    const std::size_t before = world->Objects().size();
    {
        // Built directly, without LoadSceneAsync, the load adds no helper object, so the object
        // count below rises by the scene's own objects alone. It advances when Step is called.
        AsyncSceneLoad op(*world, "Scenes/Game", 1, 5);
        op.Step();  // reads the file
        op.Step();  // five objects
        op.Step();  // five more
        // Ten of 22 objects are built, so progress is 0.9 * 10 / 22, about 0.409.
        EXPECT_NEAR(op.Progress(), 0.9f * 10.0f / 22.0f, 1e-5f);
        EXPECT_EQ(world->Objects().size(), before + 10);
        EXPECT_TRUE(HookLog().empty());
    }
    // The load was destroyed at the end of the block above, and the count is compared after one
    // further frame.
    world->RunFrame(kFrame);
    EXPECT_EQ(world->Objects().size(), before) << "an abandoned load takes its objects with it";
}

}  // namespace
}  // namespace qv::test
