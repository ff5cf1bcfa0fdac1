// Backgrounds and road colours: every asset the tables name resolves, and the manager's rules
// (reuse, replacement, the bonus background, colour indices from 1, cycling, hiding).
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderEnvironment.h"
#include "engine/render/Texture.h"
#include "game/core/SceneResManager.h"
#include "game/data/DataManager.h"
#include "game/presentation/RacerLooks.h"
#include "game/presentation/RoadPalette.h"
#include "game/presentation/WorldComponents.h"
#include "game/racer/RaceEvents.h"
#include "game/racer/TrackComponents.h"
#include "game/shared/GameDefine.h"

namespace quorvex {
namespace {

// Drives one manager in a world of its own against the shipped assets and tables. The asset root,
// the loaded tables and the component registrations are shared by the whole process, so their
// order in SetUp and their restoring in TearDown matter to other tests.
class SceneResManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedRoot = qv::Resources::Root();
        // Two levels up from the test data, then into assets: x/tests/data gives x/assets. The
        // earlier root is kept above so that TearDown can put it back.
        qv::Resources::SetRoot(std::filesystem::path(QV_TEST_DATA).parent_path().parent_path() / "assets");
        // Comes after the root change, so that the tables the tests read belong to this root and
        // not to one an earlier test used.
        DataManager::Reset();
        // Templates name their components by type string, so the types have to be registered
        // before the first template is instantiated.
        qv::PhysicsComponents::Register();
        qv::RenderComponents::Register();
        TrackComponents::Register();
        RacerLooks::Register();
        WorldComponents::Register();
        world = std::make_unique<qv::World>();
        manager = world->CreateObject("SceneResManager")->AddComponent<SceneResManager>();
    }
    void TearDown() override {
        // The world goes first, while the asset root and tables its objects were built from are
        // still in place. The manager pointer dangles from here on, since the world owned the
        // component.
        world.reset();
        qv::Resources::SetRoot(savedRoot);
        DataManager::Reset();
    }
    // Destroy only marks an object; running one frame is what lets the world let go of it.
    void EndFrame() { world->RunFrame(1.0 / 60.0); }

    // A season row with these per-stage lists.
    static LevelData Row(const std::string& bgids, const std::string& colours) {
        // Lists hold one entry per stage, separated by '#': with "2#2#5", stage 0 and stage 1 read
        // "2" and stage 2 reads "5". Fields not set here keep their defaults.
        LevelData row;
        row.BGID = bgids;
        row.RoadColor = colours;
        return row;
    }

    std::filesystem::path savedRoot;
    std::unique_ptr<qv::World> world;
    SceneResManager* manager = nullptr;
};

// Every renderer below `root` has a mesh; the count of renderers is returned.
int CheckRenderers(qv::GameObject& root, const std::string& what) {
    int n = 0;
    for (auto* r : root.GetComponentsInChildren<qv::MeshRenderer>(true)) {
        // Counted before the mesh is checked, so a renderer without a mesh still counts. The
        // checks are EXPECT because the ASSERT macros cannot be used in a function that returns a
        // value.
        ++n;
        EXPECT_TRUE(r->GetMesh() && !r->GetMesh()->Vertices().empty())
            << what << ": renderer on '" << r->GetGameObject().Path() << "' draws nothing (mesh '" << r->mesh
            << "')";
    }
    return n;
}

TEST_F(SceneResManagerTest, EveryBackgroundRowLoadsLayeredSceneryWithItsSky) {
    auto rows = DataManager::GetBgDataList();
    ASSERT_TRUE(rows);
    ASSERT_GE(rows->size(), 7u);
    for (const auto& bg : *rows) {
        // A new capture for each row, so the count below covers this background's loading alone
        // and the failure message names the right one.
        qv::LogCapture log;
        qv::GameObject* o = qv::TemplateLoader::Instantiate(*world, SceneResManager::BgPath + *bg->mRes_Name);
        ASSERT_NE(o, nullptr) << *bg->ID;
        EXPECT_EQ(log.Count(qv::LogLevel::Warning) + log.Count(qv::LogLevel::Error), 0) << *bg->mRes_Name;
        EXPECT_NE(o->GetComponent<qv::RenderEnvironment>(), nullptr) << *bg->mRes_Name;
        for (const char* layer : {"Ground", "Near", "Mid", "Far"})
            EXPECT_NE(o->Find(layer), nullptr) << *bg->mRes_Name << " has no " << layer;
        EXPECT_GT(CheckRenderers(*o, *bg->mRes_Name), 30);
        // The backgrounds stay marked until the EndFrame after the loop, so the root pointer must
        // not be kept past this point.
        qv::GameObject::Destroy(o);
    }
    EndFrame();
}

TEST_F(SceneResManagerTest, EveryRoadColourOfTheSeasonTableHasDistinctPictures) {
    auto seasons = DataManager::GetLevelDataList();
    ASSERT_TRUE(seasons);
    // Seeded with the bonus colour, because a bonus race takes it from GameDefine and not from a
    // season row, so the loop below need not come across it.
    std::set<int> used{GameDefine::BonusRoadColor};
    for (const auto& s : *seasons)
        for (int stage = 0; stage < s->mSublevel_count; ++stage)
            used.insert(s->GetRoadColor(stage));
    for (int k : used) {
        ASSERT_GE(k, 1);
        // An index equal to the size is still valid, because colour k is stored at entry k - 1:
        // with 8 textures, colour 8 uses entry 7.
        ASSERT_LE(std::size_t(k), manager->colorTextures.size()) << "road colour " << k;
        ASSERT_LE(std::size_t(k), manager->TipTextures.size()) << "marking colour " << k;
    }
    // Starting b at a + 1 compares each pair once and never a colour with itself; 4 colours give 6
    // pairs. The + 1 in the calls turns these loop indices into colour numbers, which count from
    // 1.
    for (std::size_t a = 0; a < std::size_t(RoadPalette::Count()); ++a)
        for (std::size_t b = a + 1; b < std::size_t(RoadPalette::Count()); ++b)
            EXPECT_GT(glm::distance(RoadPalette::RoadColor(int(a + 1)), RoadPalette::RoadColor(int(b + 1))),
                      0.15f)
                << "road colours " << a + 1 << " and " << b + 1 << " look alike";
}

// Pieces, items and props: every renderer draws a registered mesh; the visuals add no collider.
TEST_F(SceneResManagerTest, PiecesItemsAndPropsDrawRegisteredMeshesWithoutExtraColliders) {
    const char* pieces[] = {"BrakeVolume", "DirectionMarker", "FinishLine", "FlipPlatform", "ForceArea",
                            "Ground",      "Ladder",          "Platform",   "PoleGliding",  "PoleGlidingNew",
                            "Ramp",        "RopeSegment",     "Start",      "Swing",        "TeleportPair",
                            "Trampoline",  "TutorialPoint",   "Wall",       "Zipline"};
    for (const char* p : pieces) {
        qv::GameObject* o = qv::TemplateLoader::Instantiate(*world, std::string("Prefabs/Pieces/") + p);
        ASSERT_NE(o, nullptr) << p;
        EXPECT_GT(CheckRenderers(*o, p), 0) << p << " has no look";
        // Looks at the renderer's own object, so a collider on a parent or sibling passes. A
        // collider on a visual would add a shape to the track that the piece's own collision does
        // not account for.
        for (auto* r : o->GetComponentsInChildren<qv::MeshRenderer>(true))
            EXPECT_EQ(r->GetGameObject().GetComponent<qv::Collider>(), nullptr)
                << p << ": a visual with a collider";
        qv::GameObject::Destroy(o);
    }
    for (const char* item : {"Key", "Coin", "GiftBox", "Box"}) {
        qv::GameObject* o = qv::TemplateLoader::Instantiate(*world, std::string("Prefabs/Items/") + item);
        ASSERT_NE(o, nullptr) << item;
        EXPECT_GT(CheckRenderers(*o, item), 0);
        qv::GameObject::Destroy(o);
    }
    // Walks the folder in place of a fixed list, so a new prop is tested as soon as its file is
    // there. Every entry is taken as a template, with its extension cut off to form the resource
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(qv::Resources::Root() / "Prefabs/Props")) {
        const std::string name = "Prefabs/Props/" + entry.path().stem().string();
        qv::GameObject* o = qv::TemplateLoader::Instantiate(*world, name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_GT(CheckRenderers(*o, name), 0);
        qv::GameObject::Destroy(o);
    }
    EndFrame();
}

// What the racer needs of the key and the coin: a trigger volume on the track-object layer, at the
// root, with the component the trigger handler looks for named in the template.
TEST_F(SceneResManagerTest, KeyAndCoinCarryTheirTriggerOnLayerThree) {
    for (const char* item : {"Key", "Coin"}) {
        qv::GameObject* o = qv::TemplateLoader::Instantiate(*world, std::string("Prefabs/Items/") + item);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Layer(), 3) << item;
        auto* c = o->GetComponent<qv::Collider>();
        ASSERT_NE(c, nullptr) << item;
        EXPECT_TRUE(c->IsTrigger()) << item;
        qv::GameObject::Destroy(o);
    }
    // The components themselves come with the race flow; until then the template names them.
    for (const char* item : {"Key", "Coin"}) {
        // A file that fails to load becomes empty text, so the search below fails with the item's
        // name.
        const auto bytes = qv::Resources::LoadBytes(std::string("Prefabs/Items/") + item + ".json")
                               .value_or(std::vector<std::uint8_t>{});
        const std::string text(bytes.begin(), bytes.end());
        // Matches the exact text, for example {"type": "Key"} with one space after the colon.
        // Reformatting the template or giving this component fields breaks the match even though
        // the component is still named.
        EXPECT_NE(text.find(std::string("{\"type\": \"") + item + "\"}"), std::string::npos) << item;
    }
    EndFrame();
}

TEST_F(SceneResManagerTest, SameBackgroundIsReusedAndAChangeReplacesIt) {
    // Stages 0 and 1 share background 2 but differ in colour (3, then 1), which separates reuse of
    // the object from the colour change; stage 2 changes both.
    const LevelData row = Row("2#2#5", "3#1#5");
    manager->ShowBgFor(&row, 0, false);
    qv::GameObject* first = manager->BgObj.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(manager->curBgId, "2");
    EXPECT_EQ(first->GetTransform().Parent(), &manager->GetTransform());

    // Hiding deactivates the background but keeps the object and its id, so the next request for
    // the same id must switch it on again and not just return early.
    manager->HideSceneOther();
    EXPECT_FALSE(first->ActiveInHierarchy());
    manager->ShowBgFor(&row, 1, false);  // same background, next stage
    EXPECT_EQ(manager->BgObj.Get(), first);
    EXPECT_TRUE(first->ActiveInHierarchy());
    EXPECT_EQ(manager->curColorIndex, 1);

    manager->ShowBgFor(&row, 2, false);
    ASSERT_NE(manager->BgObj.Get(), first);
    EXPECT_EQ(manager->curBgId, "5");
    // The old object is marked at once but still exists until the frame ends, which is why first
    // can be read here.
    EXPECT_TRUE(first->IsDestroying());
    // A raw pointer cannot tell that its object is gone, so a Ref is taken before the frame runs;
    // it turns false once the object is released.
    qv::Ref<qv::GameObject> old(first);
    EndFrame();
    EXPECT_FALSE(old) << "only one background exists at a time";
    EXPECT_EQ(manager->GetTransform().ChildCount(), 1);
}

TEST_F(SceneResManagerTest, BonusRaceShowsTheBonusBackgroundAndRoad) {
    // Without the bonus flag, stage 1 would give background 3 and colour 2; the flag overrides
    // both lists.
    const LevelData row = Row("1#3", "1#2");
    manager->ShowBgFor(&row, 1, true);
    EXPECT_EQ(manager->curBgId, GameDefine::BonusBg);
    EXPECT_EQ(manager->curColorIndex, GameDefine::BonusRoadColor);
    ASSERT_TRUE(manager->curBgData);
    EXPECT_EQ(*manager->curBgData->mRes_Name, "BG_CoinCarnival");
    EXPECT_EQ(manager->RoadMaterial->MainTexture(), manager->colorTextures[GameDefine::BonusRoadColor - 1]);
    EXPECT_EQ(manager->TipsMaterial->MainTexture(), manager->TipTextures[GameDefine::BonusRoadColor - 1]);
}

TEST_F(SceneResManagerTest, StageBeyondTheListsUsesTheFirstEntries) {
    // Stage 5 is past both two-entry lists, so the result is entry 0 ("6" and 5), not the last
    // entry ("7" and 2).
    const LevelData row = Row("6#7", "5#2");
    manager->ShowBgFor(&row, 5, false);
    EXPECT_EQ(manager->curBgId, "6");
    EXPECT_EQ(manager->curColorIndex, 5);
}

TEST_F(SceneResManagerTest, RoadColourIndicesCountFromOneAndRepeatsAreNoOps) {
    manager->ChangeRoadColor(3);
    EXPECT_EQ(manager->RoadMaterial->MainTexture(), manager->colorTextures[2]);
    EXPECT_EQ(manager->TipsMaterial->MainTexture(), manager->TipTextures[2]);
    // The same index again changes nothing, even if the material was changed meanwhile.
    auto other = manager->colorTextures[0];
    // Set behind the manager's back as a marker: if the repeated call wrote to the material, entry
    // 2 would replace it.
    manager->RoadMaterial->SetMainTexture(other);
    manager->ChangeRoadColor(3);
    EXPECT_EQ(manager->RoadMaterial->MainTexture(), other);

    qv::LogCapture log;
    manager->ChangeRoadColor(99);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "colour 99"));
    EXPECT_EQ(manager->RoadMaterial->MainTexture(), other) << "a colour without a picture keeps the road";
}

TEST_F(SceneResManagerTest, CyclingControlsWrapAround) {
    // Backgrounds: after the last row the first; from none, the first.
    manager->ChangeBg();
    EXPECT_EQ(manager->curBgId, "1");
    manager->ChangeBg();
    EXPECT_EQ(manager->curBgId, "2");
    // Jumps to the last row to test the wrap. Adding a background row after 7 to the table means
    // changing this id.
    const LevelData row = Row("7", "1");
    manager->ShowBgFor(&row, 0, false);
    manager->ChangeBg();
    EXPECT_EQ(manager->curBgId, "1");

    // Road pictures: entries from 0, wrapping at the end of the list.
    const int n = int(manager->colorTextures.size());
    // CurColorIndex and changeRoadColor count entries from 0, unlike curColorIndex and
    // ChangeRoadColor, which count from 1; the names differ only in case. With n = 8 the index
    // goes from 6 to 7, then wraps to 0.
    manager->CurColorIndex = n - 2;
    manager->changeRoadColor();
    EXPECT_EQ(manager->RoadMaterial->MainTexture(), manager->colorTextures[std::size_t(n - 1)]);
    manager->changeRoadColor();
    EXPECT_EQ(manager->CurColorIndex, 0);
    EXPECT_EQ(manager->RoadMaterial->MainTexture(), manager->colorTextures[0]);
    EXPECT_EQ(manager->TipsMaterial->MainTexture(), manager->TipTextures[0]);
    // The stage colour 1 is what shows now, so asking for it is a no-op, and colour 2 applies.
    manager->ChangeRoadColor(2);
    EXPECT_EQ(manager->RoadMaterial->MainTexture(), manager->colorTextures[1]);
}

TEST_F(SceneResManagerTest, UnknownBackgroundKeepsTheCurrentOne) {
    const LevelData good = Row("3", "2");
    manager->ShowBgFor(&good, 0, false);
    qv::GameObject* shown = manager->BgObj.Get();
    // The colour matches the good row's, so the background id is the one thing that differs
    // between the two requests.
    const LevelData bad = Row("42", "2");
    qv::LogCapture log;
    manager->ShowBgFor(&bad, 0, false);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "no background '42'"));
    EXPECT_EQ(manager->BgObj.Get(), shown);
    EXPECT_EQ(manager->curBgId, "3");
}

TEST_F(SceneResManagerTest, ShowBgAsksTheRaceAndHidingClearsTheLevel) {
    auto seasons = DataManager::GetLevelDataList();
    ASSERT_TRUE(seasons && seasons->size() >= 3);
    // The manager calls this when it needs to know the coming race. The lambda refers to the local
    // seasons list, so it must not be called after the test returns; it is cleared further down.
    manager->stageSource = [&]() -> std::optional<SceneResManager::Stage> {
        return SceneResManager::Stage{(*seasons)[2], 2, false};  // season 3, stage 2: "3#3#2", "2#2#3"
    };
    int hidden = 0;
    manager->hideLevelAndRacers = [&] { ++hidden; };
    // ShowBg is not called here: the manager itself listens to the event. Entry 2 of the lists
    // gives background 2 and colour 3.
    RaceEvents::StartSearchingEvent.Invoke();  // a search starting dresses the coming race
    EXPECT_EQ(manager->curBgId, "2");
    EXPECT_EQ(manager->curColorIndex, 3);
    // Must do two things: call the hook once for the level and racers, and deactivate the
    // manager's own background.
    manager->HideSceneOther();
    EXPECT_EQ(hidden, 1);
    EXPECT_FALSE(manager->BgObj->ActiveInHierarchy());

    // Without a source: stage 0 of the first season, with one warning.
    manager->stageSource = nullptr;
    qv::LogCapture log;
    manager->ShowBg();
    // Called twice on purpose: both calls fall back to the first season, but the warning count
    // below has to stay at 1.
    manager->ShowBg();
    EXPECT_EQ(manager->curBgId, (*seasons)[0]->GetBgID(0));
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
}

}  // namespace
}  // namespace quorvex
