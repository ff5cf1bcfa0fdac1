/*
 * Checks what qv::NavMeshBuilder::Build refuses, what it logs, and the shape and repeatability of
 * the meshes it returns. Bad input runs through a table whose rows use With and Cell to spoil one
 * part of an otherwise usable level or settings. Good levels come from navtest, and their meshes
 * are judged by outlines, debug dumps and paths. Build reports through the log, which is shared,
 * so a test either holds a LogCapture across the build or mutes the log around it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "NavTestLevels.h"
#include "engine/core/LogCapture.h"
#include "engine/nav/NavDebugView.h"
#include "engine/nav/NavMeshBuilder.h"

namespace {
using navtest::Box;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// logFragment has to occur somewhere in the one warning that Build logs; the rest of the text is
// free.
struct BadInput {
    const char* name;
    qv::NavLevelGeometry level;
    qv::NavMeshBuildSettings settings;
    const char* logFragment;
};

// The default bounds are a valid 40 x 20 room, so a case that passes only solids can fail on the
// solids alone.
qv::NavLevelGeometry With(std::vector<qv::NavBox> solids, glm::vec2 lo = {0, 0}, glm::vec2 hi = {40, 20}) {
    qv::NavLevelGeometry level;
    level.boundsMin = lo;
    level.boundsMax = hi;
    level.solids = std::move(solids);
    return level;
}

qv::NavMeshBuildSettings Cell(float size) {
    qv::NavMeshBuildSettings s;
    s.cellSize = size;
    return s;
}

TEST(NavMeshBuilder, BadInputLogsOneWarningAndGivesAnEmptyMeshThatAnswersNothing) {
    // A 4 x 4 box in the middle of the default room is valid, so a case that uses it has to fail
    // for its other values.
    const qv::NavBox ok = Box(20, 10, 2, 2);
    const BadInput cases[] = {
        {"no boxes", With({}), {}, "no solid boxes"},
        {"NaN centre", With({ok, Box(kNaN, 3, 1, 1)}), {}, "solid box 1 has a non-finite value"},
        {"infinite half extent", With({Box(5, 5, kInf, 1)}), {}, "non-finite"},
        {"NaN angle", With({Box(5, 5, 1, 1, kNaN)}), {}, "non-finite"},
        {"negative half extents", With({Box(5, 5, -1, 1)}), {}, "negative half extents"},
        {"NaN bounds", With({ok}, {kNaN, 0}, {40, 20}), {}, "bounds are not finite"},
        {"infinite bounds", With({ok}, {0, 0}, {kInf, 20}), {}, "bounds are not finite"},
        {"inverted bounds", With({ok}, {40, 0}, {0, 20}), {}, "bounds are empty"},
        {"flat bounds", With({ok}, {0, 5}, {40, 5}), {}, "bounds are empty"},
        {"huge bounds", With({ok}, {-1e6f, -1e6f}, {1e6f, 1e6f}), {}, "too large"},
        {"long thin bounds", With({ok}, {0, 0}, {20000, 20}), {}, "too large"},
        {"zero cell size", With({ok}), Cell(0), "cell size"},
        {"NaN cell size", With({ok}), Cell(kNaN), "cell size"},
        {"agent larger than the level", With({ok}),
         [] {
             // Only the radius departs from the defaults: 500 cannot fit in a room of 40 x 20.
             qv::NavMeshBuildSettings s;
             s.agentRadius = 500;
             return s;
         }(),
         "wide enough for the agent (clearance 500)"},
        {"negative thread count", With({ok}),
         [] {
             qv::NavMeshBuildSettings s;
             s.buildThreads = -1;
             return s;
         }(),
         "build threads"},
        {"room narrower than the racer", With({ok}, {0, 0}, {40, 2}), {}, "wide enough for the agent"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture starts before the build and is renewed for each case, so the count of one
        // entry belongs to this build alone.
        qv::LogCapture log;
        const std::shared_ptr<qv::NavMesh> mesh = qv::NavMeshBuilder::Build(c.level, c.settings);
        // A failed build returns an empty mesh and not null, so callers can query it without a
        // null check; the queries then find nothing.
        ASSERT_NE(mesh, nullptr);
        EXPECT_TRUE(mesh->IsEmpty());
        EXPECT_EQ(mesh->PolygonCount(), 0);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, qv::LogLevel::Warning);
        EXPECT_NE(log.Entries()[0].text.find(c.logFragment), std::string::npos) << log.Entries()[0].text;
        EXPECT_FALSE(mesh->SamplePosition({10, 10, 0}, 5));
        EXPECT_FALSE(mesh->CalculatePath({5, 5, 0}, {35, 5, 0}, 5).IsValid());
        EXPECT_TRUE(mesh->PolygonOutlines().empty());
        EXPECT_TRUE(qv::NavDebugView::MeshLines(*mesh).empty());
    }
}

TEST(NavMeshBuilder, BuildLogsTimeAndPolygonCount) {
    qv::LogCapture log;
    const auto mesh = qv::NavMeshBuilder::Build(navtest::Field());
    ASSERT_FALSE(mesh->IsEmpty());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].level, qv::LogLevel::Plain);
    const std::string expected =
        "Navigation mesh: " + std::to_string(mesh->PolygonCount()) + " polygons from 3 solids in ";
    // The time differs from run to run, so the text before it and the text after it are checked
    // apart.
    EXPECT_EQ(log.Entries()[0].text.rfind(expected, 0), 0u) << log.Entries()[0].text;
    // The field is 60 x 30, which at a cell size of 0.5 gives 120 x 60 cells.
    EXPECT_NE(log.Entries()[0].text.find(" ms (120 x 60 cells of 0.5, 2 tiles)"), std::string::npos)
        << log.Entries()[0].text;
}

TEST(NavMeshBuilder, PolygonsLieInTheFreeSpaceOfTheBoundsInThePlane) {
    for (const qv::NavLevelGeometry& level :
         {navtest::Field(), navtest::WallWithGap(8, 14), navtest::Tower()}) {
        qv::Log::SetQuiet(true);
        const auto mesh = qv::NavMeshBuilder::Build(level);
        qv::Log::SetQuiet(false);
        ASSERT_FALSE(mesh->IsEmpty());
        const auto polys = mesh->PolygonOutlines();
        ASSERT_EQ(int(polys.size()), mesh->PolygonCount());
        for (const auto& poly : polys) {
            ASSERT_GE(poly.size(), 3u);
            // The mean of the corners stands for the polygon's inside. With a margin of 0, Inside
            // counts just the points strictly within a box.
            glm::vec3 centroid(0.0f);
            for (const glm::vec3& v : poly) {
                EXPECT_EQ(v.z, 0.0f);
                EXPECT_GE(v.x, level.boundsMin.x);
                EXPECT_LE(v.x, level.boundsMax.x);
                EXPECT_GE(v.y, level.boundsMin.y);
                EXPECT_LE(v.y, level.boundsMax.y);
                centroid += v;
            }
            centroid /= float(poly.size());
            // A polygon's inside keeps clear of every solid (its corners may sit near one).
            for (const qv::NavBox& box : level.solids)
                EXPECT_FALSE(navtest::Inside(box, centroid, 0.0f)) << centroid.x << ", " << centroid.y;
        }
    }
}

TEST(NavMeshBuilder, SameInputGivesTheSameMeshAndPathOnAnyThreadCount) {
    qv::Log::SetQuiet(true);
    qv::NavMeshBuildSettings oneThread, fourThreads;
    oneThread.buildThreads = 1;
    fourThreads.buildThreads = 4;
    const auto a = qv::NavMeshBuilder::Build(navtest::Tower(), oneThread);
    const auto b = qv::NavMeshBuilder::Build(navtest::Tower(), fourThreads);
    // The third build leaves the thread count at its default, which must not change the result
    // either.
    const auto c = qv::NavMeshBuilder::Build(navtest::Tower());
    qv::Log::SetQuiet(false);
    ASSERT_FALSE(a->IsEmpty());
    // Comparing the dumps as text catches a difference in anything that DumpMesh prints.
    EXPECT_EQ(qv::NavDebugView::DumpMesh(*a), qv::NavDebugView::DumpMesh(*b));
    EXPECT_EQ(qv::NavDebugView::DumpMesh(*a), qv::NavDebugView::DumpMesh(*c));
    const qv::NavMeshPath pa = a->CalculatePath(navtest::TowerStart(), navtest::TowerGoal(), 2);
    ASSERT_TRUE(pa.IsValid());
    EXPECT_EQ(b->CalculatePath(navtest::TowerStart(), navtest::TowerGoal(), 2).Corners(), pa.Corners());
    // Asking the same mesh again repeats it too (the query object keeps no state between calls).
    EXPECT_EQ(a->CalculatePath(navtest::TowerStart(), navtest::TowerGoal(), 2).Corners(), pa.Corners());
}

}  // namespace
