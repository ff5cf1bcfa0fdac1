/*
 * Tests the queries that a built qv::NavMesh answers at once: which points snap onto it, how paths
 * pass walls, gaps and blocks, and how their length is measured. A level is built into a mesh,
 * CalculatePath or SamplePosition is asked, and status, corners and length are compared with
 * ranges worked out from the level's geometry. Changing a level in navtest therefore shifts the
 * expected numbers here. Several paths are also tested against the level's boxes with
 * navtest::FirstSolidHit, which does not depend on the mesh.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "NavTestLevels.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshBuilder.h"

namespace {

std::shared_ptr<qv::NavMesh> Quietly(const qv::NavLevelGeometry& level) {
    qv::Log::SetQuiet(true);
    auto mesh = qv::NavMeshBuilder::Build(level);
    qv::Log::SetQuiet(false);
    return mesh;
}

// Height at which the path crosses x = 20 (the wall), or NaN when it never does.
float CrossingHeight(const std::vector<glm::vec3>& corners) {
    for (size_t i = 1; i < corners.size(); ++i) {
        const glm::vec3 a = corners[i - 1], b = corners[i];
        // The product is zero or negative when the leg touches or crosses x = 20; a leg with no
        // change in x is skipped, as it would divide by zero. From (18, 10) to (22, 12) the
        // product is -4 and the height is 10 + 2 * 2 / 4 = 11.
        if ((a.x - 20) * (b.x - 20) <= 0 && a.x != b.x)
            return a.y + (b.y - a.y) * (20 - a.x) / (b.x - a.x);
    }
    // Comparisons with NaN are false, so the caller's checks on the height fail when the path
    // never crosses.
    return std::numeric_limits<float>::quiet_NaN();
}

TEST(NavMeshPath, AWallIsPassedOnlyThroughAGapWideEnoughForTheRacer) {
    struct Case {
        const char* name;
        float gapLow, gapHigh;
        bool passes;
    };
    // A gap that reaches 0 or 20 leaves out the box on that side. The racer's radius is 1.18, so
    // its body is 2.36 wide and does not fit through 2.2.
    const Case cases[] = {
        {"gap at the top", 14, 20, true},
        {"gap in the middle", 8, 14, true},
        {"gap at the bottom", 0, 5, true},
        {"gap of 4 units", 8, 12, true},
        {"gap narrower than the racer (2.2)", 8, 10.2f, false},
        {"no gap", 10, 10, false},
    };
    const glm::vec3 start(5, 4, 0), goal(35, 4, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qv::NavLevelGeometry level = navtest::WallWithGap(c.gapLow, c.gapHigh);
        const auto mesh = Quietly(level);
        ASSERT_FALSE(mesh->IsEmpty());
        const qv::NavMeshPath path = mesh->CalculatePath(start, goal, 2);
        ASSERT_TRUE(path.IsValid());
        EXPECT_EQ(navtest::FirstSolidHit(level, path.Corners()), -1);
        if (c.passes) {
            EXPECT_EQ(path.Status(), qv::NavMeshPathStatus::Complete);
            EXPECT_LT(glm::distance(path.Corners().back(), goal), 1e-3f);
            // Through the opening with room for the racer's body on both sides.
            const float y = CrossingHeight(path.Corners());
            EXPECT_GT(y, c.gapLow + 0.5f);
            EXPECT_LT(y, c.gapHigh - 0.5f);
        } else {
            // Unreachable: the path ends on this side of the wall, at the point nearest the goal.
            EXPECT_EQ(path.Status(), qv::NavMeshPathStatus::Partial);
            EXPECT_LT(path.Corners().back().x, 19.5f);
            EXPECT_GT(path.Corners().back().x, 17.0f);
        }
    }
}

TEST(NavMeshPath, ABlockInTheWayIsWalkedAroundAndCornersAreSceneCoordinates) {
    qv::NavLevelGeometry level;
    level.boundsMin = {-10, 100};  // away from the origin, so a swapped or dropped axis shows
    level.boundsMax = {30, 120};
    // Turned by 45 degrees, the box reaches (2 + 3) * 0.707 = 3.54 from its centre along each
    // axis, and the straight line from start to goal runs through that centre.
    level.solids = {navtest::Box(10, 110, 2, 3, 45)};
    const auto mesh = Quietly(level);
    const glm::vec3 start(-5, 110, 7), goal(25, 110, -3);  // depth is dropped
    const qv::NavMeshPath path = mesh->CalculatePath(start, goal, 2);
    ASSERT_EQ(path.Status(), qv::NavMeshPathStatus::Complete);
    ASSERT_GE(path.Corners().size(), 3u);
    EXPECT_LT(glm::distance(path.Corners().front(), glm::vec3(-5, 110, 0)), 1e-3f);
    EXPECT_LT(glm::distance(path.Corners().back(), glm::vec3(25, 110, 0)), 1e-3f);
    for (const glm::vec3& c : path.Corners()) {
        EXPECT_EQ(c.z, 0.0f);
        EXPECT_GE(c.y, 100.0f);
        EXPECT_LE(c.y, 120.0f);
    }
    EXPECT_EQ(navtest::FirstSolidHit(level, path.Corners()), -1);
    // Straight through would be 30, so more than 30.5 shows a real detour.
    EXPECT_GT(path.Length(), 30.5f);
    EXPECT_LT(path.Length(), 36.0f);  // around the block, not around the room
}

TEST(NavMeshPath, PointsInSolidsOrOutsideTheLevelAreOffTheMesh) {
    struct Case {
        const char* name;
        glm::vec3 point;
        bool onMesh;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The search distance is 2. The block's centre is 5 from its nearest face, and (10, -1.5) is
    // 2.5 below the top of the ground, so both stay off.
    const Case cases[] = {
        {"open air", {5, 25, 0}, true},
        {"racer's centre riding on the ground", {25, 1 + 1.18f, 0}, true},
        {"racer touching the block's side", {35 - 1.18f, 12, 0}, true},
        {"deep inside the block", {40, 12, 0}, false},
        {"below the level", {10, -1.5f, 0}, false},
        {"high above the level", {30, 60, 0}, false},
        {"left of the level", {-10, 15, 0}, false},
        {"non-finite point", {nan, 15, 0}, false},
        {"absurdly far out", {1e30f, -1e30f, 0}, false},
    };
    const auto mesh = Quietly(navtest::Field());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec3 at(-1);
        EXPECT_EQ(mesh->SamplePosition(c.point, 2, &at), c.onMesh);
        if (c.onMesh) {
            EXPECT_LE(glm::distance(at, glm::vec3(c.point.x, c.point.y, 0)), 2.0f);
            EXPECT_EQ(at.z, 0.0f);
        }
        EXPECT_EQ(mesh->CalculatePath(c.point, {5, 25, 0}, 2).IsValid(), c.onMesh);
    }
    // An unlimited search radius finds the nearest mesh point from anywhere finite.
    glm::vec3 at;
    ASSERT_TRUE(mesh->SamplePosition({1e30f, 15, 0}, std::numeric_limits<float>::infinity(), &at));
    EXPECT_NEAR(at.x, 60 - 1.2f, 0.3f);
}

TEST(NavMeshPath, LengthIsTheSumOfTheLegs) {
    struct Case {
        std::vector<glm::vec3> points;
        float length;
    };
    // No point or a single one has no legs and gives 0. A repeated point adds nothing, as in 5 + 0
    // + 4 = 9, and depth counts, as in the last case.
    const Case cases[] = {
        {{}, 0},
        {{{3, 4, 0}}, 0},
        {{{0, 0, 0}, {3, 4, 0}}, 5},
        {{{0, 0, 0}, {3, 4, 0}, {3, 4, 0}, {3, 0, 0}}, 9},
        {{{1, 1, 1}, {1, 1, 3}}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(qv::NavMeshPath::Length(c.points), c.length);
        EXPECT_FLOAT_EQ(qv::NavMeshPath(c.points, qv::NavMeshPathStatus::Complete).Length(), c.length);
    }
    // An open line of sight gives exactly the straight distance; a detour gives more.
    const auto mesh = Quietly(navtest::Field());
    const qv::NavMeshPath straight = mesh->CalculatePath({5, 25, 0}, {55, 27, 0}, 2);
    ASSERT_EQ(straight.Corners().size(), 2u);
    EXPECT_NEAR(straight.Length(), std::hypot(50.0f, 2.0f), 1e-3f);
    const qv::NavMeshPath detour = mesh->CalculatePath({30, 12, 0}, {50, 12, 0}, 2);
    ASSERT_EQ(detour.Status(), qv::NavMeshPathStatus::Complete);
    EXPECT_GT(detour.Corners().size(), 2u);
    // The direct 20 units run through the block. Just touching its upper corners takes 7.07 + 10 +
    // 7.07 = 24.14, so 22 is a loose lower bound.
    EXPECT_GT(detour.Length(), 20.0f + 2.0f);
    EXPECT_FLOAT_EQ(detour.Length(), qv::NavMeshPath::Length(detour.Corners()));
}

// The floor openings alternate between the right and the left end, so a path from bottom left to
// top left crosses all eight lanes. Missing one would give about 7 * 600 = 4200, under the lower
// limit of 8 * 560 = 4480.
TEST(NavMeshPath, TheTowerIsClimbedLaneByLane) {
    const qv::NavLevelGeometry level = navtest::Tower();
    const auto mesh = Quietly(level);
    const qv::NavMeshPath path = mesh->CalculatePath(navtest::TowerStart(), navtest::TowerGoal(), 2);
    ASSERT_EQ(path.Status(), qv::NavMeshPathStatus::Complete);
    EXPECT_EQ(navtest::FirstSolidHit(level, path.Corners()), -1);
    // Eight lanes of nearly 600 units each, every floor passed at its opening.
    EXPECT_GT(path.Length(), 8 * 560.0f);
    EXPECT_LT(path.Length(), 8 * 640.0f);
}

}  // namespace
