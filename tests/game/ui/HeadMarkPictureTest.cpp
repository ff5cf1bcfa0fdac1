// Pictures of the game scene with its screens, drawn on Mesa and checked by content (never
// against a golden picture): the leader's crown above its head, the flying key over the HUD, the
// confetti over a won race's result screen. Set QV_SHOTS_DIR to keep the pictures as PNG files.
#include <cstdlib>

#include <stb_image_write.h>

#include "ScreenFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/EglContext.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/core/Key.h"
#include "game/racer/PlayerHeadInfo.h"
#include "game/ui/CoinItem.h"
#include "game/ui/UIFXManager.h"
#include "game/ui/UIGame.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"

namespace quorvex::test {
namespace {

// Renders the live scene offscreen and counts pixels of a wanted colour inside boxes worked out
// from that same scene. SetUp creates the context and renderer, Shot draws the world and then the
// interface and returns the pixels, and Count examines one box of them. A test compares a region
// with its surroundings, with a second picture without the effect, or with a minimum share of the
// box. Where no context is available, the tests are skipped.
constexpr int kW = 360, kH = 640;

class HeadMarkPictureTest : public ScreenFixture {
  protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        context = std::make_unique<qv::EglContext>();
        // The skip leaves SetUp here with no renderer made. The test body then does not run, but
        // TearDown does.
        if (!context->IsValid())
            GTEST_SKIP() << "no surfaceless EGL here: " << context->Problem();
        renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({kW, kH});
    }
    void TearDown() override {
        // The order matters: whatever holds GL objects goes first, and the context they need for
        // their release goes last.
        ui2d.reset();
        ScreenFixture::TearDown();
        renderer.reset();
        qv::RenderTexture::ClearPool();
        context.reset();
    }
    std::vector<std::uint8_t> Shot(const char* name) {
        // Made at the first picture and kept for later ones in the same test.
        if (!ui2d)
            ui2d = std::make_unique<qv::UIRenderer>();
        renderer->Render(*world, 1.0f);
        // Drawn after the world so that the interface lies on top of it.
        ui2d->Render(*world, *renderer);
        std::vector<std::uint8_t> px = renderer->ReadPixels();
        // Pictures are written only when the variable is set. The last argument is the length of a
        // row in bytes, four per pixel.
        if (const char* dir = std::getenv("QV_SHOTS_DIR"))
            stbi_write_png((std::string(dir) + "/" + name + ".png").c_str(), kW, kH, 4, px.data(), kW * 4);
        return px;
    }
    // Pixels of a box given in reference units (the screen is 720 × 1280 units here).
    template <class Pred>
    static int Count(const std::vector<std::uint8_t>& px, const qv::UIBounds& box, Pred pred) {
        // 640 / 1280 is 0.5, so a box of 80 by 220 units covers 40 by 110 pixels, 4400 in all.
        const float k = float(kH) / 1280.0f;
        int n = 0;
        // The limits are clamped to the picture, so a box that is partly outside counts only its
        // visible part and one wholly outside gives 0.
        for (int y = std::max(0, int(box.y * k)); y < std::min(kH, int((box.y + box.height) * k)); ++y)
            for (int x = std::max(0, int(box.x * k)); x < std::min(kW, int((box.x + box.width) * k)); ++x) {
                // Row 0 is the top of the picture, matching the box's downward y. The fourth byte
                // of a pixel is skipped.
                const std::uint8_t* p = &px[(std::size_t(y) * kW + std::size_t(x)) * 4];
                n += pred(p[0], p[1], p[2]) ? 1 : 0;
            }
        return n;
    }
    // The low blue limit rejects white and the green limit rejects pure red, both of which also
    // have a high red value.
    static bool Gold(int r, int g, int b) { return r > 200 && g > 140 && b < 110; }

    std::unique_ptr<qv::EglContext> context;
    std::unique_ptr<qv::Renderer> renderer;
    std::unique_ptr<qv::UIRenderer> ui2d;
};

TEST_F(HeadMarkPictureTest, TheLeadersCrownIsDrawnJustAboveItsHead) {
    LoadGame();
    StartRaceFromMenu();
    Seconds(1.0);
    PlayerController& leader = *gm->GetPlayer();
    leader.UpdateRank(1);
    for (std::size_t i = 1; i < gm->players.size(); ++i)
        gm->players[i]->UpdateRank(2);  // no skull to overlap the crown
    // One frame lets the marks take over the new ranks before the picture.
    Frames(1);
    PlayerHeadInfo* head = leader.headInfo.Get();
    ASSERT_TRUE(head && head->RankEnabled());

    const std::vector<std::uint8_t> with = Shot("head_crown");
    // Where the camera sees the head point, in reference units.
    const glm::vec3 v =
        qv::Camera::Main(*world)->WorldToViewportPoint(head->BoundTarget()->GetTransform().Position());
    // Viewport y runs from 0 at the bottom to 1 at the top, while reference y runs downwards: 0.75
    // becomes 320.
    const glm::vec2 headAt{v.x * 720.0f, (1.0f - v.y) * 1280.0f};
    // Above the head: a box as wide as the mark, from the head up to three marks' heights.
    const qv::UIBounds above{headAt.x - 40.0f, headAt.y - 220.0f, 80.0f, 220.0f};
    const qv::UIBounds below{headAt.x - 40.0f, headAt.y + 20.0f, 80.0f, 200.0f};
    const int goldAbove = Count(with, above, Gold);
    EXPECT_GT(goldAbove, 150) << "the crown is drawn above the head";
    // The same column under the head serves as a control, so gold in the scenery or on the rider
    // cannot pass for the crown.
    EXPECT_LT(Count(with, below, Gold), goldAbove / 4) << "and not below it";

    head->Hide();
    // No frame runs between the two pictures, so hiding the mark is the only change made to the
    // scene.
    const std::vector<std::uint8_t> without = Shot("head_none");
    EXPECT_LT(Count(without, above, Gold), goldAbove / 4) << "the gold there is the crown";
}

TEST_F(HeadMarkPictureTest, TheFlyingKeyIsDrawnOverTheRaceAndConfettiOverAWonResult) {
    LoadGame();
    StartRaceFromMenu();
    Seconds(0.5);
    ui->uigame->ShowGetKey(0);
    UIFXManager& fx = *UIFXManager::Instance();
    fx.ShowKeyFly(gm->GetPlayer()->GetTransform().Position(), {});
    // Late enough for the rise to be over and the key to be on its way to the slot.
    Seconds(Key::RiseTime + 0.3);
    qv::GameObject& key = fx.KeyTra->GetGameObject();
    ASSERT_TRUE(key.ActiveInHierarchy());
    // Read without another frame before the picture, so the box is where the key is drawn.
    const qv::UIBounds keyBox = key.GetComponent<qv::UIRect>()->Bounds();
    const std::vector<std::uint8_t> flying = Shot("key_flying");
    // The factor 0.25 turns square units into pixels (0.5 by 0.5), and 0.1 asks for a tenth of
    // them: a box of 100 by 100 units needs more than 250 gold pixels.
    EXPECT_GT(Count(flying, keyBox, Gold), int(keyBox.width * keyBox.height * 0.25f * 0.1f))
        << "the key's gold where it flies";

    ui->uiresult->ShowUI(GameDefine::GameMode::battleRoyale, 1);
    Seconds(1.5);
    const qv::UIBounds screen{0, 0, 720, 1280};
    // Measures the spread between the strongest and weakest channel: (255, 60, 60) has 195 and
    // counts, while a grey has 0.
    auto vivid = [](int r, int g, int b) {
        const int hi = std::max({r, g, b}), lo = std::min({r, g, b});
        return hi - lo > 120;
    };
    const std::vector<std::uint8_t> won = Shot("result_ribbon");
    // Only the ribbon is removed and no time passes, so the result screen is the same in both
    // pictures and cancels out.
    fx.HideColouredribbon();
    const std::vector<std::uint8_t> plain = Shot("result_plain");
    EXPECT_GT(Count(won, screen, vivid), Count(plain, screen, vivid) + 500)
        << "confetti falls over the result";
}

TEST_F(HeadMarkPictureTest, RewardCoinsAreDrawnOverTheMenuOnTheirWayToTheCoinIcon) {
    LoadGame();
    ASSERT_TRUE(WaitScreen(UIType::MainUI));
    Frames(1);
    UIFXManager& fx = *UIFXManager::Instance();
    fx.PlayCoinCollect(ui->uimenu->startButton.Get(), ui->uimenu->DiamondTra.Get(), 100);
    // Coins start 0.05 s apart, so the eighth leaves at about 0.35 s and all of them are visible
    // by now.
    Seconds(0.45);
    const std::vector<std::uint8_t> px = Shot("menu_coins");
    int shown = 0;
    for (const qv::Ref<CoinItem>& c : fx.CoinsArray) {
        qv::GameObject& o = c->GetGameObject();
        // The pool is larger than one flight; coins that are not in use are inactive and have no
        // picture.
        if (!o.ActiveInHierarchy())
            continue;
        ++shown;
        const qv::UIBounds b = o.GetComponent<qv::UIRect>()->Bounds();
        EXPECT_GT(Count(px, b, Gold), int(b.width * b.height * 0.25f * 0.2f))
            << o.Name() << " is drawn in gold";
    }
    // Also keeps the test from passing when the loop skipped all the coins.
    EXPECT_EQ(shown, UIFXManager::CoinsPerFlight);
}

}  // namespace
}  // namespace quorvex::test
