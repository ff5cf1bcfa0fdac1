// Skinned geometry follows its bones: posed relative to the renderer's object, an empty slot or a
// destroyed bone hides that bone's part and the rest still draws.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace qv::test {
namespace {

// Two unit boxes, one per bone, each built around its bone's origin.
std::shared_ptr<SkinnedMesh> TwoParts() {
    auto m = std::make_shared<SkinnedMesh>();
    m->name = "two";
    m->boneNames = {"A", "B"};
    for (std::uint16_t b = 0; b < 2; ++b) {
        auto box = MeshBuilder::MakeBox();
        // Taken before the vertices are appended. Each box numbers its own vertices from 0, so the
        // second box's indices must be shifted by the size of the first.
        const auto base = std::uint32_t(m->vertices.size());
        m->vertices.insert(m->vertices.end(), box->Vertices().begin(), box->Vertices().end());
        // Runs parallel to the vertices, one bone number for each; the tests use the same index
        // for both lists.
        m->vertexBones.insert(m->vertexBones.end(), box->Vertices().size(), b);
        for (std::uint32_t i : box->Indices())
            m->indices.push_back(base + i);
    }
    return m;
}

class SkinnedMeshRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root = world.CreateObject("Skin");
        // An offset far from the origin exposes a pose left in world space. Relative to this
        // object, bone A at (103, 0, 0) must appear at (3, 0, 0) and bone B at (100, 5, 0) at (0,
        // 5, 0).
        root->GetTransform().SetPosition({100, 0, 0});
        a = world.CreateObject("A");
        b = world.CreateObject("B");
        a->GetTransform().SetPosition({103, 0, 0});
        b->GetTransform().SetPosition({100, 5, 0});
        // A quarter turn about Z takes the normal (1, 0, 0) to (0, 1, 0). The box is built around
        // its bone's origin, so its centre stays put.
        b->GetTransform().SetLocalEulerAngles({0, 0, 90});
        skin = root->AddComponent<SkinnedMeshRenderer>();
        skin->SetSharedMesh(TwoParts());
    }
    // Centre of the posed vertices of bone `bone`.
    glm::vec3 Centre(int bone) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        const auto& src = *skin->SharedMesh();
        const auto& v = skin->GetMesh()->Vertices();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (src.vertexBones[i] == bone) {
                sum += v[i].position;
                ++n;
            }
        // A hidden part must keep its vertices in the posed mesh: they are still counted here, and
        // their sum is zero. If they were dropped, n would be 0 and the result NaN, which equals
        // nothing.
        return sum / float(n);
    }
    World world;
    GameObject *root = nullptr, *a = nullptr, *b = nullptr;
    SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedMeshRendererTest, PartsFollowTheirBonesRelativeToTheRenderer) {
    EXPECT_EQ(skin->GetMesh(), nullptr) << "nothing draws before the bones are given";
    skin->SetBones({&a->GetTransform(), &b->GetTransform()});
    ASSERT_NE(skin->GetMesh(), nullptr);
    EXPECT_NEAR(glm::distance(Centre(0), glm::vec3(3, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(Centre(1), glm::vec3(0, 5, 0)), 0.0f, 1e-4f);
    // A turned bone turns its part's normals with it.
    for (std::size_t i = 0; i < skin->GetMesh()->Vertices().size(); ++i) {
        const MeshVertex& src = skin->SharedMesh()->vertices[i];
        const MeshVertex& out = skin->GetMesh()->Vertices()[i];
        if (skin->SharedMesh()->vertexBones[i] == 1 && src.normal == glm::vec3(1, 0, 0)) {
            EXPECT_NEAR(out.normal.y, 1.0f, 1e-5f);
        }
    }
    a->GetTransform().SetPosition({100, -2, 0});
    world.RunFrame(1.0 / 60);  // LateUpdate poses again
    EXPECT_NEAR(glm::distance(Centre(0), glm::vec3(0, -2, 0)), 0.0f, 1e-4f);
}

TEST_F(SkinnedMeshRendererTest, AnEmptySlotOrADestroyedBoneHidesOnlyThatPart) {
    skin->SetBones({nullptr, &b->GetTransform()});
    ASSERT_NE(skin->GetMesh(), nullptr);
    EXPECT_EQ(Centre(0), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(Centre(1), glm::vec3(0, 5, 0)), 0.0f, 1e-4f);
    // Fills slot 0 again, so that both parts are shown before B is destroyed.
    skin->SetBones({&a->GetTransform(), &b->GetTransform()});
    GameObject::Destroy(b);
    world.RunFrame(1.0 / 60);
    // Posing explicitly after the frame keeps the check independent of whether LateUpdate ran
    // before or after the object went away.
    skin->UpdateSkin();
    EXPECT_EQ(Centre(1), glm::vec3(0.0f));
    EXPECT_NEAR(glm::distance(Centre(0), glm::vec3(3, 0, 0)), 0.0f, 1e-4f);
    GameObject::Destroy(a);
    world.RunFrame(1.0 / 60);
    skin->UpdateSkin();
    // Differs from the single hidden part above: once no bone is left, the mesh itself is null, as
    // it was before any bones were set.
    EXPECT_EQ(skin->GetMesh(), nullptr) << "no bone left: nothing to draw";
}

}  // namespace
}  // namespace qv::test
