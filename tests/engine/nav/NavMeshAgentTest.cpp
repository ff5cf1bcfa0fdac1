/*
 * Exercises path requests made through qv::NavMeshAgent inside a running qv::World, then the lines
 * and text that qv::NavDebugView makes from such meshes and agents. A typical run builds a mesh,
 * attaches an agent with MakeAgent, puts it on the mesh with Warp, calls SetDestination and then
 * runs frames, because a request is answered by a later frame and not by the call. Warp has to
 * succeed first, since an agent off the mesh refuses requests. Agents made in one test share the
 * fixture's world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include <glm/geometric.hpp>

#include "NavTestLevels.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/nav/NavDebugView.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Build logs a line for the mesh, so the log is muted during the build. Logging is on afterwards,
// whatever it was before the call.
std::shared_ptr<qv::NavMesh> Quietly(const qv::NavLevelGeometry& level) {
    qv::Log::SetQuiet(true);
    auto mesh = qv::NavMeshBuilder::Build(level);
    qv::Log::SetQuiet(false);
    return mesh;
}

class NavMeshAgentTest : public ::testing::Test {
  protected:
    qv::NavMeshAgent* MakeAgent(const std::shared_ptr<qv::NavMesh>& mesh, const char* name = "Probe") {
        auto* agent = world.CreateObject(name)->AddComponent<qv::NavMeshAgent>();
        agent->SetNavMesh(mesh);
        return agent;
    }
    // Runs frames until the agent's request is no longer pending; returns how many it took.
    int FramesUntilDone(qv::NavMeshAgent& agent, int limit = 1000) {
        int frames = 0;
        // The limit keeps a request that never finishes from hanging the test; the result then
        // equals limit. With nothing pending no frame runs and the result is 0.
        while (agent.PathPending() && frames < limit) {
            world.RunFrame(kFrame);
            ++frames;
        }
        return frames;
    }
    qv::World world;
};

TEST_F(NavMeshAgentTest, ARequestIsPendingUntilTheNextFrameThenMatchesTheImmediatePath) {
    const auto mesh = Quietly(navtest::Field());
    qv::NavMeshAgent* agent = MakeAgent(mesh);
    // The start has a depth of 4 so that Warp can be seen to drop it: the agent ends at (30, 12,
    // 0). The block spans x 35 to 45 at this height, so the path has to bend.
    const glm::vec3 start(30, 12, 4), goal(50, 12, 0);
    ASSERT_TRUE(agent->Warp(start));
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Position(), glm::vec3(30, 12, 0));
    EXPECT_EQ(agent->GetTransform().Position(), agent->Position());

    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_TRUE(agent->PathPending());
    EXPECT_FALSE(agent->HasPath());
    // While no path is known the distance is infinite, not 0, so a check for being close to the
    // goal cannot pass early.
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
    EXPECT_EQ(FramesUntilDone(*agent), 1);
    ASSERT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), qv::NavMeshPathStatus::Complete);
    EXPECT_EQ(agent->Destination(), goal);

    // Using the agent's own snap distance makes both queries attach the ends to the mesh alike.
    const qv::NavMeshPath now = mesh->CalculatePath(start, goal, agent->SnapDistance());
    EXPECT_EQ(agent->Path().Corners(), now.Corners());
    EXPECT_FLOAT_EQ(agent->RemainingDistance(), now.Length());
    qv::NavMeshPath viaAgent;
    EXPECT_TRUE(agent->CalculatePath(goal, viaAgent));
    EXPECT_EQ(viaAgent.Corners(), now.Corners());
}

TEST_F(NavMeshAgentTest, ASmallSearchBudgetSpreadsTheSearchOverFramesWithTheSameResult) {
    const auto mesh = Quietly(navtest::Tower());
    const qv::NavMeshPath now = mesh->CalculatePath(navtest::TowerStart(), navtest::TowerGoal(), 2);
    ASSERT_EQ(now.Status(), qv::NavMeshPathStatus::Complete);
    int framesFirst = 0;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        qv::NavMeshAgent* agent = MakeAgent(mesh);
        agent->SetSearchStepsPerUpdate(16);
        ASSERT_TRUE(agent->Warp(navtest::TowerStart()));
        ASSERT_TRUE(agent->SetDestination(navtest::TowerGoal()));
        const int frames = FramesUntilDone(*agent);
        EXPECT_GT(frames, 2);
        // 1000 is the limit in FramesUntilDone, so reaching it would mean the search did not
        // finish.
        EXPECT_LT(frames, 1000);
        if (run == 0)
            framesFirst = frames;
        EXPECT_EQ(frames, framesFirst);  // a step count, not a clock: every run takes as many frames
        EXPECT_EQ(agent->Path().Corners(), now.Corners());
        qv::GameObject::Destroy(&agent->GetGameObject());
    }
}

TEST_F(NavMeshAgentTest, RequestsAreRefusedOffTheMeshAndADestinationInASolidIsReportedOnce) {
    const auto mesh = Quietly(navtest::Field());
    const auto empty = Quietly({});
    ASSERT_TRUE(empty->IsEmpty());
    struct Case {
        const char* name;
        std::shared_ptr<qv::NavMesh> mesh;
        glm::vec3 at;
        bool onMesh;
    };
    // (40, 12) is the block's centre, 5 units from its nearest face, and y = 80 is 50 above the
    // top bound, so neither may be snapped onto the mesh.
    const Case cases[] = {
        {"no mesh", nullptr, {30, 20, 0}, false},     {"empty mesh", empty, {30, 20, 0}, false},
        {"inside a solid", mesh, {40, 12, 0}, false}, {"outside the level", mesh, {30, 80, 0}, false},
        {"open air", mesh, {30, 20, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qv::NavMeshAgent* agent = MakeAgent(c.mesh);
        EXPECT_EQ(agent->Warp(c.at), c.onMesh);
        EXPECT_EQ(agent->IsOnNavMesh(), c.onMesh);
        EXPECT_EQ(agent->GetTransform().Position(), agent->Position());
        if (!c.onMesh) {
            EXPECT_EQ(agent->Position(), c.at);  // left where it was put, for the debug view
            EXPECT_FALSE(agent->SetDestination({5, 25, 0}));
            EXPECT_FALSE(agent->PathPending());
            qv::NavMeshPath p;
            EXPECT_FALSE(agent->CalculatePath({5, 25, 0}, p));
            EXPECT_FALSE(p.IsValid());
        }
    }

    qv::NavMeshAgent* agent = MakeAgent(mesh, "Ranker");
    ASSERT_TRUE(agent->Warp({30, 20, 0}));
    ASSERT_TRUE(agent->SetDestination({5, 25, 0}));
    FramesUntilDone(*agent);
    ASSERT_TRUE(agent->HasPath());
    qv::LogCapture log;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(agent->SetDestination({40, 12, 0}));
        EXPECT_FALSE(agent->HasPath());  // a refused request drops the old path
    }
    // Three refusals of the same destination leave one warning, so a caller that asks again every
    // frame does not flood the log.
    EXPECT_EQ(log.Count(qv::LogLevel::Warning), 1);
    EXPECT_TRUE(
        log.Contains(qv::LogLevel::Warning, "Navigation agent on Ranker: destination (40.00, 12.00)"));

    // Detaching the mesh takes the agent off it.
    agent->SetNavMesh(nullptr);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 25, 0}));
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationGivesAPartialPathAndWarpCancelsARequest) {
    // With both gap edges at 10 the two boxes meet, 0 to 10 and 10 to 20, and close the wall.
    const auto mesh = Quietly(navtest::WallWithGap(10, 10));
    qv::NavMeshAgent* agent = MakeAgent(mesh);
    ASSERT_TRUE(agent->Warp({5, 4, 0}));
    ASSERT_TRUE(agent->SetDestination({35, 4, 0}));
    FramesUntilDone(*agent);
    ASSERT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->PathStatus(), qv::NavMeshPathStatus::Partial);
    EXPECT_LT(agent->Path().Corners().back().x, 19.5f);

    ASSERT_TRUE(agent->SetDestination({5, 15, 0}));
    ASSERT_TRUE(agent->Warp({6, 4, 0}));
    EXPECT_FALSE(agent->PathPending());
    // A frame is run to show that the cancelled request is not answered later.
    world.RunFrame(kFrame);
    EXPECT_FALSE(agent->HasPath());
    agent->ResetPath();
    EXPECT_TRUE(std::isinf(agent->RemainingDistance()));
}

TEST_F(NavMeshAgentTest, DebugViewShowsEachPolygonEdgeOnceAndEveryAgentsLastPath) {
    const qv::NavLevelGeometry level = navtest::Field();
    const auto mesh = Quietly(level);
    const std::vector<qv::NavDebugLine> lines = qv::NavDebugView::MeshLines(*mesh);
    ASSERT_FALSE(lines.empty());
    // Edges are stored with their direction, so each line is checked both as drawn and reversed:
    // after (0, 0) to (1, 0), neither that edge nor (1, 0) to (0, 0) may follow. A line of zero
    // length would fail too, as it is its own reverse.
    std::set<std::tuple<float, float, float, float>> seen;
    int boundary = 0;
    for (const qv::NavDebugLine& l : lines) {
        EXPECT_EQ(l.from.z, 0.0f);
        EXPECT_EQ(l.to.z, 0.0f);
        const auto a = std::make_tuple(l.from.x, l.from.y, l.to.x, l.to.y);
        const auto b = std::make_tuple(l.to.x, l.to.y, l.from.x, l.from.y);
        EXPECT_TRUE(seen.insert(a).second && !seen.count(b)) << "edge drawn twice";
        boundary += l.kind == qv::NavDebugLine::Kind::MeshBoundary;
    }
    EXPECT_GT(boundary, 0);
    EXPECT_LT(boundary, int(lines.size()));  // polygons share edges too

    const std::string dump = qv::NavDebugView::DumpMesh(*mesh);
    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    EXPECT_EQ(dump.rfind("navmesh polygons=" + std::to_string(mesh->PolygonCount()), 0), 0u);
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), mesh->PolygonCount() + 1);
    EXPECT_NE(dump.find("\npoly 0: ("), std::string::npos);

    qv::NavMeshAgent* first = MakeAgent(mesh, "First");
    qv::NavMeshAgent* second = MakeAgent(mesh, "Second");
    ASSERT_TRUE(first->Warp({30, 12, 0}) && first->SetDestination({50, 12, 0}));
    ASSERT_TRUE(second->Warp({5, 25, 0}) && second->SetDestination({55, 27, 0}));
    world.RunFrame(kFrame);
    const std::vector<qv::NavDebugLine> legs = qv::NavDebugView::AgentPathLines(world);
    const auto& c1 = first->Path().Corners();
    const auto& c2 = second->Path().Corners();
    // A path of n corners has n - 1 legs. The first agent's legs come first, which lets the loop
    // index them from 0.
    ASSERT_EQ(legs.size(), c1.size() - 1 + c2.size() - 1);
    for (size_t i = 0; i + 1 < c1.size(); ++i) {
        EXPECT_EQ(legs[i].from, c1[i]);
        EXPECT_EQ(legs[i].to, c1[i + 1]);
        EXPECT_EQ(legs[i].kind, qv::NavDebugLine::Kind::Path);
    }
    EXPECT_EQ(legs.back().to, c2.back());
    const std::string agents = qv::NavDebugView::DumpAgents(world);
    EXPECT_NE(agents.find("agent First onMesh=1 pending=0 path=complete"), std::string::npos) << agents;
    // The way is clear, so the path is one leg of sqrt(50 * 50 + 2 * 2) = 50.04.
    EXPECT_NE(agents.find("agent Second onMesh=1 pending=0 path=complete length=50.04 corners: (5.00, 25.00) "
                          "(55.00, 27.00)\n"),
              std::string::npos)
        << agents;
}

}  // namespace
