/*
 * Exercises the key that a level can offer during a race, from the decision to the pick-up, the
 * fly to the HUD and the particle effects, and also the level's start position, race events, bonus
 * choice and ranking. The key tests follow one order: CheckShowKey decides and stores the answer
 * in IsCanShowKey, ShowKey(false) prepares a hidden object, ShowKey(true) reveals it, and EatKey
 * uses up the offer. Key count, taken-stage flags and the recorded key season live in the progress
 * store, so table-driven tests set what they need again for each case.
 */
#include "game/core/Level.h"

#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/GameManager.h"
#include "game/core/Key.h"
#include "game/core/SeasonManager.h"
#include "game/opponents/NavMeshManager.h"
#include "game/presentation/ParticleManager.h"
#include "game/racer/PlayerController.h"
#include "game/racer/RaceEvents.h"

namespace quorvex::test {
namespace {

using Mode = GameDefine::GameMode;
using P = PlayerPrefsManager;

// Written to the throw-away asset root, where the level loads it as its key object. The Key
// component must sit on the root of the template, since the tests fetch it from KeyEnableObj
// itself.
constexpr const char* kKeyTemplate = R"({"name": "Key", "layer": 3, "components": [
    {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "Key"}],
    "children": [{"name": "Model"}]})";

// A level with a key point, the race manager (for the mode and the racers), one human racer and
// one opponent, over a level table of 10 seasons whose season 5 offers a key on stage 1 only.
class LevelKeyTest : public LevelFixture {
  protected:
    // The base set-up must come first, because it creates the asset root, store and world used
    // here. Rows count from season 1, so rows[4] is season 5 and its list "0#1#0" flags stage 1.
    // The key point stands at local (40, 2, 0) under a root at (5, 0, 0), so a key's world
    // position differs from its local one.
    void SetUp() override {
        LevelFixture::SetUp();
        WriteAsset("Prefabs/Items/Key.json", kKeyTemplate);
        std::vector<std::pair<std::string, std::string>> rows(10, {"0#0#0", "P"});
        rows[4].first = "0#1#0";
        rows[1].first = "1";  // season 2: only stage 0 listed
        WriteLevelTable(rows);
        manager = world->CreateObject("GameManager")->AddComponent<GameManager>();
        human = world->CreateObject("Player")->AddComponent<PlayerController>();
        opponent = world->CreateObject("AI 1")->AddComponent<PlayerController>();
        opponent->isAIPlayer = true;
        manager->players = {human, opponent};
        human->SetActivePlayer();
        opponent->SetActivePlayer();
        qv::GameObject* root = world->CreateObject("level_test");
        root->GetTransform().SetPosition({5, 0, 0});
        point = world->CreateObject("Key point", root);
        point->GetTransform().SetLocalPosition({40, 2, 0});
        level = root->AddComponent<Level>();
        level->keyPoint = point;
    }

    void SetStage(int season, int stage) {
        SeasonManager::SetCurrentSeason(season);
        SeasonManager::SetCurrentStage(stage);
    }
    // Gathers the flags as a set, so that one comparison shows both a missing flag and one that
    // should have been cleared.
    std::set<int> TakenStages() const {
        std::set<int> out;
        for (int s = 0; s < 5; ++s)
            if (P::GetStageKey(s) == 1)
                out.insert(s);
        return out;
    }
    // Prepares a key for the race as the race manager does and shows it as the last lap begins.
    void OfferAndShow() {
        // The decision has to come first: ShowKey does not bring up a key while IsCanShowKey is
        // false. The hidden call makes the object and the second call only reveals it.
        ASSERT_TRUE(level->CheckShowKey());
        level->ShowKey(false);
        level->ShowKey(true);
        ASSERT_TRUE(level->KeyEnableObj);
    }

    GameManager* manager = nullptr;
    PlayerController* human = nullptr;
    PlayerController* opponent = nullptr;
    qv::GameObject* point = nullptr;
    Level* level = nullptr;
};

// The expected key season shows how far each check got. Owning three keys, a bonus race and the
// tutorial leave it at 0, so they refuse before the season is recorded. A stage without a key
// still moves it from 0 to 5. When the race's season is newer than the recorded one, as with 5
// after 4, the old flags {1, 3} are cleared before stage 1 is looked up, and the key is offered.
TEST_F(LevelKeyTest, WhetherARaceOffersAKey) {
    struct Case {
        const char* name;
        bool showKeySwitch;
        int keysOwned;
        Mode mode;
        int season, stage;
        int keyMaxLevelBefore;
        std::set<int> takenBefore;
        bool offered;
        int keyMaxLevelAfter;
        std::set<int> takenAfter;
    };
    const Case cases[] = {
        {"the switch offers it always", true, 5, Mode::fixedLap, 1, 0, 0, {}, true, 0, {}},
        {"three keys owned: none", false, 3, Mode::battleRoyale, 5, 1, 0, {}, false, 0, {}},
        {"two owned, a key stage", false, 2, Mode::battleRoyale, 5, 1, 0, {}, true, 5, {}},
        {"a stage without a key", false, 0, Mode::battleRoyale, 5, 0, 0, {}, false, 5, {}},
        {"a stage past the row's list", false, 0, Mode::battleRoyale, 2, 2, 0, {}, false, 2, {}},
        {"first stage of season 2", false, 0, Mode::battleRoyale, 2, 0, 1, {}, true, 2, {}},
        {"a bonus race: none", false, 0, Mode::fixedLap, 5, 1, 0, {}, false, 0, {}},
        {"the tutorial: none", false, 0, Mode::tutorial, 5, 1, 0, {}, false, 0, {}},
        {"taken in this key season", false, 0, Mode::battleRoyale, 5, 1, 5, {1}, false, 5, {1}},
        {"another stage taken", false, 0, Mode::battleRoyale, 5, 1, 5, {0, 2}, true, 5, {0, 2}},
        {"a new season clears the flags", false, 0, Mode::battleRoyale, 5, 1, 4, {1, 3}, true, 5, {}},
        {"a damaged season 0: none", false, 0, Mode::battleRoyale, 0, 1, 0, {}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int s = 0; s < 5; ++s)
            P::SetStageKey(s, c.takenBefore.count(s) ? 1 : 0);
        // This write goes straight to the store, past PlayerPrefsManager, so its caches are
        // dropped afterwards to make it read the new value. The key count is set after that,
        // through the manager.
        qv::KeyValueStore::Main().SetInt("KeyMaxLevel", c.keyMaxLevelBefore);
        P::ResetCachesForTests();
        P::SetKeyNum(c.keysOwned);
        settings->ShowKey = c.showKeySwitch;
        manager->curGameMode = c.mode;
        SetStage(c.season, c.stage);

        EXPECT_EQ(level->CheckShowKey(), c.offered);
        EXPECT_EQ(level->IsCanShowKey, c.offered);
        EXPECT_EQ(P::GetKeyMaxLevel(), c.keyMaxLevelAfter);
        EXPECT_EQ(TakenStages(), c.takenAfter);
    }
}

// Beyond the table of N = 10 rows, seasons of 3 stages offer a key when
// n = stage + 3·season − 3·N − 3 is a positive multiple of 4.
TEST_F(LevelKeyTest, BeyondTheTableEveryFourthLoopedStageOffersAKey) {
    // For season 12 stage 1, n = 1 + 36 − 30 − 3 = 4, so a key is offered; 13/2 gives 8 and 15/0
    // gives 12. Season 11 stage 0 gives 0, which is a multiple of 4 but not positive, so the first
    // stage past the table has none.
    manager->curGameMode = Mode::battleRoyale;
    std::vector<std::string> offered;
    for (int season = 11; season <= 15; ++season)
        for (int stage = 0; stage < 3; ++stage) {
            SetStage(season, stage);
            if (level->CheckShowKey())
                offered.push_back(std::to_string(season) + "/" + std::to_string(stage));
        }
    EXPECT_EQ(offered, (std::vector<std::string>{"12/1", "13/2", "15/0"}));
}

TEST_F(LevelKeyTest, ATakenKeyIsNotOfferedAgainUntilTheNextSeason) {
    manager->curGameMode = Mode::battleRoyale;
    SetStage(5, 1);
    OfferAndShow();
    level->EatKey(*human, level->KeyEnableObj->GetComponent<Key>());
    EXPECT_EQ(P::GetStageKey(1), 1);

    EXPECT_FALSE(level->CheckShowKey()) << "a replay of season 5 stage 1";
    SetStage(6, 0);
    // The result is ignored because season 6 has the row "0#0#0" and offers nothing. What matters
    // is the side effect: the check records the newer season and clears the flags even when it
    // refuses a key.
    level->CheckShowKey();
    EXPECT_EQ(P::GetStageKey(1), 0) << "season 6 clears the flags";
    EXPECT_EQ(P::GetKeyMaxLevel(), 6);
}

TEST_F(LevelKeyTest, TheKeyObjectIsMadeOnceUnderTheKeyPointAndBobsWhenShown) {
    // The switch forces an offer, so this test needs neither a stage nor a mode. Keeping the same
    // object and a child count of 1 prove that revealing the key doesn't create a second one.
    settings->ShowKey = true;
    ASSERT_TRUE(level->CheckShowKey());
    level->ShowKey(false);
    ASSERT_TRUE(level->KeyEnableObj);
    qv::GameObject* key = level->KeyEnableObj.Get();
    EXPECT_EQ(key->GetTransform().Parent(), &point->GetTransform());
    EXPECT_EQ(key->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_FALSE(key->ActiveSelf()) << "prepared hidden";

    level->ShowKey(true);
    EXPECT_EQ(level->KeyEnableObj.Get(), key) << "reused";
    EXPECT_EQ(point->GetTransform().ChildCount(), 1);
    EXPECT_TRUE(key->ActiveInHierarchy());
    // Up 0.5 in 0.5 s (in-out sine), back down in the next 0.5 s, for ever.
    const double dt = 1.0 / 60.0;
    struct Sample {
        int frames;
        float y;
    };
    // Frames add up from sample to sample. Fifteen frames are 0.25 s, half of a rise, where an
    // in-out sine has covered half the height: 0.25 of 0.5. The last sample stops at the top, so
    // the later check for a zero position proves that showing the key again resets it.
    const Sample samples[] = {{15, 0.25f}, {15, 0.5f}, {15, 0.25f}, {15, 0.0f}, {30, 0.5f}};
    for (const Sample& s : samples) {
        Frames(s.frames, dt);
        EXPECT_NEAR(key->GetTransform().LocalPosition().y, s.y, 0.02f);
        EXPECT_EQ(key->GetTransform().LocalPosition().x, 0.0f);
    }

    level->ShowKey(false);
    EXPECT_FALSE(key->ActiveSelf());
    // Hiding has to stop the bob as well; a tween still running would go on moving the hidden key
    // away from its point.
    EXPECT_FALSE(key->GetComponent<Key>()->IsTweening());
    // Shown again it starts from the point.
    level->ShowKey(true);
    EXPECT_EQ(key->GetTransform().LocalPosition(), glm::vec3(0.0f));
}

TEST_F(LevelKeyTest, WithoutAnOfferOrAKeyPointNoKeyAppears) {
    manager->curGameMode = Mode::fixedLap;
    ASSERT_FALSE(level->CheckShowKey());
    level->ShowKey(true);
    EXPECT_FALSE(level->KeyEnableObj);

    // A key made for an earlier offer is hidden.
    settings->ShowKey = true;
    OfferAndShow();
    settings->ShowKey = false;
    ASSERT_FALSE(level->CheckShowKey());
    level->ShowKey(true);
    EXPECT_FALSE(level->KeyEnableObj->ActiveSelf());

    settings->ShowKey = true;
    // Both are cleared because an existing key object would be reused without needing the point.
    // The offer itself doesn't depend on the point, so CheckShowKey still agrees, and ShowKey then
    // makes nothing and logs no warning or error.
    level->keyPoint = nullptr;
    level->KeyEnableObj = nullptr;
    ASSERT_TRUE(level->CheckShowKey());
    level->ShowKey(true);
    EXPECT_FALSE(level->KeyEnableObj);
    EXPECT_EQ(log.Count(qv::LogLevel::Warning) + log.Count(qv::LogLevel::Error), 0);
}

// ShowGetKey receives the count from before the pick-up: with 2 keys owned the HUD is told 2 and
// the store ends at 3. An opponent's touch uses up the offer without a HUD call, a key or a taken
// flag, so the stage can offer its key again in a later race.
TEST_F(LevelKeyTest, WhoReachesTheKey) {
    struct Case {
        const char* name;
        bool human;
        bool offered;
        int keysBefore;
        std::vector<std::string> calls;
        int keysAfter;
        bool stageTaken;
    };
    const Case cases[] = {
        {"the human racer", true, true, 0, {"ShowGetKey 0", "ShowKeyFly"}, 1, true},
        {"the human racer's third", true, true, 2, {"ShowGetKey 2", "ShowKeyFly"}, 3, true},
        {"a fourth key is counted without the fly", true, true, 3, {"ShowGetKey 3"}, 4, true},
        {"an opponent takes it away", false, true, 0, {}, 0, false},
        {"no offer: nothing", true, false, 0, {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        P::SetKeyNum(c.keysBefore);
        // The first case takes the key of season 5 stage 1. Without clearing that flag,
        // CheckShowKey would refuse the later cases that rely on the table rather than the switch.
        P::SetStageKey(1, 0);
        screens.calls.clear();
        SetStage(5, 1);
        manager->curGameMode = Mode::battleRoyale;
        settings->ShowKey = c.keysBefore >= 3;  // the only way to a fourth key
        OfferAndShow();
        // The offer is withdrawn only after the key is visible, so this case tests that EatKey
        // itself looks at IsCanShowKey, not just that no key was shown.
        if (!c.offered)
            level->IsCanShowKey = false;
        Key* key = level->KeyEnableObj->GetComponent<Key>();
        const glm::vec3 where = key->GetTransform().Position();

        level->EatKey(c.human ? *human : *opponent, key);
        EXPECT_EQ(screens.calls, c.calls);
        EXPECT_EQ(P::GetKeyNum(), c.keysAfter);
        EXPECT_EQ(P::GetStageKey(1), c.stageTaken ? 1 : 0);
        EXPECT_FALSE(level->IsCanShowKey);
        if (c.offered) {
            EXPECT_FALSE(level->KeyEnableObj->ActiveSelf()) << "the key is gone for this race";
            // A second touch in the same race counts nothing.
            level->EatKey(*human, key);
            EXPECT_EQ(P::GetKeyNum(), c.keysAfter);
        }
        // Two calls mean that the fly was requested, so only then has flyFrom been set by this
        // case. It must be the key's world position from before it was taken.
        if (c.calls.size() == 2) {
            EXPECT_EQ(screens.flyFrom, where);
        }
    }
}

// The fly finishes some time after the pick-up, and the level may have been destroyed by then. The
// callback therefore must not reach back into the level or its key. The recording screens keep it,
// which lets the test call it once before and once after the destruction.
TEST_F(LevelKeyTest, TheLandedKeyGoesIntoTheHudEvenAfterTheLevelIsGone) {
    SetStage(5, 1);
    OfferAndShow();
    level->EatKey(*human, level->KeyEnableObj->GetComponent<Key>());
    ASSERT_TRUE(screens.flyCallback);
    screens.calls.clear();
    screens.flyCallback();
    EXPECT_EQ(screens.calls, std::vector<std::string>{"AddKey"});

    qv::GameObject::Destroy(&level->GetGameObject());
    // Destroy takes effect as a frame runs, so the frame is needed before the callback is tried
    // without the level.
    Frames(1);
    screens.calls.clear();
    screens.flyCallback();
    EXPECT_EQ(screens.calls, std::vector<std::string>{"AddKey"});
}

TEST_F(LevelKeyTest, TheLevelFollowsTheRaceAndLetsGoWhenDestroyed) {
    Frames(1);  // Start: the racers of the race
    EXPECT_EQ(level->players.size(), 2u);
    EXPECT_FALSE(level->isGamePlaying);
    RaceEvents::GameStartedEvent.Invoke(level);
    EXPECT_TRUE(level->isGamePlaying);
    RaceEvents::GameFinishedEvent.Invoke(Mode::battleRoyale, 1);
    EXPECT_FALSE(level->isGamePlaying);

    // Counts are compared with their values just before the destruction, since other objects may
    // be subscribed too. Each event must lose exactly one subscriber; one left behind would be
    // called on a destroyed level in the next race.
    const int started = RaceEvents::GameStartedEvent.SubscriberCount();
    const int finished = RaceEvents::GameFinishedEvent.SubscriberCount();
    qv::GameObject::Destroy(&level->GetGameObject());
    Frames(1);
    EXPECT_EQ(RaceEvents::GameStartedEvent.SubscriberCount(), started - 1);
    EXPECT_EQ(RaceEvents::GameFinishedEvent.SubscriberCount(), finished - 1);
}

TEST_F(LevelKeyTest, TheStartPositionIsTheStartMarkers) {
    EXPECT_EQ(level->GetStartPosition(), glm::vec3(5, 0, 0)) << "without a marker: the level's own place";
    qv::GameObject* start = world->CreateObject("Start", &level->GetGameObject());
    start->GetTransform().SetLocalPosition({1, 2, 0});
    level->startPostion = start;
    // The marker's local (1, 2, 0) is added to the root's (5, 0, 0), which shows that the result
    // is a world position.
    EXPECT_EQ(level->GetStartPosition(), glm::vec3(6, 2, 0));
}

// The key's fly to the HUD: two rises, then to the slot, then the callback and the widget goes.
TEST_F(LevelKeyTest, TheKeyWidgetFliesToTheHudSlot) {
    qv::GameObject* layer = world->CreateObject("HUD layer");
    layer->GetTransform().SetPosition({100, 0, 0});
    qv::GameObject* slot = world->CreateObject("Key slot", layer);
    // The slot's z of 7 is there to show that the flight drops depth: the widget must land at
    // (300, 500, 0).
    slot->GetTransform().SetLocalPosition({300, 500, 7});
    screens.targetKey = &slot->GetTransform();
    qv::GameObject* widget = world->CreateObject("Key widget", layer);
    widget->GetTransform().SetLocalPosition({10, 20, 0});
    Key* key = widget->AddComponent<Key>();

    int called = 0;
    key->ShowFly([&called] { ++called; });
    // ShowFly makes its first rise at once, from y 20 to 80, and shrinks the widget to 0.01. The
    // next half second lifts it to 120 and grows it to full size.
    EXPECT_EQ(widget->GetTransform().LocalPosition(), glm::vec3(10, 80, 0));
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 0.01f, 1e-6f);
    Frames(30);  // 0.5 s
    EXPECT_NEAR(widget->GetTransform().LocalPosition().y, 120.0f, 1e-3f);
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    Frames(30);  // half of the flight: straight toward the slot
    // Halfway through the one-second flight, x is midway between 10 and 300, which is 155, and the
    // scale is midway between 1 and 0.1, which is 0.55. The callback must still be waiting here,
    // as the HUD may count the key only once it lands.
    EXPECT_NEAR(widget->GetTransform().LocalPosition().x, 155.0f, 0.5f);
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 0.55f, 0.01f);
    EXPECT_EQ(called, 0);
    Frames(30);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(widget->ActiveSelf());
    EXPECT_NEAR(glm::length(widget->GetTransform().LocalPosition() - glm::vec3(300, 500, 0)), 0.0f, 1e-3f)
        << "the slot, flat on the layer";
    EXPECT_NEAR(widget->GetTransform().LocalScale().x, 0.1f, 1e-5f);
}

// The season's bonus level: raced when every stage is won, in seasons with a bonus level.
TEST_F(LevelKeyTest, WhenARaceIsTheBonusLevel) {
    struct Case {
        int season, stage;
        bool testSwitch;
        bool bonus;
    };
    // Stages count from 0, so stage 3 means that stages 0 to 2 are won. Season 2 at stage 3 stays
    // an ordinary race because it has no bonus level, and the last case shows that the test switch
    // overrides both conditions.
    const Case cases[] = {
        {3, 3, false, true}, {3, 2, false, false}, {2, 3, false, false}, {2, 2, false, false},
        {6, 3, false, true}, {1, 1, false, false}, {1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.season) + "/" + std::to_string(c.stage));
        SetStage(c.season, c.stage);
        settings->TestBonusLevel = c.testSwitch;
        EXPECT_EQ(manager->ShouldGoBonusMode(), c.bonus);
    }
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// The key's sparkle rides on the key object and belongs to the particle manager: it must come back
// to the manager before the level (and with it the key) is destroyed by the next race.
TEST_F(LevelKeyTest, TheKeySparkleRidesTheKeyAndOutlivesTheLevel) {
    qv::GameObject* fx = world->CreateObject("ParticleManager");
    auto* particles = fx->AddComponent<ParticleManager>();
    particles->KeyStarEffect = world->CreateObject("KeyStar", fx)->AddComponent<qv::ParticleSystem>();
    particles->KeyEatEffect = world->CreateObject("KeyEat", fx)->AddComponent<qv::ParticleSystem>();
    qv::ParticleSystem* star = particles->KeyStarEffect.Get();

    SetStage(5, 1);
    OfferAndShow();
    EXPECT_EQ(star->GetTransform().Parent(), &level->KeyEnableObj->GetTransform());
    EXPECT_TRUE(star->GetGameObject().ActiveInHierarchy());

    // The race ends with the key untaken; the next race replaces the level.
    RaceEvents::GameFinishedEvent.Invoke(Mode::battleRoyale, 2);
    // Checked straight after the event, with no frame in between: the sparkle has to be handed
    // back while the event is handled. If it were still a child of the key, destroying the level
    // would destroy it as well.
    EXPECT_EQ(star->GetTransform().Parent(), &fx->GetTransform());
    qv::GameObject::Destroy(&level->GetGameObject());
    Frames(1);
    EXPECT_TRUE(particles->KeyStarEffect) << "the sparkle survives the level";
}

TEST_F(LevelKeyTest, TakingTheKeyBurstsWhereItWas) {
    qv::GameObject* fx = world->CreateObject("ParticleManager");
    auto* particles = fx->AddComponent<ParticleManager>();
    particles->KeyEatEffect = world->CreateObject("KeyEat", fx)->AddComponent<qv::ParticleSystem>();
    // Starts inactive, so that finding it active afterwards proves that taking the key switched it
    // on.
    particles->KeyEatEffect->GetGameObject().SetActive(false);

    SetStage(5, 1);
    OfferAndShow();
    const glm::vec3 where = level->KeyEnableObj->GetTransform().Position();
    level->EatKey(*opponent, level->KeyEnableObj->GetComponent<Key>());
    qv::GameObject& burst = particles->KeyEatEffect->GetGameObject();
    EXPECT_TRUE(burst.ActiveSelf());
    // The burst sits slightly off the key's position. The distance is compared with the length of
    // the offset, √(0.02² + 0.62²), about 0.62. The position is saved before EatKey, and an
    // opponent takes the key here, so the burst doesn't depend on who reaches it.
    EXPECT_NEAR(glm::length(burst.GetTransform().Position() - where),
                glm::length(glm::vec3(-0.02f, 0.62f, 0)), 1e-4f);
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// The level hands its racers and finish to its ranking and runs the passes only while an
// elimination race is on; the race's end asks for one final pass.
TEST_F(LevelKeyTest, TheLevelDrivesItsRankingInEliminationRacesOnly) {
    struct Case {
        Mode mode;
        bool passesDuringRace;
        bool finalPass;
    };
    // The fixture's level listens to the same global race events, so it is removed to leave the
    // ranked level as the only one reacting.
    qv::GameObject::Destroy(&level->GetGameObject());  // only the ranked level races here
    Frames(1);
    for (const Case& c : {Case{Mode::battleRoyale, true, true}, Case{Mode::fixedLap, false, false},
                          Case{Mode::tutorial, false, false}}) {
        SCOPED_TRACE(int(c.mode));
        qv::GameObject* root = world->CreateObject("ranked level");
        qv::GameObject* ground = world->CreateObject("Ground", root);
        ground->SetLayer(10);
        ground->GetTransform().SetPosition({50, -1, 0});
        // For a unit box this scale gives ground from x −10 to 110 with its top at y 0, reaching
        // under both the origin and the finish at 100.
        ground->GetTransform().SetLocalScale({120, 2, 4});
        ground->AddComponent<qv::BoxCollider>();
        qv::GameObject* finish = world->CreateObject("Finish", root);
        finish->GetTransform().SetPosition({100, 0, 0});
        auto* ranking = root->AddComponent<NavMeshManager>();
        auto* ranked = root->AddComponent<Level>();
        ranked->navMesh = ranking;
        ranked->finishPostion = finish;
        manager->curGameMode = c.mode;
        // Navigation and finish are assigned before this frame because the level passes its racers
        // and finish position on to the ranking when it starts.
        Frames(1);
        EXPECT_EQ(ranking->players.size(), 2u);
        EXPECT_EQ(ranking->finishPosition, glm::vec3(100, 0, 0));

        RaceEvents::GameStartedEvent.Invoke(ranked);
        Frames(1);
        // lastUpdateFinished is false while a pass is under way, so its negation tells whether the
        // level has started one.
        EXPECT_EQ(!ranking->lastUpdateFinished, c.passesDuringRace);
        Frames(30);
        // Setting the flag by hand separates the final pass from those of the race: if it is false
        // again after the finish event, that event asked for a new pass.
        ranking->lastUpdateFinished = true;  // as if the last pass had just ended
        RaceEvents::GameFinishedEvent.Invoke(c.mode, 1);
        EXPECT_EQ(!ranking->lastUpdateFinished, c.finalPass);
        EXPECT_FALSE(ranked->isGamePlaying);
        // Each round destroys its own level and runs a frame, or the earlier ones would still
        // answer the events of the next mode.
        qv::GameObject::Destroy(root);
        Frames(1);
    }
}

}  // namespace
}  // namespace quorvex::test
