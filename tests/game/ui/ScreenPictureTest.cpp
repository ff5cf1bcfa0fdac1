// Every screen drawn for real (the game scene, its 3-D world and the UI pass on Mesa) at a 9:16
// phone, a tall phone and a tablet, and checked for content: no magenta "missing sprite" pixel,
// every button of the screen in front wearing its colour where --dump-ui says it is and inside the
// screen, no two of them overlapping, every text fitting its box and drawn there.
#include "ScreenFixture.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/app/DeviceInfo.h"
#include "engine/core/LogCapture.h"
#include "engine/render/EglContext.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRenderer.h"
#include "engine/ui/UISprite.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UIGame.h"

namespace quorvex::test {
namespace {

struct Size {
    int w, h;
};

class ScreenPictureTest : public ScreenFixture, public ::testing::WithParamInterface<Size> {
  protected:
    void TearDown() override {
        ui.reset();
        renderer.reset();
        ScreenFixture::TearDown();
        qv::RenderTexture::ClearPool();
        context.reset();
        qv::DeviceInfo::ClearOverrides();
    }
    bool StartGl() {
        qv::RenderSettings::Reset();
        context = std::make_unique<qv::EglContext>();
        if (!context->IsValid())
            return false;
        renderer = qv::Renderer::CreateGl();
        renderer->SetOffscreen(true);
        renderer->SetOutputSize({size.w, size.h});
        ui = std::make_unique<qv::UIRenderer>();
        return true;
    }
    /// Opens `screen` as --screen does, lets its tweens settle and draws it.
    bool Open(UIType screen) {
        physics.reset();
        world.reset();
        screens.clear();
        ResetGameForTest(bridge);
        qv::DeviceInfo::SetScreenOverride({size.w, size.h}, 0.0f);
        UILoading::curprogress = 40.0f;
        UIManager::RequestScreen(UITypeName(screen));
        LoadGame();
        if (!WaitScreen(screen, 20.0))
            return false;
        if (screen == UIType::GameUI &&
            !RunUntil([this] { return gm->GetPlayer() && gm->GetPlayer()->IsPlayerAlive(); }, 10.0))
            return false;
        Seconds(1.5);
        // Two drawn frames, as a player sees the second: the first may fill the glyph atlas
        // with this window's sizes (an atlas emptied for them draws its texts from the next).
        for (int i = 0; i < 2; ++i) {
            Frames(1);
            renderer->Render(*world, 1.0f);
            ui->Render(*world, *renderer);
        }
        // QV_SCREEN_SHOTS=DIR keeps each picture, to look at.
        if (const char* dir = std::getenv("QV_SCREEN_SHOTS"))
            renderer->SaveScreenshot(std::string(dir) + "/" + UITypeName(screen) + "-" +
                                     std::to_string(size.w) + "x" + std::to_string(size.h) + ".png");
        pixels = renderer->ReadPixels();
        return pixels.size() == std::size_t(size.w) * std::size_t(size.h) * 4;
    }
    glm::vec3 At(int x, int y) const {
        const std::size_t i = (std::size_t(y) * std::size_t(size.w) + std::size_t(x)) * 4;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }
    float PixelsPerUnit() const { return float(size.h) / 1280.0f; }
    /// Share of the pixels of a reference-unit box within `tolerance` (per channel) of `colour`.
    float ShareNear(const qv::UIBounds& r, glm::vec3 colour, float tolerance) const {
        const float k = PixelsPerUnit();
        int near = 0, all = 0;
        for (int y = int(r.y * k); y < int(r.Bottom() * k); ++y)
            for (int x = int(r.x * k); x < int(r.Right() * k); ++x) {
                if (x < 0 || y < 0 || x >= size.w || y >= size.h)
                    continue;
                const glm::vec3 d = glm::abs(At(x, y) - colour);
                near += d.r <= tolerance && d.g <= tolerance && d.b <= tolerance;
                ++all;
            }
        return all ? float(near) / float(all) : 0.0f;
    }
    /// Pixels of a box that stand out from its most common colour (text on a button or panel).
    int Inked(const qv::UIBounds& r) const {
        const float k = PixelsPerUnit();
        std::map<std::uint32_t, int> counts;
        std::vector<glm::vec3> seen;
        for (int y = int(r.y * k); y < int(r.Bottom() * k); ++y)
            for (int x = int(r.x * k); x < int(r.Right() * k); ++x) {
                if (x < 0 || y < 0 || x >= size.w || y >= size.h)
                    continue;
                const glm::vec3 c = At(x, y);
                seen.push_back(c);
                const glm::uvec3 q(c * 15.0f + 0.5f);
                ++counts[q.r << 8 | q.g << 4 | q.b];
            }
        if (seen.empty())
            return 0;
        std::uint32_t common = 0;
        int best = -1;
        for (const auto& [key, n] : counts)
            if (n > best)
                best = n, common = key;
        const glm::vec3 base(float(common >> 8 & 15) / 15.0f, float(common >> 4 & 15) / 15.0f,
                             float(common & 15) / 15.0f);
        int n = 0;
        for (const glm::vec3& c : seen)
            n += glm::abs(c - base).r + glm::abs(c - base).g + glm::abs(c - base).b > 0.4f;
        return n;
    }

    Size size = GetParam();
    std::unique_ptr<qv::EglContext> context;
    std::unique_ptr<qv::Renderer> renderer;
    std::unique_ptr<qv::UIRenderer> ui;
    std::vector<std::uint8_t> pixels;
};

// The face colour each button sprite is drawn in.
const std::map<std::string, glm::vec4>& ButtonFaces() {
    static const std::map<std::string, glm::vec4> faces = {
        {"UI_BT_red280", GameSprites::Red},  {"UI_BT_green", GameSprites::Green},
        {"UI_BT_blue", GameSprites::Blue},   {"UI_BT_purple", GameSprites::Purple},
        {"UI_BT_zhihui", GameSprites::Grey}, {"UI_BT_round", GameSprites::Blue},
    };
    return faces;
}

TEST_P(ScreenPictureTest, EveryScreenShowsItsButtonsAndTextsAndNoMissingSprite) {
    if (!StartGl())
        GTEST_SKIP() << "no EGL";
    // The screen and the object its own widgets live under (widgets behind a pop-up are dimmed).
    const std::pair<UIType, const char*> screens[] = {
        {UIType::MainUI, "UIRoot/UIMenu/"},     {UIType::SettingUI, "UIRoot/UISetting/"},
        {UIType::RateUI, "UIRoot/UIRate/"},     {UIType::ExitUI, "UIRoot/UIExit/"},
        {UIType::SearchUI, "UIRoot/UISearch/"}, {UIType::GameUI, "UIRoot/UIGame/"},
        {UIType::ResultUI, "UIRoot/UIResult/"}, {UIType::BonusResultUI, "UIRoot/UIBonusResult/"},
    };
    for (const auto& [screen, prefix] : screens) {
        SCOPED_TRACE(std::string(UITypeName(screen)) + " at " + std::to_string(size.w) + "x" +
                     std::to_string(size.h));
        qv::LogCapture log;
        ASSERT_TRUE(Open(screen));
        const float width = float(size.w) / PixelsPerUnit();

        int magenta = 0;
        for (int y = 0; y < size.h; ++y)
            for (int x = 0; x < size.w; ++x) {
                const glm::vec3 c = At(x, y);
                magenta += c.r > 0.94f && c.g < 0.06f && c.b > 0.94f;
            }
        EXPECT_EQ(magenta, 0) << "pixels of a missing sprite";

        std::vector<std::pair<std::string, qv::UIBounds>> buttons;
        for (const qv::UIDump::Entry& e : qv::UIDump::List(*world)) {
            if (e.path.rfind(prefix, 0) != 0 || !e.shown)
                continue;
            qv::GameObject* object = world->Find(e.path);
            ASSERT_NE(object, nullptr) << e.path;
            // Widgets a scroll view or panel cuts (the season map's far points) are not on show.
            if (const auto* r = object->GetComponent<qv::UIRect>(); r && r->IsClipped()) {
                const qv::UIBounds& c = r->ClipBounds();
                if (e.rect.x < c.x - 0.5f || e.rect.Right() > c.Right() + 0.5f || e.rect.y < c.y - 0.5f ||
                    e.rect.Bottom() > c.Bottom() + 0.5f)
                    continue;
            }
            if (e.kind.find("UIButton") != std::string::npos) {
                EXPECT_GE(e.rect.x, -0.5f) << e.path << " is cut off on the left";
                EXPECT_LE(e.rect.Right(), width + 0.5f) << e.path << " is cut off on the right";
                EXPECT_GE(e.rect.y, -0.5f) << e.path;
                EXPECT_LE(e.rect.Bottom(), 1280.5f) << e.path;
                for (const auto& [other, r] : buttons) {
                    const bool apart = r.Right() <= e.rect.x || e.rect.Right() <= r.x ||
                                       r.Bottom() <= e.rect.y || e.rect.Bottom() <= r.y;
                    EXPECT_TRUE(apart) << e.path << " overlaps " << other;
                }
                buttons.emplace_back(e.path, e.rect);
                const auto* sprite = object->GetComponent<qv::UISprite>();
                const auto face = sprite ? ButtonFaces().find(sprite->spriteName) : ButtonFaces().end();
                if (face != ButtonFaces().end()) {
                    const glm::vec3 colour =
                        e.greyed ? glm::vec3(GameSprites::Grey) : glm::vec3(face->second * sprite->color);
                    // A band across the middle: the face, around the caption.
                    const qv::UIBounds band{e.rect.x, e.rect.y + e.rect.height * 0.3f, e.rect.width,
                                            e.rect.height * 0.3f};
                    EXPECT_GT(ShareNear(band, colour, 0.12f), 0.25f)
                        << e.path << " is not drawn in its colour (" << sprite->spriteName << ")";
                }
            }
            if (const auto* label = object->GetComponent<qv::UILabel>();
                label && !e.text.empty() && e.text.find_first_not_of(' ') != std::string::npos) {
                EXPECT_TRUE(label->LastLayout().fits) << e.path << " '" << e.text << "' does not fit its box";
                EXPECT_GT(Inked(e.rect), 10) << e.path << " '" << e.text << "' draws no text in its box";
            }
        }
        EXPECT_FALSE(log.Contains("does not fit")) << "a text was cut or shrunk past its smallest size";
        EXPECT_FALSE(log.Contains("drawn as a magenta box")) << "a sprite name is not in the atlas";
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenPictureTest,
                         ::testing::Values(Size{720, 1280}, Size{1080, 2340}, Size{1536, 2048}),
                         [](const ::testing::TestParamInfo<Size>& p) {
                             return std::to_string(p.param.w) + "x" + std::to_string(p.param.h);
                         });

}  // namespace
}  // namespace quorvex::test
