// The UI pass on the real renderer (Mesa): colours where the rectangles are, text inside its box,
// clipping, and the visible stand-ins for missing sprites, glyphs and fonts.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/LogCapture.h"
#include "engine/ui/Font.h"
#include "engine/ui/SpriteShape.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

namespace qv::test {
namespace {

// What the picture shows where no widget draws. The ink counts and the blending sums below rest on
// it, so it has to agree with the clear colour of the fixture's picture.
const glm::vec4 kBackground(0.1f, 0.1f, 0.1f, 1.0f);

// Compares red, green and blue and ignores alpha. The default tolerance is about 15 steps of an
// 8-bit channel, room for rounding and smoothed edges.
bool Near(glm::vec4 a, glm::vec4 b, float tol = 0.06f) {
    return std::abs(a.r - b.r) < tol && std::abs(a.g - b.g) < tol && std::abs(a.b - b.b) < tol;
}

class UIRenderTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Skipping inside SetUp also keeps the test body from running, so no test here has to
        // check for a GL context itself. Nothing is registered in that case.
        if (!StartGl())
            GTEST_SKIP() << "no surfaceless EGL here";
        // The atlas is shared, so the sprites are registered by name and widgets find them through
        // spriteName.
        SpriteAtlas::Shared().Register(
            "Btn", SpriteShape::Button({160, 80}, 24, {0.2f, 0.7f, 0.2f, 1}, {0.1f, 0.35f, 0.1f, 1}, 10));
        SpriteAtlas::Shared().Register("Dot", SpriteShape({64, 64}).Ellipse({0, 0, 64, 64}, {1, 0.8f, 0, 1}));
    }
};

TEST_F(UIRenderTest, ASlicedButtonShowsItsFaceWhereItsRectangleIsAndItsDarkerEdgeBelow) {
    UISprite* s = Add<UISprite>("Btn", {360, 400}, {400, 120});
    s->spriteName = "Btn";
    // The rectangle covers x 160 to 560 and y 340 to 460, far wider in shape than the 160x80
    // sprite. Slicing stretches the middle and keeps the border's proportions, so the edge is
    // still a thin band at y 455 and the corner sampled at {162, 342}, 2 units in from both sides,
    // is still cut away.
    s->type = SpriteType::Sliced;
    const auto px = Picture();
    EXPECT_TRUE(Near(AtRef(px, {360, 420}), {0.2f, 0.7f, 0.2f, 1}, 0.12f)) << "face";
    EXPECT_TRUE(Near(AtRef(px, {360, 455}), {0.1f, 0.35f, 0.1f, 1})) << "lower edge";
    EXPECT_TRUE(Near(AtRef(px, {360, 480}), kBackground)) << "below the button";
    EXPECT_TRUE(Near(AtRef(px, {140, 400}), kBackground)) << "left of it";
    // Corners are rounded: the very corner is background.
    EXPECT_TRUE(Near(AtRef(px, {162, 342}), kBackground));
}

TEST_F(UIRenderTest, LaterWidgetsDrawOverEarlierOnesAndAlphaBlendsPremultiplied) {
    // Red covers x 200 to 400 and blue 300 to 500, giving one sample on red alone, one on the
    // overlap and one on blue alone. With no spriteName a sprite is a flat box of its colour.
    UISprite* red = Add<UISprite>("Red", {300, 300}, {200, 200});
    red->color = {1, 0, 0, 1};
    UISprite* blue = Add<UISprite>("Blue", {400, 300}, {200, 200});
    blue->color = {0, 0, 1, 1};
    blue->alpha = 0.5f;
    const auto px = Picture();
    EXPECT_TRUE(Near(AtRef(px, {250, 300}), {1, 0, 0, 1}));
    // Half blue over red leaves 0.5 of each. Over the background it gives 0.1 * 0.5 = 0.05 for red
    // and green, and 0.05 + 0.5 = 0.55 for blue.
    EXPECT_TRUE(Near(AtRef(px, {350, 300}), {0.5f, 0, 0.5f, 1}));
    EXPECT_TRUE(Near(AtRef(px, {450, 300}), {0.05f, 0.05f, 0.55f, 1}));
}

TEST_F(UIRenderTest, AClippingPanelCutsWhatLiesOutsideIt) {
    UIPanel* panel = Add<UIPanel>("Panel", {360, 640}, {200, 200});
    panel->clipping = true;
    // Centred on the panel but three times its size, so it would cover x 60 to 660 and y 340 to
    // 940 uncut. Both background samples lie inside that area and outside the panel's 260 to 460
    // by 540 to 740.
    UISprite* big = Add<UISprite>("Big", {100, 100}, {600, 600}, &panel->GetGameObject());
    big->color = {1, 1, 1, 1};
    const auto px = Picture();
    EXPECT_TRUE(Near(AtRef(px, {360, 640}), {1, 1, 1, 1}));
    EXPECT_TRUE(Near(AtRef(px, {200, 640}), kBackground));
    EXPECT_TRUE(Near(AtRef(px, {360, 800}), kBackground));
}

TEST_F(UIRenderTest, TextInksInsideItsBoxAndAnOutlineAddsItsColour) {
    UILabel* label = Add<UILabel>("Title", {360, 300}, {500, 100});
    label->text = "START";
    label->fontSize = 60;
    label->color = {1, 1, 1, 1};
    const UIBounds box{110, 250, 500, 100};
    auto px = Picture();
    const int inked = CountInked(px, box, kBackground);
    EXPECT_GT(inked, 400) << "the text draws";
    // Letters, not blocks: the glyph quads are far from full of ink (solid quads would be).
    int quadArea = 0;
    // Glyph rectangles are in reference units while ink is counted in pixels. At half a pixel per
    // unit an area shrinks by 0.5 * 0.5 = 0.25.
    for (const TextLayout::Glyph& g : label->LastLayout().glyphs)
        quadArea += static_cast<int>(g.rect.width * g.rect.height * 0.25f);
    EXPECT_LT(inked, quadArea * 3 / 4);
    // The box runs from 250 to 350 down. The empty areas begin 10 units away from it, so a
    // smoothed edge pixel does not count against the text.
    EXPECT_EQ(CountInked(px, {0, 0, 720, 240}, kBackground), 0) << "nothing above its box";
    EXPECT_EQ(CountInked(px, {0, 360, 720, 900}, kBackground), 0) << "nothing below it";

    label->effect = LabelEffect::Outline8;
    label->effectColor = {1, 0, 0, 1};
    label->effectDistance = {3, 3, 0};
    px = Picture();
    int red = 0;
    // At takes pixels, so the loop bounds are the box halved: 250 to 350 becomes 125 to 175, and
    // 110 to 610 becomes 55 to 305.
    for (int y = 125; y < 175; ++y)
        for (int x = 55; x < 305; ++x) {
            const glm::vec4 c = At(px, x, y);
            // White glyphs fail on green and the background fails on red, so only outline pixels
            // are counted.
            red += c.r > 0.6f && c.g < 0.3f;
        }
    EXPECT_GT(red, 100) << "outline pixels around the glyphs";
}

TEST_F(UIRenderTest, AMissingSpriteIsAMagentaBoxAndAMissingGlyphABoxBothLoggedOnce) {
    LogCapture log;
    UISprite* s = Add<UISprite>("Nope", {200, 200}, {100, 100});
    s->spriteName = "NoSuchSprite";
    UILabel* label = Add<UILabel>("Glyph", {500, 600}, {200, 100});
    label->text = "\xE2\x98\x83";  // U+2603, in no game font
    label->fontSize = 60;
    auto px = Picture();
    // Drawn twice on purpose: a warning given on each draw would show up as two lines in the
    // counts below.
    px = Picture();
    EXPECT_TRUE(Near(AtRef(px, {200, 200}), {1, 0, 1, 1}));
    EXPECT_GT(CountInked(px, {400, 550, 200, 100}, kBackground), 30) << "the box is visible";
    int spriteLines = 0, glyphLines = 0;
    for (const LogEntry& e : log.Entries()) {
        spriteLines += e.text.find("NoSuchSprite") != std::string::npos;
        // The log names the missing character by its code point, not by its bytes, so this is the
        // text to look for.
        glyphLines += e.text.find("U+2603") != std::string::npos;
    }
    EXPECT_EQ(spriteLines, 1);
    EXPECT_EQ(glyphLines, 1);
}

TEST_F(UIRenderTest, AMissingFontFileLogsAClearErrorAndTheTextStillShowsAsBoxes) {
    LogCapture log;
    const std::shared_ptr<Font> font = Font::Load("/nonexistent/Font.ttf");
    // A failed load returns null and says why in the log, with both the path and the reason. The
    // label is then given the box font explicitly, and its five letters must still leave ink
    // inside its rectangle.
    EXPECT_EQ(font, nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/Font.ttf"));
    EXPECT_TRUE(log.Contains("no such file"));
    UILabel* label = Add<UILabel>("Name", {360, 640}, {400, 100});
    label->SetFont(Font::BoxFont());
    label->text = "HELLO";
    const auto px = Picture();
    EXPECT_GT(CountInked(px, {160, 590, 400, 100}, kBackground), 50);
}

TEST_F(UIRenderTest, ATextTooLongForItsBoxShrinksOrIsCutWithOneWarning) {
    LogCapture log;
    UILabel* label = Add<UILabel>("Small", {360, 640}, {100, 40});
    label->text = "A MUCH TOO LONG TITLE FOR THIS BOX";
    label->fontSize = 40;
    label->multiLine = false;
    // Fitting is checked through a drawn picture: the scale and the warning are read only after
    // it. The long line in a 100-unit box must come out smaller than its font size asks for.
    Picture();
    EXPECT_LT(label->DrawnScale(), 1.0f);
    EXPECT_TRUE(log.Contains("does not fit"));
    // Three lines at size 40 cannot fit a box 40 units high, and this mode cuts what does not fit
    // instead of shrinking it. The box runs from 620 to 660, so the areas checked start 5 units
    // outside it.
    label->overflow = LabelOverflow::ClampContent;
    label->text = "ONE\nTWO\nTHREE";
    label->multiLine = true;
    const auto px = Picture();
    // A second draw of the same text must not warn again. The first text does not contain ONE, so
    // the count below covers only the warning for the new text, which shows that a changed text
    // earns its own.
    Picture();
    EXPECT_EQ(CountInked(px, {0, 0, 720, 615}, kBackground), 0) << "cut lines draw nothing above";
    EXPECT_EQ(CountInked(px, {0, 665, 720, 600}, kBackground), 0) << "nor below";
    int lines = 0;
    for (const LogEntry& e : log.Entries())
        lines += e.text.find("ONE") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace qv::test
