#include <cmath>

#include <gtest/gtest.h>

#include "RankTestTrack.h"
#include "engine/app/DeviceInfo.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"

namespace quorvex::test {
namespace {

using Names = std::vector<std::string>;

TEST(Ranking, OrdersByRemainingPathRoundTheWall) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 10);
    PlayerController& b = t.AddRacer("B", 100);
    PlayerController& c = t.AddRacer("C", 50);
    t.Begin();
    ASSERT_TRUE(t.nav->GetNavMesh() && !t.nav->GetNavMesh()->IsEmpty());

    const int frames = t.Pass();
    EXPECT_TRUE(t.nav->lastUpdateFinished);
    // A pass waits for one path per live racer.
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(t.Order(), (Names{"B", "C", "A"}));
    EXPECT_EQ(b.playerRank, 1);
    EXPECT_EQ(c.playerRank, 2);
    EXPECT_EQ(a.playerRank, 3);

    // Behind the wall the path climbs over it (the straight line would be 170): up to the wall's
    // corner grown by the racer's clearance of 1.2, across, and down to the finish.
    const float overTheWall = std::hypot(58.8f - 10.0f, 20.0f) + 4.4f + std::hypot(180.0f - 63.2f, 20.0f);
    EXPECT_NEAR(t.Entry(a).distance, overTheWall, 1.5f);
    // Past the wall it is about the straight line along the ground.
    EXPECT_NEAR(t.Entry(b).distance, RankTestTrack::kFinishX - 100, 3.0f);
    // The racer keeps the path it was measured on, from its NavPoint to the finish.
    ASSERT_GE(a.path.size(), 3u);
    EXPECT_NEAR(a.path.front().x, 10.0f, 0.5f);
    EXPECT_NEAR(a.path.back().x, RankTestTrack::kFinishX, 0.5f);
    EXPECT_FLOAT_EQ(t.Entry(a).distance, NavMeshManager::GetPathDistance(a.path));
    // The HUD hears every published rank.
    EXPECT_EQ(t.hud.calls, (Names{"UpdateRank B 1", "UpdateRank C 2", "UpdateRank A 3"}));
}

TEST(Ranking, LapsCountBeforeDistance) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 150);
    PlayerController& b = t.AddRacer("B", 10);
    PlayerController& c = t.AddRacer("C", 100);
    t.Begin();
    b.currentLapCount = 1;  // a lap ahead, at the start of its second lap
    t.Pass();
    EXPECT_EQ(t.Order(), (Names{"B", "A", "C"}));
    EXPECT_EQ(t.Entry(b).lapCount, 1);
    EXPECT_EQ(t.Entry(a).lapCount, 0);
    EXPECT_EQ(c.playerRank, 3);
}

// A racer that completes a lap (and is taken back to the start) while its path is being computed
// is entered with the laps it had where it was sampled: distance and laps describe one moment, so
// the last rider at the end of a lap never ranks first for a pass with its new lap and the old
// position's few units to go.
TEST(Ranking, LapsAreTakenWhereTheRacerWasSampled) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 170);
    PlayerController& b = t.AddRacer("B", 20);
    t.Begin();
    a.currentLapCount = 1;  // A and B have completed the lap: A near the end of lap 2, B at its start
    b.currentLapCount = 1;
    PlayerController& c = t.AddRacer("C", 178);
    t.nav->InitNavMesh({&c}, {RankTestTrack::kFinishX, 0, 0});
    c.isGamePlaying = true;
    t.Pass();
    ASSERT_EQ(t.Order(), (Names{"A", "B", "C"}));
    // C's turn: sampled at 178 on lap 0; in the frame its path takes it completes the lap and is
    // put back at the start
    t.nav->UpdateRanks();
    for (int frame = 0; frame < 60 && !t.nav->lastUpdateFinished; ++frame) {
        t.world->RunFrame(RankTestTrack::kFrame);
        const qv::NavMeshAgent* probe = t.nav->GetAgent();
        if (c.GetLapCount() == 0 && probe->PathPending() &&
            probe->GetGameObject().GetTransform().Position().x > 175.0f) {
            c.currentLapCount = 1;
            t.Move(c, 0);
        }
    }
    ASSERT_EQ(c.GetLapCount(), 1);
    EXPECT_EQ(t.Entry(c).lapCount, 0) << "the laps of the sampled moment";
    EXPECT_EQ(t.Order(), (Names{"A", "B", "C"}));
    t.Pass();
    EXPECT_EQ(t.Entry(c).lapCount, 1);
    EXPECT_EQ(t.Order(), (Names{"A", "B", "C"})) << "at the start of lap 2, behind both";
}

TEST(Ranking, TiesKeepThePreviousOrder) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 30);
    PlayerController& b = t.AddRacer("B", 30);
    PlayerController& c = t.AddRacer("C", 30);
    t.Begin();
    t.Pass();
    // The first ranking starts from the order of the racers.
    EXPECT_EQ(t.Order(), (Names{"A", "B", "C"}));

    t.Move(c, 120);
    t.Move(b, 80);
    t.Pass();
    EXPECT_EQ(t.Order(), (Names{"C", "B", "A"}));

    // All three side by side again: nobody swaps places, however often it is measured.
    t.Move(a, 140);
    t.Move(b, 140);
    t.Move(c, 140);
    for (int i = 0; i < 3; ++i) {
        t.Pass();
        EXPECT_EQ(t.Order(), (Names{"C", "B", "A"}));
        EXPECT_FLOAT_EQ(t.Entry(a).distance, t.Entry(c).distance);
    }
}

TEST(Ranking, EliminatedRacerKeepsItsLastMeasurement) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 20);
    PlayerController& b = t.AddRacer("B", 100);
    PlayerController& c = t.AddRacer("C", 140);
    t.Begin();
    t.Pass();
    const float aDistance = t.Entry(a).distance;

    // Eliminated (out of the race) and then carried somewhere else: it is not measured again.
    a.isGamePlaying = false;
    a.currentLapCount = 1;
    t.Move(a, 170);
    b.isGamePlaying = false;
    const int frames = t.Pass();
    EXPECT_EQ(frames, 1);  // only C is measured
    EXPECT_FLOAT_EQ(t.Entry(a).distance, aDistance);
    EXPECT_EQ(t.Entry(a).lapCount, 0);
    // With one live racer every entry is still published.
    EXPECT_EQ(t.Order(), (Names{"C", "B", "A"}));
    t.hud.calls.clear();
    t.Pass();
    EXPECT_EQ(t.hud.calls.size(), 3u);
    EXPECT_EQ(c.playerRank, 1);
}

TEST(Ranking, OffMeshRacerEndsThePassEarly) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 20);
    PlayerController& b = t.AddRacer("B", 40);
    PlayerController& c = t.AddRacer("C", 150);
    t.Begin();
    t.Pass();
    const float cBefore = t.Entry(c).distance;
    ASSERT_EQ(t.Order(), (Names{"C", "B", "A"}));

    // B is thrown far above the level; C, after it in the list, keeps its old measurement even
    // though it fell behind A in the meantime.
    t.Move(a, 120);
    t.Move(b, 40, 500);
    t.Move(c, 100);
    const int frames = t.Pass();
    EXPECT_EQ(frames, 1);
    EXPECT_FLOAT_EQ(t.Entry(c).distance, cBefore);
    EXPECT_LT(t.Entry(a).distance, 70.0f);
    EXPECT_EQ(t.Order(), (Names{"C", "A", "B"}));
}

TEST(Ranking, SlowPassIsAbandonedAfterTheBudget) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 10);
    PlayerController& b = t.AddRacer("B", 100);
    t.Begin();
    // One polygon per frame: the first racer's path takes many frames.
    t.nav->GetAgent()->SetSearchStepsPerUpdate(1);
    t.nav->maxCalculateTime = 0.1f;
    t.nav->UpdateRanks();
    const float started = t.nav->lastCalculateTime;
    for (int i = 0; i < 5; ++i) {
        t.world->RunFrame(RankTestTrack::kFrame);
        t.nav->UpdateRanks();  // within the budget: the pass goes on
    }
    EXPECT_FALSE(t.nav->lastUpdateFinished);
    EXPECT_FLOAT_EQ(t.nav->lastCalculateTime, started);
    while (qv::Time::GameTime() - started <= 0.1 + 1e-6)
        t.world->RunFrame(RankTestTrack::kFrame);
    ASSERT_TRUE(t.nav->GetAgent()->PathPending());  // still searching the first racer's path
    t.nav->UpdateRanks();                           // over budget: cut off, a new pass begins at once
    EXPECT_GT(t.nav->lastCalculateTime, started);
    EXPECT_FALSE(t.nav->lastUpdateFinished);
    // Nothing was published by the abandoned pass.
    EXPECT_FLOAT_EQ(t.Entry(a).distance, 0.0f);
    EXPECT_FLOAT_EQ(t.Entry(b).distance, 0.0f);

    // FinishUpdateRanks drops the slow pass too and runs a final one to the end.
    t.nav->GetAgent()->SetSearchStepsPerUpdate(4096);
    t.nav->FinishUpdateRanks();
    for (int i = 0; i < 10 && !t.nav->lastUpdateFinished; ++i)
        t.world->RunFrame(RankTestTrack::kFrame);
    EXPECT_TRUE(t.nav->lastUpdateFinished);
    EXPECT_EQ(t.Order(), (Names{"B", "A"}));
}

TEST(Ranking, PassBudgetFollowsQuality) {
    struct Case {
        int systemMB, graphicsMB;
        float budget;
    };
    for (const Case& c :
         {Case{256, 256, 2.0f}, Case{800, 800, 2.0f}, Case{2000, 1200, 1.0f}, Case{8192, 4096, 0.5f}}) {
        QualityManager::ResetForTests();
        qv::DeviceInfo::SetOverride(c.systemMB, c.graphicsMB);
        RankTestTrack t;
        t.Begin();
        EXPECT_FLOAT_EQ(t.nav->maxCalculateTime, c.budget) << c.systemMB << " MB";
    }
    qv::DeviceInfo::ClearOverrides();
    QualityManager::ResetForTests();
}

TEST(Ranking, LevelWithoutSolidsRanksNothingAndSaysWhy) {
    qv::LogCapture log;
    RankTestTrack t;
    for (qv::Transform* child : t.level->GetTransform().Children())
        child->GetGameObject().SetLayer(qv::Layers::Default);  // nothing on the riding layer
    t.AddRacer("A", 10);
    t.AddRacer("B", 50);
    t.Begin();
    EXPECT_TRUE(t.nav->GetNavMesh()->IsEmpty());
    EXPECT_TRUE(log.Contains("Navigation mesh not built"));
    EXPECT_EQ(t.Pass(), 0);
    EXPECT_EQ(t.Order(), (Names{"A", "B"}));
}

TEST(Ranking, PathDistanceSumsTheLegs) {
    EXPECT_FLOAT_EQ(NavMeshManager::GetPathDistance({}), 0.0f);
    EXPECT_FLOAT_EQ(NavMeshManager::GetPathDistance({{1, 2, 0}}), 0.0f);
    EXPECT_FLOAT_EQ(NavMeshManager::GetPathDistance({{0, 0, 0}, {3, 4, 0}, {3, 10, 0}}), 11.0f);
}

TEST(Ranking, DebugViewListsMeshAndPaths) {
    RankTestTrack t;
    PlayerController& a = t.AddRacer("A", 10);
    t.AddRacer("B", 100);
    t.Begin();
    t.Pass();
    int pathLegs = 0, meshEdges = 0;
    for (const qv::NavDebugLine& l : t.nav->DebugLines())
        (l.kind == qv::NavDebugLine::Kind::Path ? pathLegs : meshEdges)++;
    EXPECT_GT(meshEdges, 4);
    EXPECT_EQ(NavMeshManager::CollectDebugLines(*t.world).size(), t.nav->DebugLines().size());
    EXPECT_EQ(pathLegs, int(a.path.size() - 1) + int(t.racers[1]->path.size() - 1));
    const std::string dump = t.nav->DebugDump();
    EXPECT_NE(dump.find("rank 1: B laps=0 distance="), std::string::npos) << dump;
    EXPECT_NE(dump.find("rank 2: A"), std::string::npos);
    EXPECT_NE(dump.find("poly 0:"), std::string::npos);
}

}  // namespace
}  // namespace quorvex::test
