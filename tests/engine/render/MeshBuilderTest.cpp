// Procedural meshes: closed shapes face outward, every facet is flat, sizes are what was asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/LogCapture.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/NullRenderDevice.h"

namespace qv {
namespace {

// One row of the shape table. The test compares the built mesh with these figures, so they have to
// be worked out by hand and not read from the builder.
struct ShapeCase {
    // Also becomes the test's name suffix, so it must be unique and use letters, digits or
    // underscores.
    std::string name;
    std::function<void(MeshBuilder&)> build;
    glm::vec3 center;      // a point inside (closed shapes)
    glm::vec3 boundsSize;  // expected size of the bounding box
    bool closed;
};

class MeshShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Takes each triangle's direction from the order of its corners and checks the stored normals
// against it, then the side it faces, then the totals for the whole mesh. An error in winding,
// normals, closure or size thus fails its own check.
TEST_P(MeshShapeTest, FacetsAreFlatOutwardAndSized) {
    const ShapeCase& c = GetParam();
    MeshBuilder b;
    c.build(b);
    auto mesh = b.Build(c.name);
    ASSERT_GT(mesh->TriangleCount(), 0);
    const auto& v = mesh->Vertices();
    const auto& idx = mesh->Indices();
    glm::vec3 areaSum(0.0f);
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const MeshVertex& a = v[idx[t]];
        const MeshVertex& bb = v[idx[t + 1]];
        const MeshVertex& cc = v[idx[t + 2]];
        // Its length is twice the triangle's area and its direction follows the winding, so one
        // value serves the flatness, facing and closure checks.
        const glm::vec3 cross = glm::cross(bb.position - a.position, cc.position - a.position);
        // Added before slivers are skipped, so the closure sum covers the whole surface.
        areaSum += cross;
        if (glm::length(cross) < 1e-8f) {
            continue;  // a sliver at a pole has no direction to check
        }
        // Must come after the length test, since normalizing a zero vector gives no usable
        // direction.
        const glm::vec3 n = glm::normalize(cross);
        // Flat: the three corners carry the facet's own normal, and the winding agrees with it.
        for (const MeshVertex* p : {&a, &bb, &cc}) {
            // A dot product of 1 needs a unit normal along the facet's own; reversed winding would
            // give -1.
            EXPECT_NEAR(glm::dot(p->normal, n), 1.0f, 1e-3f) << c.name << " triangle " << t / 3;
        }
        if (c.closed) {
            const glm::vec3 centroid = (a.position + bb.position + cc.position) / 3.0f;
            // The listed closed shapes are convex, so the way from an inner point to a facet's
            // middle always agrees with an outward normal. A hollow or bent shape could fail here
            // without being wrong.
            EXPECT_GT(glm::dot(n, centroid - c.center), 0.0f)
                << c.name << " triangle " << t / 3 << " faces inward";
        }
    }
    if (c.closed) {
        // A closed surface's oriented areas cancel out; a missing or flipped face would not.
        EXPECT_LT(glm::length(areaSum), 1e-3f) << c.name << " is not closed";
    }
    const glm::vec3 size = mesh->LocalBounds().max - mesh->LocalBounds().min;
    EXPECT_NEAR(size.x, c.boundsSize.x, 0.02f) << c.name;
    EXPECT_NEAR(size.y, c.boundsSize.y, 0.02f) << c.name;
    EXPECT_NEAR(size.z, c.boundsSize.z, 0.02f) << c.name;
}

// Mirroring one axis reverses the winding of a triangle, so the shape built through it would face
// inward unless the builder makes up for that.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1));

// Round shapes are polygons, so their bounds depend on the number of sides. The cone has radius 1
// and 7 sides with a corner at +x: the far side reaches only cos(180/7 degrees) = 0.901, which
// makes 1.901 across, and in z it is 2 x 0.975 = 1.95. With 8 or 12 sides corners fall on both
// axes and the full diameter appears. CapsuleAsSphere has a height of twice its radius, so no
// straight part is left between the caps.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshShapeTest,
    ::testing::Values(
        ShapeCase{"Box",
                  [](MeshBuilder& b) {
                      b.Box({1, 2, 3}, {2, 1, 0.5f});
                  },
                  {1, 2, 3},
                  {2, 1, 0.5f},
                  true},
        ShapeCase{"Cylinder", [](MeshBuilder& b) { b.Cylinder({}, 0.5f, 2, 12); }, {}, {1, 2, 1}, true},
        ShapeCase{
            "Cone", [](MeshBuilder& b) { b.Cone({}, 1, 2, 7); }, {0, 0.5f, 0}, {1.901f, 2, 1.95f}, true},
        ShapeCase{"Sphere", [](MeshBuilder& b) { b.Sphere({}, 0.5f, 12, 8); }, {}, {1, 1, 1}, true},
        ShapeCase{"Capsule", [](MeshBuilder& b) { b.Capsule({}, 0.5f, 2, 12, 3); }, {}, {1, 2, 1}, true},
        ShapeCase{
            "CapsuleAsSphere", [](MeshBuilder& b) { b.Capsule({}, 0.5f, 1, 8, 2); }, {}, {1, 1, 1}, true},
        ShapeCase{"Plane", [](MeshBuilder& b) { b.Plane({}, 4, 2, 3); }, {0, -1, 0}, {4, 0, 2}, false},
        ShapeCase{"MirroredBox",
                  [](MeshBuilder& b) {
                      // The transform is set before the box is added, which moves a box centred at
                      // x = 1 to x = -1.
                      b.Transform(kMirror).Box({1, 0, 0}, {1, 1, 1});
                  },
                  {-1, 0, 0},
                  {1, 1, 1},
                  true}),
    [](const ::testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

TEST(MeshBuilderTest, ColourAndTransformApplyToLaterShapesOnly) {
    MeshBuilder b;
    b.Color({1, 0, 0, 1}).Box({}, {1, 1, 1});
    // Read between the two shapes, so it is the index of the second box's first vertex.
    const int firstBox = b.VertexCount();
    b.Color({0, 0, 1, 1}).Transform(glm::translate(glm::mat4(1.0f), {10, 0, 0})).Box({}, {1, 1, 1});
    auto mesh = b.Build("two boxes");
    const auto& v = mesh->Vertices();
    EXPECT_EQ(v.front().color, glm::u8vec4(255, 0, 0, 255));
    // A corner of a unit box lies 0.5 from its centre. The tolerance of 0.51 accepts whichever
    // corner comes first and still tells a box at 0 from one at 10.
    EXPECT_NEAR(v.front().position.x, 0.0f, 0.51f);
    EXPECT_EQ(v[static_cast<std::size_t>(firstBox)].color, glm::u8vec4(0, 0, 255, 255));
    EXPECT_NEAR(v[static_cast<std::size_t>(firstBox)].position.x, 10.0f, 0.51f);
}

TEST(MeshTest, GeometryWithBadIndicesKeepsTheGoodTrianglesAndWarnsOnce) {
    LogCapture log;
    Mesh mesh("broken");
    // Vertex 0 keeps its default position; the other two supply the 1 in x and in y that the
    // bounds check expects.
    std::vector<MeshVertex> v(3);
    v[1].position = {1, 0, 0};
    v[2].position = {0, 1, 0};
    mesh.SetGeometry(v, {0, 1, 2, 0, 1, 7, 2, 1});  // one good, one naming vertex 7, a partial one
    EXPECT_EQ(mesh.TriangleCount(), 1);
    // Two different faults in one call still give a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("broken"));
    EXPECT_EQ(mesh.LocalBounds().max, glm::vec3(1, 1, 0));
}

TEST(MeshTest, ReleasedAfterUploadKeepsCountsAndBoundsAndRefusesALaterDevice) {
    struct Switch {  // the release switch is process-wide: never leak it into other tests
        Switch() { Mesh::SetReleaseAfterUpload(true); }
        // Runs when the test's scope ends, however it is left, so the switch is turned back even
        // after an early return.
        ~Switch() { Mesh::SetReleaseAfterUpload(false); }
    } on;
    LogCapture log;
    auto scenery = MeshBuilder::MakeBox();
    auto skin = MeshBuilder::MakeBox();
    // Has to be set before the upload, which is when the CPU copy is dropped.
    skin->SetDynamic(true);
    const Bounds bounds = scenery->LocalBounds();
    {
        // Lives in its own block, so this device is gone before the later one is created.
        NullRenderDevice device;
        EXPECT_NE(scenery->Upload(device), 0u);
        EXPECT_NE(skin->Upload(device), 0u);
        EXPECT_FALSE(scenery->HasCpuGeometry());
        EXPECT_TRUE(scenery->Vertices().empty());
        // The counts outlive the vertex data: 6 faces of 2 triangles make 12, and 12 x 3 gives 36
        // indices. The 24 vertices checked below are 4 for each face.
        EXPECT_EQ(scenery->TriangleCount(), 12);
        EXPECT_EQ(scenery->IndexCount(), 36);
        EXPECT_EQ(scenery->LocalBounds().max, bounds.max);
        EXPECT_NE(scenery->Upload(device), 0u) << "still drawn from its device copy";
        EXPECT_TRUE(skin->HasCpuGeometry()) << "a dynamic mesh is rewritten: it keeps its copy";
        EXPECT_EQ(skin->Vertices().size(), 24u);
    }
    NullRenderDevice later;
    // The released mesh has nothing left to send to a device that does not hold it, so it returns
    // 0. The second try fails the same way without another log line.
    EXPECT_EQ(scenery->Upload(later), 0u);
    EXPECT_EQ(scenery->Upload(later), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one line for a released mesh on another device";
    // New geometry gives it a CPU copy again, and the new device takes it.
    std::vector<MeshVertex> v(3);
    v[1].position = {1, 0, 0};
    v[2].position = {0, 1, 0};
    scenery->SetGeometry(v, {0, 1, 2});
    EXPECT_NE(scenery->Upload(later), 0u);
    EXPECT_EQ(scenery->TriangleCount(), 1);
    EXPECT_FALSE(scenery->HasCpuGeometry()) << "released again once on the new device";
    // New geometry for an uploaded mesh updates the device copy and is released in turn.
    scenery->SetGeometry(v, {0, 1, 2, 0, 2, 1});
    EXPECT_TRUE(scenery->HasCpuGeometry());
    EXPECT_NE(scenery->Upload(later), 0u);
    EXPECT_FALSE(scenery->HasCpuGeometry());
    EXPECT_EQ(scenery->TriangleCount(), 2);
}

TEST(MeshLibraryTest, PrimitivesAreThereAndUnknownNamesWarnOnce) {
    for (const char* name : {"Box", "Cube", "Cylinder", "Sphere", "Capsule", "Plane", "Quad"}) {
        EXPECT_TRUE(MeshLibrary::Find(name)) << name;
    }
    // Begins after the known names have been looked up, so the count covers just the two failed
    // lookups.
    LogCapture log;
    EXPECT_FALSE(MeshLibrary::Find("NoSuchMesh"));
    EXPECT_FALSE(MeshLibrary::Find("NoSuchMesh"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // A name that has already been warned about can still be registered and is found from then on.
    MeshLibrary::Register("NoSuchMesh", MeshBuilder::MakeBox());
    EXPECT_TRUE(MeshLibrary::Find("NoSuchMesh"));
    // Registering null removes the name, which leaves the shared library as this test found it.
    MeshLibrary::Register("NoSuchMesh", nullptr);
    EXPECT_FALSE(MeshLibrary::Contains("NoSuchMesh"));
}

TEST(MeshLibraryTest, LazyMeshesAreBuiltOnceOnFirstUse) {
    int builds = 0;
    // The builder holds a reference to the local counter, so the entry must not stay pending in
    // the library after this test returns.
    MeshLibrary::RegisterLazy("Lazy/A", [&] {
        ++builds;
        return MeshBuilder::MakeSphere();
    });
    EXPECT_EQ(builds, 0) << "registering builds nothing";
    EXPECT_TRUE(MeshLibrary::Contains("Lazy/A"));
    // Names that are registered but not yet built are listed too.
    const std::vector<std::string> names = MeshLibrary::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Lazy/A"), names.end());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    const std::shared_ptr<Mesh> first = MeshLibrary::Find("Lazy/A");
    ASSERT_TRUE(first);
    // The same pointer comes back, and the counter below confirms that the builder did not run a
    // second time.
    EXPECT_EQ(MeshLibrary::Find("Lazy/A"), first);
    EXPECT_EQ(builds, 1);

    // An eager registration replaces a pending one; a failing build warns once and draws nothing.
    MeshLibrary::RegisterLazy("Lazy/B", [&] {
        ++builds;
        return MeshBuilder::MakeBox();
    });
    MeshLibrary::Register("Lazy/B", MeshBuilder::MakeCylinder());
    MeshLibrary::Find("Lazy/B");
    // Still 1 from Lazy/A, so the replaced builder for Lazy/B never ran.
    EXPECT_EQ(builds, 1);
    // A builder that returns null stands for a failed build.
    MeshLibrary::RegisterLazy("Lazy/C", [] { return std::shared_ptr<Mesh>(); });
    LogCapture log;
    EXPECT_FALSE(MeshLibrary::Find("Lazy/C"));
    EXPECT_FALSE(MeshLibrary::Find("Lazy/C"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The library outlives the test, so its three names are taken out again.
    for (const char* name : {"Lazy/A", "Lazy/B", "Lazy/C"})
        MeshLibrary::Register(name, nullptr);
    EXPECT_FALSE(MeshLibrary::Contains("Lazy/A"));
}

}  // namespace
}  // namespace qv
