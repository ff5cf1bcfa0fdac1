// The particle manager over the shipped emitter template, in a headless world.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/core/Level.h"
#include "game/presentation/ParticleList.h"
#include "game/presentation/ParticleManager.h"
#include "game/presentation/PresentationComponents.h"
#include "game/racer/RaceHarness.h"

namespace quorvex::test {
namespace {

// Every test here builds the particle manager from its template in a headless race world, steps
// one frame so that Start has run, then calls the manager directly and inspects its emitters. The
// checks read position, active state, play state and particle count, so no renderer is needed.
// Simulated time passes only through the harness's Step and StepSeconds, which lets a test look
// just before and just after a delayed hide. The pool counters and lists live in the manager, and
// a fresh one per test makes each count start from a known state.
bool Shown(qv::ParticleSystem* e) {
    return e && e->GetGameObject().ActiveInHierarchy();
}

// Compares axis by axis with non-fatal checks, so one failure reports each coordinate that is off
// and the test carries on.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class ParticleManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { Build(true); }

    // A failed ASSERT_NE leaves Build early, and GoogleTest then skips the test body, so the tests
    // use pm without checking it for null.
    void Build(bool effects) {
        RaceHarness::SetEffectsEnabled(effects);
        PresentationComponents::Register();
        qv::GameObject* root =
            qv::TemplateLoader::Instantiate(h.GetWorld(), "Prefabs/Effects/ParticleManager");
        ASSERT_NE(root, nullptr);
        pm = root->GetComponent<ParticleManager>();
        ASSERT_NE(pm, nullptr);
        h.Step(1);  // Start builds the coin pool
    }

    RaceHarness h;
    // Borrowed: the object lives in the world inside h and must not be touched once it has been
    // destroyed.
    ParticleManager* pm = nullptr;
};

TEST_F(ParticleManagerTest, IsTheRacersEffectsAndBuildsTheCoinPoolOnce) {
    EXPECT_EQ(ParticleManager::Instance(), pm);
    EXPECT_EQ(IRacerEffects::Current(), pm);
    ASSERT_EQ(pm->CoinFxList.size(), 5u) << "the scene's coin emitter plus four copies";
    for (const auto& e : pm->CoinFxList) {
        ASSERT_TRUE(e);
        EXPECT_FALSE(Shown(e.Get()));
        // The first pass compares entry 0 with itself; the other four are the real comparison.
        EXPECT_EQ(e->burstCounts, pm->CoinFxList[0]->burstCounts) << "copies carry the emitter's settings";
    }
    pm->Start();  // more than four already: nothing more
    EXPECT_EQ(pm->CoinFxList.size(), 5u);
}

// Drains each pool completely. With three emitters, calls one to three must give three different
// pointers and call four must give null.
TEST_F(ParticleManagerTest, PerRacerPoolsAreHandedOutOnceEach) {
    struct Pool {
        const char* name;
        // A pointer to the getter lets one loop drive all four pools; it is called as
        // (pm->*p.get)().
        qv::ParticleSystem* (ParticleManager::*get)();
        std::size_t size;
    };
    // The sizes are read while the table is built, before any getter has run, so the number of
    // calls is fixed up front.
    for (const Pool& p : {Pool{"bike smoke", &ParticleManager::GetBikeSmoke, pm->BikeSmokeList.size()},
                          Pool{"ramp smoke", &ParticleManager::GetRampSmoke, pm->RampSmokeList.size()},
                          Pool{"hand", &ParticleManager::GetHand, pm->HanFxList.size()},
                          Pool{"zipline", &ParticleManager::GetZipLineFx, pm->ZipLineFx.size()}}) {
        ASSERT_GE(p.size, 3u) << p.name << ": three racers' worth";
        std::vector<qv::ParticleSystem*> got;
        for (std::size_t i = 0; i < p.size; ++i)
            got.push_back((pm->*p.get)());
        for (std::size_t i = 0; i < got.size(); ++i) {
            ASSERT_NE(got[i], nullptr) << p.name;
            // Compares each emitter with those handed out before it: for three emitters the pairs
            // are 1-0, 2-0 and 2-1.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_NE(got[i], got[j]) << p.name << ": never the same emitter twice";
        }
        EXPECT_EQ((pm->*p.get)(), nullptr) << p.name << ": a racer beyond the pool gets none";
    }
    EXPECT_EQ(pm->RampSmokeList.size(), 2 * pm->BikeSmokeList.size()) << "two ramp emitters per racer";
}

// Each kind of burst keeps its own counter, which picks the next emitter and wraps at the end of
// its list.
TEST_F(ParticleManagerTest, BurstsGoRoundRobinToWhereTheyAreAsked) {
    const std::size_t n = pm->JumpFxList.size();
    // One call more than there are emitters, so the last one, i = n, must reuse entry 0.
    for (std::size_t i = 0; i < n + 1; ++i) {
        // The index goes into x, so a reused emitter can be told from one left where an earlier
        // call put it.
        const glm::vec3 at(float(i), 2, 0);
        pm->ShowJumpFx(at);
        qv::ParticleSystem* e = pm->JumpFxList[i % n].Get();
        ExpectNear(e->GetTransform().Position(), at);
        EXPECT_TRUE(Shown(e));
        EXPECT_TRUE(e->IsPlaying());
    }
    EXPECT_EQ(pm->CurJumpCounter, 1) << "wrapped to the first and moved on";

    // Six calls on five emitters: calls 0 to 4 use entries 0 to 4 and call 5 returns to entry 0,
    // which therefore stands at x = 5 with the counter at 1.
    for (int i = 0; i < 6; ++i)
        pm->PlayCoinFx({float(i), 0, 0});
    EXPECT_EQ(pm->CurCoinCounter, 1);
    ExpectNear(pm->CoinFxList[0]->GetTransform().Position(), {5, 0, 0});

    // Exactly one full round of the big list brings its counter back to 0, while the small list's
    // counter must not have moved at all.
    const std::size_t big = pm->FallSmokeBig.size();
    for (std::size_t i = 0; i < big; ++i)
        pm->ShowFallSmoke({0, float(i), 0}, true);
    EXPECT_EQ(pm->smokeBigCounter, 0) << "modulo the list's length";
    EXPECT_EQ(pm->smokeSmallCounter, 0);
    pm->ShowFallSmoke({1, 1, 1}, false);
    EXPECT_EQ(pm->smokeSmallCounter, 1);
    EXPECT_TRUE(Shown(pm->FallSmokeSmall[0].Get()));
    // An active emitter need not have emitted yet; particles appear only as simulated time passes.
    h.Step(10);
    EXPECT_GT(pm->FallSmokeSmall[0]->ParticleCount(), 0) << "the burst fired";
}

TEST_F(ParticleManagerTest, WithEffectsOffOnlyTheJumpBurstAndZiplineSparksAreWithheld) {
    // The grade is kept after its first reading, so an earlier one has to be forgotten before the
    // override can count.
    QualityManager::ResetForTests();
    qv::DeviceInfo::SetOverride(256, 256);  // the weakest grade
    ASSERT_FALSE(QualityManager::WillShowFx());
    pm->ShowJumpFx({1, 1, 0});
    for (const auto& e : pm->JumpFxList)
        EXPECT_FALSE(Shown(e.Get()));
    // No zipline emitter has been handed out yet, so null here comes from the grade and not from
    // an empty pool.
    EXPECT_EQ(pm->GetZipLineFx(), nullptr);
    EXPECT_NE(pm->GetBikeSmoke(), nullptr);
    pm->PlayCoinFx({0, 0, 0});
    pm->ShowFallSmoke({0, 0, 0}, true);
    pm->PlayDieFx({0, 0, 0});
    EXPECT_TRUE(Shown(pm->CoinFxList[0].Get()));
    EXPECT_TRUE(Shown(pm->FallSmokeBig[0].Get()));
    EXPECT_TRUE(Shown(pm->DieFx.Get()));
}

// Calls come at 0 s and 1.5 s, checks at 2.5 s and 3.6 s. A hide still pending from the first call
// would strike at 2 s and fail the first check; the second call's hide is due at 3.5 s.
TEST_F(ParticleManagerTest, TheEliminationBurstHidesTwoSecondsAfterTheLatestCall) {
    pm->PlayDieFx({3, 0, 0});
    // The burst plays one unit above the point asked for.
    ExpectNear(pm->DieFx->GetTransform().Position(), {3, 1, 0});
    h.StepSeconds(1.5);
    pm->PlayDieFx({8, 0, 0});
    h.StepSeconds(1.0);
    EXPECT_TRUE(Shown(pm->DieFx.Get())) << "2.5 s after the first call, 1 s after the second";
    ExpectNear(pm->DieFx->GetTransform().Position(), {8, 1, 0});
    h.StepSeconds(1.1);
    EXPECT_FALSE(Shown(pm->DieFx.Get()));
    // Being hidden does not prove the emitter is empty, so the live particles are counted as well.
    EXPECT_EQ(pm->DieFx->ParticleCount(), 0);
}

TEST_F(ParticleManagerTest, KeyEffectsSparkleOnTheKeyAndComeHomeAfterThePickUp) {
    qv::GameObject* key = h.GetWorld().CreateObject("Key");
    key->GetTransform().SetPosition({10, 2, 0});
    pm->ShowKeyStar(&key->GetTransform());
    EXPECT_EQ(pm->KeyStarEffect->GetTransform().Parent(), &key->GetTransform());
    // The offset is local to the key, so the sparkle travels with it.
    ExpectNear(pm->KeyStarEffect->GetTransform().LocalPosition(), {-0.05f, 0.66f, 0});
    EXPECT_TRUE(Shown(pm->KeyStarEffect.Get()));

    pm->ShowKeyEatEffect({10, 2, 0});
    // The pick-up burst is offset in world space: 10 - 0.02 and 2 + 0.62.
    ExpectNear(pm->KeyEatEffect->GetTransform().Position(), {9.98f, 2.62f, 0});
    // Looks at 0.9 s and again at 1.1 s, which brackets the hide without depending on the exact
    // frame.
    h.StepSeconds(0.9);
    EXPECT_TRUE(Shown(pm->KeyEatEffect.Get()));
    h.StepSeconds(0.2);
    EXPECT_FALSE(Shown(pm->KeyEatEffect.Get()));
    EXPECT_FALSE(Shown(pm->KeyStarEffect.Get()));
    // The sparkle has to leave the key before the key is destroyed, or it would go with its parent
    // and be missing for the next key.
    EXPECT_EQ(pm->KeyStarEffect->GetTransform().Parent(), &pm->GetTransform()) << "back under the manager";
    qv::GameObject::Destroy(key);
    h.Step(1);
    EXPECT_TRUE(pm->KeyStarEffect) << "the sparkle did not die with the key";
}

TEST_F(ParticleManagerTest, FinishShowBurstsInPairsAheadOfTheRiderAndCanBeCalledOff) {
    PlayerController& rider = h.PlaceRacer({20, 0, 0}, {-1, 0, 0});
    qv::GameObject* levelObj = h.GetWorld().CreateObject("Level");
    Level* level = levelObj->AddComponent<Level>();
    h.Step(1);
    ASSERT_EQ(pm->SuccessFxList.size(), 6u);

    pm->ShowSuccessFx(nullptr, &rider);  // no level: nothing
    for (const auto& e : pm->SuccessFxList)
        EXPECT_FALSE(Shown(e.Get()));

    // Taken after the last step, so it is the position the bursts are placed from.
    const glm::vec3 p = rider.GetTransform().Position();
    pm->ShowSuccessFx(level, &rider);
    // Three pairs, 3 units apart. The distances are subtracted from x because the rider heads
    // towards −x; entry 3, for example, belongs at x − 4.1 and z − 2.5.
    const float ahead[] = {1.1f, 1.1f, 4.1f, 4.1f, 7.1f, 7.1f};
    for (int i = 0; i < 6; ++i) {
        const float z = i % 2 == 0 ? 2.5f : -2.5f;
        // All six are already in place right after the call, although only the first pair is shown
        // yet.
        ExpectNear(pm->SuccessFxList[std::size_t(i)]->GetTransform().Position(),
                   p + glm::vec3(-ahead[i], 0, z));
    }
    auto shown = [&] {
        std::vector<bool> s;
        for (const auto& e : pm->SuccessFxList)
            s.push_back(Shown(e.Get()));
        return s;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false, false}));
    h.StepSeconds(0.12);  // 0.1 s later, give or take a frame
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true, false, false}));
    // The third pair has not appeared yet, so the half-second wait below would expose a show that
    // was merely hidden and not cancelled.
    pm->HideSuccessFx();
    EXPECT_EQ(shown(), std::vector<bool>(6, false));
    h.StepSeconds(0.5);
    EXPECT_EQ(shown(), std::vector<bool>(6, false)) << "nothing reappears after the show was called off";
}

TEST_F(ParticleManagerTest, GiftBoxBurstPointsAlongTheBoxesUpAxis) {
    qv::GameObject* box = h.GetWorld().CreateObject("GiftBox");
    box->GetTransform().SetPosition({1, 2, 3});
    // Turning 90 degrees about z takes up from (0, 1, 0) to (−1, 0, 0), so the burst is expected
    // at (2.92, 2, 3): 1.92 units beneath the box along its own axis.
    box->GetTransform().SetEulerAngles({0, 0, 90});  // lying on its side: up is −x
    pm->ShowOpenBoxFx(&box->GetTransform());
    const qv::Transform& t = pm->OpenBoxFx->GetTransform();
    const glm::vec3 up = box->GetTransform().Up();
    ExpectNear(t.Position(), glm::vec3(1, 2, 3) + up * -1.92f);
    ExpectNear(t.Forward(), up);
    EXPECT_TRUE(Shown(pm->OpenBoxFx.Get()));
    pm->HideOpenBoxFx();
    EXPECT_FALSE(Shown(pm->OpenBoxFx.Get()));
}

TEST_F(ParticleManagerTest, ParticleListPlaysOneAndHidesTheRest) {
    qv::GameObject* obj = h.GetWorld().CreateObject("List");
    auto* list = obj->AddComponent<ParticleList>();
    // Borrows three of the manager's jump emitters, so the valid indices are 0 to 2.
    for (int i = 0; i < 3; ++i)
        list->Particles_Array.emplace_back(pm->JumpFxList[std::size_t(i)].Get());
    list->PlayParticle(1, nullptr);
    EXPECT_FALSE(Shown(pm->JumpFxList[0].Get()));
    EXPECT_TRUE(Shown(pm->JumpFxList[1].Get()));
    list->PlayParticle(2, nullptr);
    EXPECT_FALSE(Shown(pm->JumpFxList[1].Get()));
    EXPECT_TRUE(Shown(pm->JumpFxList[2].Get()));
    // The nearest indices outside the range on either side; the emitter already playing must stay
    // shown.
    for (int bad : {-1, 3}) {
        list->PlayParticle(bad, nullptr);
        EXPECT_TRUE(Shown(pm->JumpFxList[2].Get())) << bad << " is ignored";
    }
}

TEST_F(ParticleManagerTest, RacersReachTheManagerThroughTheirEffectsInterface) {
    IRacerEffects::Get().ShowFallSmoke({4, 0, 0}, false);
    ExpectNear(pm->FallSmokeSmall[0]->GetTransform().Position(), {4, 0, 0});
    // From here on pm is no longer used; only the static accessor is asked.
    qv::GameObject::Destroy(&pm->GetGameObject());
    h.Step(1);
    EXPECT_EQ(IRacerEffects::Current(), nullptr) << "uninstalled when destroyed";
}

}  // namespace
}  // namespace quorvex::test
