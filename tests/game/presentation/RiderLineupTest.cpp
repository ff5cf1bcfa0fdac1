// Every character and every bike drawn on the real renderer. The test checks that each one puts
// its own colours where it stands; with QV_LINEUP_PNG=path it also writes the picture.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "RiderStage.h"

namespace quorvex::test {
namespace {

// Draws riders with the real renderer and compares the pixels with where the world says each rider
// stands. A test places its riders with Rider, frames them with Stage's orthographic camera, and
// lets Draw run one zero-length frame and return the picture as four bytes per pixel, top row
// first. It then turns world positions into pixels, by hand or through the camera, and looks at
// the colours there. Riders and stage must be in the world before Draw, since nothing added later
// is in the picture.
class RiderLineupTest : public RiderStage {};

TEST_F(RiderLineupTest, EveryCharacterAndBikeStandsInItsPlace) {
    qv::Log::SetQuiet(true);
    const auto chars = DataManager::GetCharacterDataList();
    const auto bikes = DataManager::GetBikeDataList();
    ASSERT_TRUE(chars && bikes);
    // QV_LINEUP_COLS picks the columns (bigger riders with fewer).
    const int kCols =
        std::getenv("QV_LINEUP_COLS") ? std::max(1, std::atoi(std::getenv("QV_LINEUP_COLS"))) : 6;
    constexpr float kDx = 1.05f, kDy = 1.15f;
    // Rounds up, so 7 characters in 6 columns take (7 + 5) / 6 = 2 rows. The bikes then begin on a
    // row of their own.
    const int charRows = (int(chars->size()) + kCols - 1) / kCols;
    const int rows = charRows + (int(bikes->size()) + kCols - 1) / kCols;
    std::vector<glm::vec3> places;
    for (std::size_t i = 0; i < chars->size(); ++i) {
        // Rows go down in world space: with 6 columns, i = 8 is column 2 of row 1, at (2.1,
        // -1.15). The minus stays outside the cast because i is unsigned and would wrap if negated
        // first.
        const glm::vec3 p(float(i % kCols) * kDx, -float(i / kCols) * kDy, 0.0f);
        Rider(p, *(*chars)[i]->ID, "1", "Idle", 0.3f);
        places.push_back(p);
    }
    for (std::size_t i = 0; i < bikes->size(); ++i) {
        const glm::vec3 p(float(i % kCols) * kDx, -float(charRows + int(i / kCols)) * kDy, 0.0f);
        Rider(p, "1", *(*bikes)[i]->ID, "Idle", 0.3f);
        // Bikes follow all the characters in this list, so subtract the number of characters from
        // a reported place to find the bike.
        places.push_back(p);
    }
    const float halfH = float(rows) * kDy * 0.5f;
    // Midway between the first and last stands, raised by 0.45 because a rider's position is at
    // ground level and its body rises above it. Six columns give x = 2.625.
    const glm::vec3 centre(float(kCols - 1) * kDx * 0.5f, -float(rows - 1) * kDy * 0.5f + 0.45f, 0.0f);
    Stage(centre, halfH, -0.6f, float(kCols) * kDx);
    // Ground strips under every row, so each rider casts its shadow on something.
    for (int r = 1; r < rows; ++r) {
        // Row 0 is left out because Stage has already laid its strip.
        qv::GameObject* g = world->CreateObject("Row");
        g->GetTransform().SetPosition({centre.x, -float(r) * kDy - 0.05f, 0.0f});
        auto* mr = g->AddComponent<qv::MeshRenderer>();
        mr->SetMesh(qv::MeshBuilder::MakeBox({float(kCols) * kDx + 0.6f, 0.1f, 1.2f}));
        mr->SetSharedMaterial(qv::MeshRenderer::SharedFor("Quorvex/Lit", kGround, ""));
    }
    // The picture has the proportions of the grid, so one scale serves both axes and all columns
    // fit the camera's width. Six columns and four rows give 1200 * 4.6 / 6.3, cut to 876.
    const int width = 1200, height = int(1200.0f * float(rows) * kDy / (float(kCols) * kDx));
    const std::vector<std::uint8_t> px = Draw(width, height);
    if (const char* out = std::getenv("QV_LINEUP_PNG")) {
        EXPECT_TRUE(renderer->SaveScreenshot(out));
    }
    // In the box each rider stands in, much of the picture is not backdrop.
    const float unitPx = float(height) / (2.0f * halfH);
    for (std::size_t i = 0; i < places.size(); ++i) {
        const glm::vec3& p = places[i];
        // With those six columns and four rows unitPx is about 190.4, so the first rider, 2.625
        // left of the centre, lands at 600 - 499.9, cut to 100.
        const int cx = int(float(width) * 0.5f + (p.x - centre.x) * unitPx);
        // Pixel rows count downwards while world y goes up, hence the subtraction. The 0.45 aims
        // at the middle of the rider instead of its ground line.
        const int cy = int(float(height) * 0.5f - (p.y + 0.45f - centre.y) * unitPx);
        int covered = 0, total = 0;
        // The box spans 0.1 to 0.8 above the rider's ground line. That leaves out the strip below,
        // whose top is at 0, and the strip of the row above, which begins at 1.05.
        for (int y = cy - int(0.35f * unitPx); y <= cy + int(0.35f * unitPx); y += 2) {
            for (int x = cx - int(0.4f * unitPx); x <= cx + int(0.4f * unitPx); x += 2) {
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                const std::size_t k = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                const glm::vec3 c(px[k] / 255.0f, px[k + 1] / 255.0f, px[k + 2] / 255.0f);
                ++total;
                if (glm::length(c - glm::vec3(kBackdrop)) > 0.12f)
                    ++covered;
            }
        }
        // The comparison is strict, so a place wholly outside the picture fails too: 0 is not
        // greater than 0 / 8.
        EXPECT_GT(covered, total / 8) << "place " << i;
    }
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

// Nearest-colour check: the mean colour of a small patch is closer to `want` than to the backdrop.
::testing::AssertionResult Shows(const std::vector<std::uint8_t>& px, int width, int x, int y,
                                 const glm::vec3& want, const char* what) {
    // Averages 25 pixels so that a single edge pixel does not decide. The point must lie at least
    // two pixels inside the picture, as the patch reaches that far each way.
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            const std::size_t k = (std::size_t(y + dy) * std::size_t(width) + std::size_t(x + dx)) * 4;
            sum += glm::vec3(px[k], px[k + 1], px[k + 2]) / 255.0f;
            ++n;
        }
    }
    const glm::vec3 c = sum / float(n);
    // Lighting scales a colour; compare hues by normalised colour and require it not to be backdrop.
    const glm::vec3 cn = c / std::max(1e-3f, c.r + c.g + c.b),
                    wn = want / std::max(1e-3f, want.r + want.g + want.b);
    // Dividing by the channel sum removes brightness: (1, 0.23, 0.19) and the same colour at half
    // light both become about (0.70, 0.16, 0.13). The backdrop test uses the undivided mean, where
    // brightness still counts. The 1e-3 floor above keeps a black patch from dividing by zero.
    if (glm::length(cn - wn) < 0.12f && glm::length(c - glm::vec3(RiderStage::kBackdrop)) > 0.15f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << what << " at (" << x << ", " << y << ") is (" << c.r << ", " << c.g << ", " << c.b
           << "), wanted the hue of (" << want.r << ", " << want.g << ", " << want.b << ")";
}

class RiderPictureTest : public RiderStage {};

// The starter rider on the starter bike, posed at rest: helmet, shirt, frame and tyres show their
// colours where the rig puts them.
TEST_F(RiderPictureTest, TheRiderShowsItsColoursWhereTheRigPutsThem) {
    PlayerBase& rider = Rider({0, 0, 0}, "1", "1", "Idle", 0.0f);
    qv::Camera& cam = Stage({0.0f, 0.48f, 0.0f}, 0.55f, -1.0f, 1.0f);
    const int w = 400, h = 400;
    const std::vector<std::uint8_t> px = Draw(w, h);
    if (const char* out = std::getenv("QV_RIDER_PNG")) {
        EXPECT_TRUE(renderer->SaveScreenshot(out));
    }
    // Finds the pixel of a point given in a bone's own space, so the offset follows however the
    // pose turns the bone. It is called after Draw, so the bones stand as they were drawn.
    auto at = [&](const std::string& bone, const glm::vec3& local) {
        qv::GameObject* b = rider.GetGameObject().Find(bone);
        EXPECT_NE(b, nullptr) << bone;
        const glm::vec3 v = cam.WorldToViewportPoint(b->GetTransform().TransformPoint(local));
        // Viewport y starts at the bottom and pixel rows at the top: v.y = 0.75 becomes row 100 of
        // 400.
        return glm::ivec2(int(v.x * float(w)), int((1.0f - v.y) * float(h)));
    };
    const glm::ivec2 helmet = at("Root/Hips/Spine/Chest/Neck/Head", {0.0f, 0.15f, 0.0f});
    const glm::ivec2 chest = at("Root/Hips/Spine/Chest", {0.0f, 0.04f, -0.05f});
    const glm::ivec2 tube = at("Root/Bike/Bike_Frame", {0.09f, 0.07f, -0.02f});
    const glm::ivec2 tyre = at("Root/Bike/Bike_WheelF", {0.0f, -0.135f, -0.03f});
    EXPECT_TRUE(Shows(px, w, helmet.x, helmet.y, {1.0f, 0.23f, 0.19f}, "helmet"));
    EXPECT_TRUE(Shows(px, w, chest.x, chest.y, {0.18f, 0.48f, 1.0f}, "shirt"));
    EXPECT_TRUE(Shows(px, w, tube.x, tube.y, {0.91f, 0.21f, 0.18f}, "down tube"));
    // The tyre is judged by darkness on one pixel, because Shows divides brightness out and a
    // near-black colour has hardly any hue left. A sum under 210 means an average under 70 of 255
    // per channel.
    const std::size_t k = (std::size_t(tyre.y) * std::size_t(w) + std::size_t(tyre.x)) * 4;
    EXPECT_LT(px[k] + px[k + 1] + px[k + 2], 3 * 70) << "tyre";
}

}  // namespace
}  // namespace quorvex::test

namespace quorvex::test {
namespace {

class RiderPosesTest : public RiderStage {};

// A gallery of the rider's states a third into each clip (QV_POSES_PNG=path writes it): every
// state moves the rider away from the resting pose somewhere in its cell.
TEST_F(RiderPosesTest, EveryStatePosesTheRiderAwayFromRest) {
    qv::Log::SetQuiet(true);
    const std::vector<std::string> states = {"Idle",
                                             "run",
                                             "Jump Start",
                                             "Jump Turn Round",
                                             "Jump Back Flip",
                                             "Jump Fly",
                                             "Jump One Hand",
                                             "Fall",
                                             "Climb Up",
                                             "Wall Slide",
                                             "Ladder",
                                             "Pole Glide",
                                             "Pole Glide New",
                                             "Rope",
                                             "Swing",
                                             "Zipline",
                                             "Ramp",
                                             "Force Run",
                                             "Force Hand R",
                                             "Force Hand L",
                                             "CaHan",
                                             "Dance_Wave_R",
                                             "Dance_Handstand_R",
                                             "Dance_BackflipCheer_L"};
    constexpr int kCols = 6;
    constexpr float kDx = 1.3f, kDy = 1.5f;
    // 24 states in 6 columns fill 4 rows, and the extra one makes 5.
    const int rows = int(states.size() + kCols - 1) / kCols + 1;  // last row: rest poses for reference
    std::vector<qv::Animator*> anims;
    for (std::size_t i = 0; i < states.size(); ++i) {
        PlayerBase& r =
            Rider({float(i % kCols) * kDx, -float(i / kCols) * kDy, 0}, "1", "1", states[i], 0.0f);
        qv::Animator* a = r.GetAnim();
        ASSERT_TRUE(a->HasState(states[i])) << states[i];
        // The parameters the racer code holds while it is in each state (else the graph leaves it).
        const std::map<std::string, std::vector<std::string>> holds = {{"Fall", {"OnAir"}},
                                                                       {"Wall Slide", {"OnWall"}},
                                                                       {"Ladder", {"OnLadder"}},
                                                                       {"Pole Glide", {"OnPole"}},
                                                                       {"Pole Glide New", {"OnPole"}},
                                                                       {"Rope", {"OnRope"}},
                                                                       {"Swing", {"OnSwing"}},
                                                                       {"Zipline", {"OnZipline"}},
                                                                       {"Ramp", {"OnRamp"}},
                                                                       {"Force Run", {"OnGround"}},
                                                                       {"Force Hand R", {"OnGround"}},
                                                                       {"Force Hand L", {"OnGround"}},
                                                                       {"CaHan", {"OnGround"}},
                                                                       {"run", {"OnGround"}},
                                                                       {"Jump Fly", {"isJumped"}},
                                                                       {"Jump Start", {"isJumped"}},
                                                                       {"Jump Back Flip", {"isJumped"}},
                                                                       {"Jump Turn Round", {"isJumped"}},
                                                                       {"Jump One Hand", {"isJumped"}}};
        if (const auto it = holds.find(states[i]); it != holds.end())
            for (const std::string& b : it->second)
                a->SetBool(b, true);
        if (states[i] == "Pole Glide New")
            a->SetInteger("PoleType", 1);
        // rfind from position 0 can match only at the start, so this prefix test takes in Force
        // Run and both Force Hand states.
        if (states[i].rfind("Force", 0) == 0 || states[i] == "CaHan")
            a->SetInteger("RunType", 1);
        a->SetInteger("Hand", states[i] == "Force Hand R" ? 1 : (states[i] == "Force Hand L" ? -1 : 0));
        // The parameters are set before this point so that the graph finds no reason to leave the
        // state once it is evaluated. Speed 0 holds the pose through the frame that Draw runs, and
        // the zero-length Advance applies the jump to 0.33 without moving on.
        a->Play(states[i], 0, 0.0f);
        a->SetSpeed(0.0f);
        a->Play(states[i], 0, 0.33f);
        a->Advance(0.0f);
        anims.push_back(a);
    }
    // One resting rider per column, so that each state has a reference at the same x.
    for (int c = 0; c < kCols; ++c)
        Rider({float(c) * kDx, -float(rows - 1) * kDy, 0}, "1", "1", "Idle", 0.0f).GetAnim()->SetSpeed(0.0f);
    const glm::vec3 centre(float(kCols - 1) * kDx * 0.5f, -float(rows - 1) * kDy * 0.5f + 0.45f, 0.0f);
    const float halfH = float(rows) * kDy * 0.5f;
    Stage(centre, halfH, -0.8f, float(kCols) * kDx);
    const int width = 1200, height = int(1200.0f * float(rows) * kDy / (float(kCols) * kDx));
    const std::vector<std::uint8_t> px = Draw(width, height);
    if (const char* out = std::getenv("QV_POSES_PNG")) {
        EXPECT_TRUE(renderer->SaveScreenshot(out));
    }
    const float unit = float(height) / (2.0f * halfH);
    // The picture is 1200 by 1153 at about 153.7 pixels per unit, which makes a cell 199 by 230
    // pixels.
    const int cellW = int(kDx * unit), cellH = int(kDy * unit);
    // Gives the top left pixel of a cell. It starts half a column (0.65) left of the rider and
    // 1.15 above its ground line, so with a height of 1.5 it ends 0.35 below that line.
    auto cellOrigin = [&](int col, int row) {
        const float x = float(col) * kDx - 0.65f, y = -float(row) * kDy + 1.15f;
        return glm::ivec2(int(float(width) * 0.5f + (x - centre.x) * unit),
                          int(float(height) * 0.5f - (y - centre.y) * unit));
    };
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i] == "Idle")
            continue;  // the reference itself breathes only a little
        const glm::ivec2 a = cellOrigin(int(i % kCols), int(i / kCols));
        const glm::ivec2 b = cellOrigin(int(i % kCols), rows - 1);
        int differing = 0;
        for (int y = 0; y < cellH; y += 2) {
            for (int x = 0; x < cellW; x += 2) {
                // Both cells lie in the same column, so one x serves both. The reference cells
                // start at row 930 and run past the last row, 1152; those samples are skipped.
                const int ya = a.y + y, yb = b.y + y, xa = a.x + x;
                if (xa < 0 || xa >= width || ya < 0 || ya >= height || yb < 0 || yb >= height)
                    continue;
                const std::size_t ka = (std::size_t(ya) * std::size_t(width) + std::size_t(xa)) * 4;
                const std::size_t kb = (std::size_t(yb) * std::size_t(width) + std::size_t(xa)) * 4;
                // Only red and green are compared: red 200 against 150 with green 120 against 105
                // gives 65, which counts.
                if (std::abs(int(px[ka]) - int(px[kb])) + std::abs(int(px[ka + 1]) - int(px[kb + 1])) > 60)
                    ++differing;
            }
        }
        // Asked after the drawn frame, so a state the graph has left shows up here even if the
        // picture still differs from rest.
        EXPECT_EQ(anims[i]->CurrentStateName(), states[i]);
        EXPECT_GT(differing, 150) << states[i];
    }
}

}  // namespace
}  // namespace quorvex::test
