// Stand-in shapes for track pieces and riders that have no art yet.
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/devtools/PreviewRace.h"
#include "game/racer/RaceHarness.h"

namespace quorvex::test {
namespace {

TEST(PreviewRace, PiecesWithoutArtGetABoxOfTheirColliderAndArtIsLeftAlone) {
    RaceHarness h;
    qv::World& w = h.GetWorld();
    qv::GameObject* root = w.CreateObject("Track");
    qv::GameObject* ground = w.CreateObject("Ground", root);
    ground->SetLayer(10);
    auto* box = ground->AddComponent<qv::BoxCollider>();
    // Three different sides, so a box with swapped axes would not match the size expected below.
    box->SetSize({3, 2, 4});
    qv::GameObject* trigger = w.CreateObject("Trigger", root);
    trigger->AddComponent<qv::BoxCollider>()->SetTrigger(true);
    qv::GameObject* dressed = w.CreateObject("Dressed", root);
    dressed->AddComponent<qv::BoxCollider>();
    // The renderer sits on a child, so the search for art has to look below the piece that holds
    // the collider.
    w.CreateObject("Art", dressed)->AddComponent<qv::MeshRenderer>();

    EXPECT_EQ(PreviewRace::AddTrackStandIns(*root), 1) << "only the solid piece without art";
    qv::MeshRenderer* standIn = ground->GetComponentInChildren<qv::MeshRenderer>();
    ASSERT_NE(standIn, nullptr);
    EXPECT_EQ(standIn->GetGameObject().Layer(), 10);
    EXPECT_EQ(glm::vec3(standIn->SharedMaterial()->Color()), PreviewRace::kRoadColor);
    // The size is read from the mesh itself: a unit box stretched by its transform would fail
    // here.
    const qv::Bounds b = standIn->GetMesh()->LocalBounds();
    EXPECT_EQ(b.max - b.min, glm::vec3(3, 2, 4)) << "the collider's size";
    EXPECT_EQ(trigger->GetComponentInChildren<qv::MeshRenderer>(), nullptr);
    EXPECT_EQ(PreviewRace::AddTrackStandIns(*root), 0) << "a second pass finds art everywhere";

    PlayerController& rider = h.PlaceRacer();
    // The first call adds a shape and says so; the second finds it and adds nothing.
    EXPECT_TRUE(PreviewRace::AddRiderStandIn(rider));
    EXPECT_FALSE(PreviewRace::AddRiderStandIn(rider));
}

}  // namespace
}  // namespace quorvex::test
