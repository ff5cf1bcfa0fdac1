// Track piece skins at the sizes levels give them, and at sizes no level should: the mesh follows
// the piece's size up to a limit, and a kept fuzz input (a wall a million units long) builds and
// runs with bounded meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogCapture.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/app/GameApp.h"
#include "game/presentation/PieceSkin.h"

namespace quorvex {
namespace {

// The most triangles a skin may have: the busiest block budget (2,048 boxes of 12) with room.
constexpr int kMostTriangles = 30000;

int SkinWarnings(const qv::LogCapture& log) {
    int n = 0;
    for (const qv::LogEntry& e : log.Entries())
        n += e.text.find("larger than any level needs") != std::string::npos ? 1 : 0;
    return n;
}

TEST(PieceSkinTest, MeshesFollowThePieceSizeUpToALimit) {
    const glm::vec3 groundLo{0, -2, -2}, groundHi{1, 0, 2}, wallLo{0, 0, -2}, wallHi{1, 1, 2};
    // The longest shipped ground, 548 units: 92 faces of at most 6 units along it, 4 sides each
    // (2 triangles), and the two ends.
    auto ground = PieceSkin::MeshFor(PieceSkinKind::Road, groundLo, groundHi, {548, 1, 1});
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->TriangleCount(), 92 * 4 * 2 + 2 * 2);
    // Twice as long, twice the faces (1,096 / 6 is 182.7): below the limit, detail is kept.
    auto longer = PieceSkin::MeshFor(PieceSkinKind::Road, groundLo, groundHi, {1096, 1, 1});
    EXPECT_EQ(longer->TriangleCount(), 183 * 4 * 2 + 2 * 2);

    qv::LogCapture log;
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        PieceSkinKind kind;
        glm::vec3 lo, hi, scale;
    };
    const Case huge[] = {
        {PieceSkinKind::Block, wallLo, wallHi, {1e6f, 30, 1}},  // the fuzz finding: 1.2 GB before
        {PieceSkinKind::Block, wallLo, wallHi, {2, 1e6f, 1}},   // a million stone courses
        {PieceSkinKind::Block, wallLo, wallHi, {1e6f, 1e6f, 1}},
        {PieceSkinKind::Road, groundLo, groundHi, {1e9f, 1, 1}},
        {PieceSkinKind::Markings, groundLo, groundHi, {1e9f, 1, 1}},
        {PieceSkinKind::Block, {0, -inf, -2}, {nan, inf, 2}, {1, 1, 1}},  // a box no number describes
        {PieceSkinKind::Road, {-1e30f, 0, -2}, {1e30f, 1, 2}, {1e30f, 1, 1}},
    };
    for (const Case& c : huge) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << " x " << c.scale.y);
        auto mesh = PieceSkin::MeshFor(c.kind, c.lo, c.hi, c.scale);
        ASSERT_NE(mesh, nullptr);
        EXPECT_LE(mesh->TriangleCount(), kMostTriangles);
    }
    // Named once per run (earlier tests in this process may have used it up already).
    EXPECT_LE(SkinWarnings(log), 1);
}

TEST(PieceSkinTest, KeptLevelInputsBuildAndRunWithBoundedMeshes) {
    qv::LogCapture log;
    qv::Log::SetQuiet(true);
    const std::filesystem::path savedRoot = qv::Resources::Root();  // a copy: SetRoot replaces it
    qv::Resources::SetRoot(QV_ASSET_ROOT);
    GameApp::RegisterComponents();
    const auto dir = std::filesystem::path(QV_TEST_DATA) / "level_regressions";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        ++inputs;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // As the level fuzzer runs an input: the level with physics, awake, two frames.
        auto level = qv::TemplateLoader::Parse(bytes.str(), "Prefabs/Levels/regression");
        if (!level) {
            EXPECT_GE(log.Count(qv::LogLevel::Error), 1) << "a refusal is never silent";
            continue;
        }
        qv::World world;
        qv::PhysicsWorld physics(world);
        level->InstantiateRoots(world);
        world.RunFrame(1.0 / 60.0);
        world.RunFrame(1.0 / 60.0);
        int skins = 0;
        for (const auto& o : world.Objects()) {
            const auto* renderer = o->GetComponent<qv::MeshRenderer>();
            if (!o->GetComponent<PieceSkin>() || !renderer || !renderer->GetMesh())
                continue;
            EXPECT_LE(renderer->GetMesh()->TriangleCount(), kMostTriangles) << o->Path();
            ++skins;
        }
        EXPECT_GT(skins, 0);
    }
    EXPECT_GT(inputs, 0);
    qv::Resources::SetRoot(savedRoot);
}

}  // namespace
}  // namespace quorvex
