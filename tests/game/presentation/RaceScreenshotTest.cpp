// Frames of a race in the game scene, drawn on Mesa and checked by content (never against a
// golden picture). Set QV_SHOTS_DIR to keep the pictures as PNG files for a look.
#include <cstdlib>

#include <stb_image_write.h>

#include "RaceFrame.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/EdgeEffectDepthNormal.h"
#include "game/presentation/MobileBloom.h"
#include "game/racer/PlayerController.h"

namespace quorvex::test {
namespace {

void Keep(const std::vector<std::uint8_t>& px, const std::string& name) {
    if (const char* dir = std::getenv("QV_SHOTS_DIR"))
        stbi_write_png((std::string(dir) + "/" + name + ".png").c_str(), RaceFrame::kWidth,
                       RaceFrame::kHeight, 4, px.data(), RaceFrame::kWidth * 4);
}

// Switches only the renderers and leaves the objects active, so a hidden rider or road keeps its
// place and its other components.
void SetShown(qv::GameObject& root, bool on) {
    for (qv::MeshRenderer* r : root.GetComponentsInChildren<qv::MeshRenderer>(true))
        r->SetEnabled(on);
}

using RaceScreenshotTest = RaceFrame;

TEST_F(RaceScreenshotTest, TheFollowedRiderAndTheRoadAreInThePicture) {
    StartRace("test_wall", 1.0);
    PlayerController* rider = preview->Rider();
    ASSERT_NE(rider, nullptr);
    EXPECT_EQ(CameraController::Instance()->player.Get(), rider);
    EXPECT_GT(rider->GetTransform().Position().x, 5.0f) << "the rider rides";

    const std::vector<std::uint8_t> shot = Frame();
    Keep(shot, "race_wall");
    EXPECT_GE(renderer->Stats().shadowMaps, 1) << "High grade: shadows drawn";

    // The rider stands where the camera says it does: hiding it changes exactly that spot.
    const glm::ivec2 riderPx = PixelOf(rider->GetCamTarget());
    // Difference clips its square to the picture and returns 0 when nothing is left, so a rider
    // outside the frame has to be caught here first.
    ASSERT_GT(riderPx.x, 0);
    ASSERT_LT(riderPx.x, kWidth);
    ASSERT_GT(riderPx.y, 0);
    ASSERT_LT(riderPx.y, kHeight);
    qv::GameObject& visual = *rider->parentTransform;
    SetShown(visual, false);
    const std::vector<std::uint8_t> noRider = Frame();
    SetShown(visual, true);
    // Radius 6 means a square of 13 by 13 pixels around the rider's target point.
    EXPECT_GT(Difference(shot, noRider, riderPx, 6), 0.08f) << "the rider is drawn at its place";
    const glm::ivec2 farAway = PixelOf(rider->GetCamTarget() + glm::vec3(0, 8, 0));
    EXPECT_LT(Difference(shot, noRider, farAway, 6), 0.01f) << "and nowhere else";

    // The road: a point on the riding ground's top ahead of the rider shows the ground's colour.
    const glm::vec3 roadPoint(rider->GetTransform().Position().x + 4.0f, -0.2f, -1.5f);
    const glm::ivec2 roadPx = PixelOf(roadPoint);
    qv::GameObject* ground = nullptr;
    // Looks for the piece through each root, since the track's root is not known by name here; if
    // several match, the last one is used.
    for (qv::GameObject* o : world->Roots())
        if (qv::GameObject* g = o->Find("Ground"))
            ground = g;
    ASSERT_NE(ground, nullptr);
    qv::MeshRenderer* roadRenderer = ground->GetComponentInChildren<qv::MeshRenderer>();
    ASSERT_NE(roadRenderer, nullptr) << "the road has a look";
    const glm::vec4 roadColor = roadRenderer->SharedMaterial()->Color();
    SetShown(*ground, false);
    const std::vector<std::uint8_t> noRoad = Frame();
    SetShown(*ground, true);
    const glm::vec4 with = At(shot, roadPx.x, roadPx.y);
    const glm::vec4 without = At(noRoad, roadPx.x, roadPx.y);
    // Normalising removes brightness, so a shaded road still matches its material: (0.2, 0.2, 0.2)
    // and (0.8, 0.8, 0.8) are at distance 0. The small term keeps pure black from being divided by
    // a zero length.
    auto hueDistance = [&](const glm::vec4& c) {
        const glm::vec3 a = glm::normalize(glm::vec3(c) + 1e-3f);
        const glm::vec3 b = glm::normalize(glm::vec3(roadColor) + 1e-3f);
        return glm::length(a - b);
    };
    // First proves that the ground covers this spot; only then does the colour comparison say
    // something about the road.
    EXPECT_GT(Difference(shot, noRoad, roadPx, 3), 0.05f);
    EXPECT_LT(hueDistance(with), hueDistance(without)) << "the road's colour shows there";
    EXPECT_LT(hueDistance(with), 0.12f);
}

// Takes four pictures of the same moment: both effects, bloom only, neither, outline only. The
// order matters, as each step changes one switch from the state before.
TEST_F(RaceScreenshotTest, OutlineAndBloomEachChangeThePicture) {
    StartRace("test_wall", 1.0);
    qv::Camera* camera = MainCamera();
    auto* edge = camera->GetComponent<EdgeEffectDepthNormal>();
    auto* bloom = camera->GetComponent<MobileBloom>();
    ASSERT_TRUE(edge && bloom);
    ASSERT_TRUE(edge->Enabled() && bloom->Enabled());
    const std::vector<std::uint8_t> both = Frame();
    EXPECT_EQ(renderer->Stats().imageEffects, 1) << "the outline is drawn inside the bloom's last pass";
    EXPECT_EQ(renderer->Stats().imageEffectsFolded, 1);
    EXPECT_NE(camera->depthTextureMode & qv::kDepthTextureDepthNormals, 0u);

    edge->SetEnabled(false);
    const std::vector<std::uint8_t> bloomOnly = Frame();
    // Tests for no request at all, not just a cleared normals bit, so anything else still asking
    // for depth would fail too.
    EXPECT_EQ(camera->depthTextureMode, qv::kDepthTextureNone) << "no depth picture without the outline";
    bloom->SetEnabled(false);
    const std::vector<std::uint8_t> plain = Frame();
    EXPECT_EQ(renderer->Stats().imageEffects, 0);
    edge->SetEnabled(true);
    const std::vector<std::uint8_t> edgeOnly = Frame();
    Keep(both, "effects_both");
    Keep(plain, "effects_none");

    // Counts pixels whose weighted brightness is below 50 of 255. The weights add up to 1: (40,
    // 50, 40) gives about 46 and counts as dark, (40, 60, 40) gives about 52 and does not.
    auto darkPixels = [](const std::vector<std::uint8_t>& px) {
        int n = 0;
        for (std::size_t i = 0; i < px.size(); i += 4)
            n += (0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2]) < 50 ? 1 : 0;
        return n;
    };
    // Measured against the same view without the outline, so dark parts of the scene itself cancel
    // out; 200 is a small margin in a picture of 230,400 pixels.
    EXPECT_GT(darkPixels(edgeOnly), darkPixels(plain) + 200) << "the outline draws dark edges";
    EXPECT_GT(darkPixels(both), darkPixels(bloomOnly) + 200) << "and still does inside the bloom's pass";
    EXPECT_GT(WholeDifference(bloomOnly, plain), 0.002f) << "bloom changes the picture";
    EXPECT_GT(WholeDifference(both, bloomOnly), 0.002f);
    // The outline has been on since the edge-only picture, so this restores the starting state.
    bloom->SetEnabled(true);
    EXPECT_LT(WholeDifference(Frame(), both), 1e-3f) << "switched back on, the same picture again";
}

TEST_F(RaceScreenshotTest, TheLowGradeDrawsNoShadowsAndStillShowsTheRace) {
    // The last argument picks the device with 3072 MB of system and 768 MB of graphics memory,
    // which grades Low and is below the shadow limit.
    StartRace("test_wall", 1.0, false);
    ASSERT_EQ(QualityManager::CurrentQuality(), Quality::Low);
    const std::vector<std::uint8_t> shot = Frame();
    Keep(shot, "race_low");
    EXPECT_EQ(renderer->Stats().shadowMaps, 0);
    EXPECT_EQ(qv::RenderSettings::AntiAliasing(), 0);
    EXPECT_EQ(renderer->Stats().imageEffects, 0) << "full-screen effects are kept for the higher grades";
    const glm::ivec2 riderPx = PixelOf(preview->Rider()->GetCamTarget());
    // Stays hidden, since the picture drawn in the next check is the last one.
    SetShown(*preview->Rider()->parentTransform, false);
    EXPECT_GT(Difference(shot, Frame(), riderPx, 6), 0.08f);
}

}  // namespace
}  // namespace quorvex::test
