// The racer's visual: dressing the rig with every skin of the tables by bone name, a skin naming a
// bone the rig lacks, and the effect switches with and without emitters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RaceHarness.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/LogCapture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/data/DataManager.h"
#include "game/presentation/QualityManager.h"
#include "game/racer/BoneSave.h"
#include "game/racer/IRacerEffects.h"
#include "game/racer/PlayerBase.h"
#include "game/racer/TransDicts.h"

namespace quorvex::test {
namespace {

// Every skinned renderer of a skin with its bone list: all slots filled, and the posed mesh there.
void ExpectFullyBound(qv::GameObject& skin, const std::string& id) {
    std::vector<qv::SkinnedMeshRenderer*> parts = skin.GetComponentsInChildren<qv::SkinnedMeshRenderer>(true);
    // A failed ASSERT in a void helper returns from the helper alone, so a test that loops over a
    // table still goes on to check the next skin.
    ASSERT_FALSE(parts.empty()) << id;
    for (qv::SkinnedMeshRenderer* r : parts) {
        const BoneSave* save = r->GetComponent<BoneSave>();
        ASSERT_NE(save, nullptr) << id << " " << r->GetGameObject().Name();
        ASSERT_TRUE(r->SharedMesh()) << id << " " << r->GetGameObject().Name();
        EXPECT_EQ(save->list, r->SharedMesh()->boneNames)
            << id << ": the saved list is the mesh's bone order";
        const std::vector<qv::Transform*> bones = r->Bones();
        // The sizes must agree before the loop, because one index reads both the bones and the
        // saved names.
        ASSERT_EQ(bones.size(), save->list.size()) << id;
        for (std::size_t i = 0; i < bones.size(); ++i) {
            ASSERT_NE(bones[i], nullptr) << id << " " << save->list[i];
            EXPECT_EQ(bones[i]->GetGameObject().Name(), save->list[i]);
        }
        EXPECT_TRUE(r->updateWhenOffscreen);
        // A part whose source mesh has no vertices has nothing to pose, so only its bone slots are
        // checked.
        if (!r->SharedMesh()->vertices.empty()) {
            ASSERT_TRUE(r->GetMesh()) << id << ": a bound skin draws";
            EXPECT_GT(r->GetMesh()->TriangleCount(), 0);
        }
    }
}

class PlayerBaseTest : public ::testing::Test {
  protected:
    // Counts direct children whose name starts with `prefix`; `rfind` with position 0 can match
    // only at the start. Skins already marked for destruction are skipped, so a replaced skin does
    // not count even before the frame ends.
    static int SkinsBelow(PlayerBase& pb, const std::string& prefix) {
        int n = 0;
        for (qv::Transform* child : pb.GetTransform().Children())
            if (child->GetGameObject().Name().rfind(prefix, 0) == 0 && !child->GetGameObject().IsDestroying())
                ++n;
        return n;
    }
    PlayerBase& Rig(const glm::vec3& at = glm::vec3(0.0f)) {
        qv::GameObject* rig = qv::TemplateLoader::Instantiate(h.GetWorld(), "Prefabs/Rider/Rig");
        // EXPECT is used because ASSERT needs a function returning void, and this one returns a
        // reference.
        EXPECT_NE(rig, nullptr);
        rig->GetTransform().SetPosition(at);
        return *rig->GetComponent<PlayerBase>();
    }
    // GoogleTest builds a new fixture for each test, so every test starts with an empty world,
    // effects enabled and the resource root pointing at the assets that the prefab paths need.
    RaceHarness h;
};

TEST_F(PlayerBaseTest, EveryCharacterAndBikeOfTheTablesDressesTheRigWithoutALogLine) {
    PlayerBase& pb = Rig();
    const auto chars = DataManager::GetCharacterDataList();
    const auto bikes = DataManager::GetBikeDataList();
    // Empty tables would let the loops below pass without dressing anything.
    ASSERT_TRUE(chars && !chars->empty());
    ASSERT_TRUE(bikes && !bikes->empty());
    // Capturing starts once the rig and tables are loaded, so only lines logged while dressing
    // count.
    qv::LogCapture log;
    for (const auto& c : *chars) {
        ASSERT_TRUE(qv::TemplateLoader::Exists("Prefabs/Players/" + *c->m_Model)) << *c->m_Model;
        // The same rig is used for the whole table, so each pass after the first also tests
        // replacing the skin already worn.
        pb.ShowPlayerCharacter(*c->ID);
        ASSERT_TRUE(pb.CurPlayerSkinObj) << *c->ID;
        EXPECT_EQ(pb.CurPlayerSkinName, *c->ID);
        EXPECT_EQ(pb.CurPlayerSkinObj->Name(), *c->m_Model);
        EXPECT_EQ(pb.CurPlayerSkinObj->GetTransform().Parent(), &pb.GetTransform());
        ExpectFullyBound(*pb.CurPlayerSkinObj, *c->ID);
    }
    for (const auto& b : *bikes) {
        ASSERT_TRUE(qv::TemplateLoader::Exists("Prefabs/Bikes/" + *b->m_Model)) << *b->m_Model;
        pb.ShowBikeSkin(*b->ID);
        ASSERT_TRUE(pb.CurBikeSkinObj) << *b->ID;
        EXPECT_EQ(pb.CurBikeSkinObj->Name(), *b->m_Model);
        // The root of a bike carries no bone list, yet ExpectFullyBound still requires one on each
        // skinned renderer it finds in the bike.
        EXPECT_EQ(pb.CurBikeSkinObj->GetComponent<BoneSave>(), nullptr) << "bikes are dressed part by part";
        ExpectFullyBound(*pb.CurBikeSkinObj, *b->ID);
    }
    for (const qv::LogEntry& e : log.Entries())
        ADD_FAILURE() << "log line: " << e.text;
    h.Step(1);  // the replaced skins go at the end of the frame
    // Skins are named after their `m_Model`, so these prefixes select models, not table
    // identifiers.
    EXPECT_EQ(SkinsBelow(pb, "Char_"), 1);
    EXPECT_EQ(SkinsBelow(pb, "Bike_"), 1);
}

TEST_F(PlayerBaseTest, ShowingTheSameSkinAgainLoadsNothing) {
    PlayerBase& pb = Rig();
    pb.ShowPlayerCharacter("3");
    pb.ShowBikeSkin("5");
    qv::GameObject* character = pb.CurPlayerSkinObj.Get();
    qv::GameObject* bike = pb.CurBikeSkinObj.Get();
    pb.ShowPlayerCharacter("3");
    pb.ShowBikeSkin("5");
    // The pointers catch a reload that swaps the object, which the counts below would miss because
    // they skip a skin being destroyed. The counts in turn catch a second copy left beside the
    // first.
    EXPECT_EQ(pb.CurPlayerSkinObj.Get(), character);
    EXPECT_EQ(pb.CurBikeSkinObj.Get(), bike);
    EXPECT_EQ(SkinsBelow(pb, "Char_"), 1);
    EXPECT_EQ(SkinsBelow(pb, "Bike_"), 1);
}

// An eliminated racer's rig is inactive when the next race dresses it: the skin wakes with the rig
// and then draws on the bones it was given.
TEST_F(PlayerBaseTest, ASkinDressedWhileTheRigIsHiddenDrawsOnceShown) {
    PlayerBase& pb = Rig();
    // The rig has to be hidden before the skins are shown; otherwise they would be dressed on an
    // active rig, which the table test already covers.
    pb.SetDisableCharacter();
    pb.ShowPlayerCharacter("8");
    pb.ShowBikeSkin("9");
    pb.SetEnableCharacter();
    h.Step(1);
    ExpectFullyBound(*pb.CurPlayerSkinObj, "8");
    ExpectFullyBound(*pb.CurBikeSkinObj, "9");
}

// The preview screens' model is the same rig: it dresses and plays by name.
TEST_F(PlayerBaseTest, ThePreviewModelIsTheRig) {
    // Capturing begins before the template is instantiated, so warnings and errors from loading
    // the model fail the test too.
    qv::LogCapture log;
    qv::GameObject* fake = qv::TemplateLoader::Instantiate(h.GetWorld(), "Prefabs/Items/PlayerBoneFake");
    ASSERT_NE(fake, nullptr);
    auto* pb = fake->GetComponent<PlayerBase>();
    ASSERT_NE(pb, nullptr);
    pb->ShowPlayerCharacter("10");
    pb->ShowBikeSkin("10");
    pb->PlayAnima("run");
    h.Step(1);
    EXPECT_EQ(pb->GetAnim()->CurrentStateName(), "run");
    ExpectFullyBound(*pb->CurPlayerSkinObj, "10");
    for (const qv::LogEntry& e : log.Entries())
        if (e.level != qv::LogLevel::Plain)  // the device grading reports itself in plain lines
            ADD_FAILURE() << e.text;
}

TEST_F(PlayerBaseTest, AnUnknownIdentifierKeepsTheSkinShown) {
    PlayerBase& pb = Rig();
    pb.ShowPlayerCharacter("2");
    qv::GameObject* shown = pb.CurPlayerSkinObj.Get();
    qv::LogCapture log;
    pb.ShowPlayerCharacter("no such character");
    pb.ShowBikeSkin("no such bike");
    EXPECT_EQ(pb.CurPlayerSkinObj.Get(), shown);
    EXPECT_EQ(pb.CurPlayerSkinName, "2");
    // No bike was dressed beforehand, so a failed lookup has to leave the reference empty, while
    // the character keeps its earlier skin.
    EXPECT_FALSE(pb.CurBikeSkinObj);
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "no character 'no such character'"));
    EXPECT_TRUE(log.Contains(qv::LogLevel::Warning, "no bike 'no such bike'"));
}

// A skin naming a bone the rig lacks: one error line with that name; every other part follows its
// bone, the missing one's part is hidden (its vertices collapse), nothing else moves onto a wrong bone.
TEST_F(PlayerBaseTest, AMissingBoneIsLoggedAndTheRestShows) {
    PlayerBase& pb = Rig();
    const TransDicts* dicts = pb.GetComponent<TransDicts>();
    ASSERT_NE(dicts, nullptr);
    // The dictionary is filled by hand before any skin is shown, so that dressing finds every bone
    // of the rig except the erased one.
    pb.BonesTrsDict = dicts->TransDict;
    pb.BonesTrsDict.erase("Hand_R");
    qv::LogCapture log;
    pb.ShowPlayerCharacter("1");
    EXPECT_TRUE(log.Contains(qv::LogLevel::Error, "Find bone erro=Hand_R"));
    // Exactly one entry of any level: the missing bone is reported once, however many vertices
    // hang on it.
    EXPECT_EQ(log.Entries().size(), 1u);
    auto* skin = pb.CurPlayerSkinObj->GetComponent<qv::SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    const std::vector<std::string>& names = skin->SharedMesh()->boneNames;
    const std::vector<qv::Transform*> bones = skin->Bones();
    // A missing bone keeps its slot as null instead of being dropped. With three names and the
    // second one missing, the list is bone, null, bone; closing the gap would shift later bones
    // onto the wrong vertices.
    ASSERT_EQ(bones.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == "Hand_R")
            EXPECT_EQ(bones[i], nullptr);
        else
            EXPECT_NE(bones[i], nullptr) << names[i];
    }
    // The posed vertices: the head's sit above the hips, the missing hand's are collapsed to the origin.
    const qv::SkinnedMesh& src = *skin->SharedMesh();
    const auto& posed = skin->GetMesh()->Vertices();
    // Posing keeps the number and order of the source vertices, which lets `v` index both arrays
    // below.
    ASSERT_EQ(posed.size(), src.vertices.size());
    int hand = 0, head = 0;
    for (std::size_t v = 0; v < posed.size(); ++v) {
        // Each vertex stores an index into the mesh's bone names, so a value of 2 means the vertex
        // follows `names[2]`.
        const std::string& bone = names[src.vertexBones[v]];
        if (bone == "Hand_R") {
            EXPECT_EQ(posed[v].position, glm::vec3(0.0f));
            ++hand;
        } else if (bone == "Head") {
            EXPECT_GT(posed[v].position.y, 0.55f);
            ++head;
        }
    }
    // Without these counts the loop would also pass on a mesh that has no vertex on either bone.
    EXPECT_GT(hand, 0);
    EXPECT_GT(head, 0);
}

// The particle manager's side for the visual: small fixed pools of emitters.
class PoolEffects : public IRacerEffects {
  public:
    // Puts `perPool` emitters into each of the four pools, then installs itself in place of the
    // current effects, which it remembers. Tests build it before the frame in which the rig
    // collects its emitters, or the rig would ask the earlier effects instead.
    PoolEffects(qv::World& world, int perPool) {
        for (auto* pool : {&bike, &ramp, &zip, &han})
            for (int i = 0; i < perPool; ++i)
                pool->push_back(world.CreateObject("fx")->AddComponent<qv::ParticleSystem>());
        previous = IRacerEffects::Current();
        IRacerEffects::SetCurrent(this);
    }
    // A test's local pools are destroyed before the fixture's harness, so the earlier effects are
    // back in place by the time the harness is torn down.
    ~PoolEffects() override { IRacerEffects::SetCurrent(previous); }
    // The answer follows the device grade, so SetEffectsEnabled on the harness also decides it for
    // these pools.
    bool WillShowFx() const override { return QualityManager::WillShowFx(); }
    qv::ParticleSystem* GetBikeSmoke() override { return Next(bike); }
    qv::ParticleSystem* GetRampSmoke() override { return Next(ramp); }
    qv::ParticleSystem* GetZipLineFx() override { return Next(zip); }
    qv::ParticleSystem* GetHand() override { return Next(han); }
    // Counts emitters actually handed out; a request to an empty pool does not raise it.
    int taken = 0;

  private:
    // Hands out the last emitter and removes it for good, since nothing puts one back. A pool of 3
    // serves three requests and answers the fourth with null.
    qv::ParticleSystem* Next(std::vector<qv::ParticleSystem*>& pool) {
        if (pool.empty())
            return nullptr;
        qv::ParticleSystem* p = pool.back();
        pool.pop_back();
        ++taken;
        return p;
    }
    // The pools hold plain pointers to components of world objects and delete none of them.
    std::vector<qv::ParticleSystem*> bike, ramp, zip, han;
    IRacerEffects* previous = nullptr;
};

// An empty reference counts as not shown. Only the emitter's own active switch is read, not
// whether it is playing.
bool Shown(const qv::Ref<qv::ParticleSystem>& fx) {
    return fx && fx->GetGameObject().ActiveSelf();
}

TEST_F(PlayerBaseTest, EmittersComeFromThePoolsAndSitAtTheAttachmentPoints) {
    h.AddFlatGround();
    PoolEffects pools(h.GetWorld(), 3);
    PlayerBase& pb = Rig();
    // The emitters are collected by the time this first frame has run, so the references are
    // checked only after it.
    h.Step(1);
    ASSERT_TRUE(pb.BikeSmokeFx);
    ASSERT_EQ(pb.RampSmokeFxs.size(), 2u);
    ASSERT_TRUE(pb.HanFx);
    EXPECT_EQ(pb.BikeSmokeFx->GetTransform().Parent(), pb.BikeSmokePos());
    EXPECT_EQ(pb.BikeSmokeFx->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(pb.HanFx->GetTransform().Parent(), pb.HeadPoint());
    EXPECT_NEAR(glm::distance(pb.HanFx->GetTransform().Position(),
                              pb.HeadPoint()->Position() + glm::vec3(0, 0.5f, 0)),
                0.0f, 1e-5f);
    // Zipline sparks are taken on first use, at the bike centre.
    EXPECT_FALSE(pb.ziplinefx);
    pb.SetZipLineFxState(true);
    ASSERT_TRUE(pb.ziplinefx);
    EXPECT_EQ(pb.ziplinefx->GetTransform().Parent(), pb.BikeCenterPoint());
    EXPECT_TRUE(Shown(pb.ziplinefx));
    EXPECT_TRUE(pb.ziplinefx->IsPlaying());
    pb.SetZipLineFxState(false);
    EXPECT_FALSE(Shown(pb.ziplinefx));
    // One for bike smoke, two for the ramp, one for the hand and one for the zipline make 5.
    // Switching the zipline off takes no further emitter.
    EXPECT_EQ(pools.taken, 5);
}

TEST_F(PlayerBaseTest, BikeSmokeNeedsRidingGroundUnderTheRearWheel) {
    h.AddFlatGround(-20, 10);                                // layer 10 up to x = 10
    // The box spans x = 20 to 40 with its top at y = 0, the same height as the riding ground, so
    // only the layer tells the two rigs' footing apart.
    h.AddBox("Deco", {30, -1, 0}, {20, 2, 4}, /*layer*/ 0);  // other ground beyond
    // Three bike emitters are enough for both rigs, so the second rig's missing smoke comes from
    // its ground and not from an empty pool.
    PoolEffects pools(h.GetWorld(), 3);
    PlayerBase& over = Rig({0, 0, 0});
    PlayerBase& off = Rig({30, 0, 0});
    h.Step(1);
    over.SetBikeSmokeState(true);
    off.SetBikeSmokeState(true);
    EXPECT_TRUE(over.IsShowBikeSmoke);
    EXPECT_TRUE(Shown(over.BikeSmokeFx));
    EXPECT_FALSE(off.IsShowBikeSmoke) << "asked again next frame";
    EXPECT_FALSE(Shown(off.BikeSmokeFx));
    over.SetBikeSmokeState(false);
    EXPECT_FALSE(over.IsShowBikeSmoke);
    EXPECT_FALSE(Shown(over.BikeSmokeFx));
}

TEST_F(PlayerBaseTest, RampSmokeAlternatesAndLeavesItsSmokeBehind) {
    PoolEffects pools(h.GetWorld(), 3);
    PlayerBase& pb = Rig();
    h.Step(1);
    ASSERT_EQ(pb.RampSmokeFxs.size(), 2u);
    pb.SetRampSmokeState(true);
    // `RampCounter` is read after switching on, when it indexes the emitter now in use.
    qv::ParticleSystem* first = pb.RampSmokeFxs[std::size_t(pb.RampCounter)].Get();
    EXPECT_EQ(first->GetTransform().Parent(), pb.BikeSmokePos());
    EXPECT_TRUE(first->IsPlaying());
    pb.GetTransform().SetPosition({5, 0, 0});
    pb.SetRampSmokeState(false);
    EXPECT_EQ(first->GetTransform().Parent(), nullptr) << "the smoke stays where the ramp was";
    pb.SetRampSmokeState(true);
    qv::ParticleSystem* second = pb.RampSmokeFxs[std::size_t(pb.RampCounter)].Get();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetTransform().Parent(), pb.BikeSmokePos());
    // With two emitters, one more alternation would lead back to the first, so a repeated call
    // that did not stop at the unchanged flag would show up in the next check.
    pb.SetRampSmokeState(true);  // unchanged: nothing happens
    EXPECT_EQ(pb.RampSmokeFxs[std::size_t(pb.RampCounter)].Get(), second);
}

TEST_F(PlayerBaseTest, HiddenEffectsStayHiddenUntilSwitchedOffAndOnAgain) {
    // Bike smoke is refused without riding ground below, so the ground is needed for the switch to
    // take effect.
    h.AddFlatGround();
    PoolEffects pools(h.GetWorld(), 3);
    PlayerBase& pb = Rig();
    h.Step(1);
    pb.SetBikeSmokeState(true);
    pb.SetHanFxState(true);
    ASSERT_TRUE(Shown(pb.BikeSmokeFx) && Shown(pb.HanFx));
    pb.HideParticleEffect();
    EXPECT_FALSE(Shown(pb.BikeSmokeFx));
    EXPECT_FALSE(Shown(pb.HanFx));
    EXPECT_TRUE(pb.IsShowBikeSmoke && pb.IsShowHan) << "the flags stay";
    // The flags are still true, so these calls change nothing and the emitters stay hidden. Only
    // the false, then true sequence further down gives a real change that shows them again.
    pb.SetBikeSmokeState(true);
    pb.SetHanFxState(true);
    EXPECT_FALSE(Shown(pb.BikeSmokeFx));
    EXPECT_FALSE(Shown(pb.HanFx));
    pb.SetBikeSmokeState(false);
    pb.SetBikeSmokeState(true);
    pb.SetHanFxState(false);
    pb.SetHanFxState(true);
    EXPECT_TRUE(Shown(pb.BikeSmokeFx));
    EXPECT_TRUE(Shown(pb.HanFx));
}

TEST_F(PlayerBaseTest, WithEffectsDisabledNoEmitterIsTakenAndSwitchesOnlyStoreTheirFlags) {
    // Must come before the rig's first frame, when emitters would be taken; the harness
    // constructor has enabled effects.
    RaceHarness::SetEffectsEnabled(false);
    // The bike smoke flag is stored only over riding ground, so the check of the flags below
    // depends on this.
    h.AddFlatGround();
    PoolEffects pools(h.GetWorld(), 3);
    PlayerBase& pb = Rig();
    h.Step(1);
    pb.SetBikeSmokeState(true);
    pb.SetRampSmokeState(true);
    pb.SetHanFxState(true);
    pb.SetZipLineFxState(true);
    // Hiding has to cope with a rig that holds no emitters at all.
    pb.HideParticleEffect();
    EXPECT_EQ(pools.taken, 0);
    EXPECT_TRUE(pb.IsShowBikeSmoke && pb.IsShowRampSmoke && pb.IsShowHan);
    EXPECT_FALSE(pb.BikeSmokeFx || pb.HanFx || pb.ziplinefx);
    EXPECT_TRUE(pb.RampSmokeFxs.empty());
}

TEST_F(PlayerBaseTest, VisualSwitchesActOnTheirTargets) {
    PlayerBase& pb = Rig();
    auto* collider = h.GetWorld().CreateObject("Bike box")->AddComponent<qv::BoxCollider>();
    // A separate box stands in for the bike's collider, so the switch can be observed on an object
    // the test controls.
    pb.bikeCollder = collider;
    pb.SetBikeColliderState(false);
    EXPECT_FALSE(collider->Enabled());
    pb.SetBikeColliderState(true);
    EXPECT_TRUE(collider->Enabled());
    pb.SetDisableCharacter();
    EXPECT_FALSE(pb.GetGameObject().ActiveSelf());
    pb.SetEnableCharacter();
    EXPECT_TRUE(pb.GetGameObject().ActiveSelf());
    qv::Animator* a = pb.GetAnim();
    ASSERT_NE(a, nullptr);
    pb.PlayAnima("Dance_Wave_L");
    // Read without running a frame, so PlayAnima has to change the state at once.
    EXPECT_EQ(a->CurrentStateName(), "Dance_Wave_L");
    // The parameter is raised by hand first, so that the false read afterwards can only come from
    // the reset.
    a->SetBool("isJumped", true);
    pb.ResetJumped();
    EXPECT_FALSE(a->GetBool("isJumped"));
}

}  // namespace
}  // namespace quorvex::test
