// The root's reference screen and anchored rectangles: where widgets land on windows of every
// shape, how the Transform moves, scales and turns them, and what clipping cuts.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRect.h"

namespace qv::test {
namespace {

using UILayoutTest = UiFixture;

// One window shape with the reference width and the pixels per unit it must give; the height is
// left out because it comes to 1280 for each window tried.
struct ScreenCase {
    glm::ivec2 pixels;
    float width;  // reference units
    float ppu;
};

TEST(UIRootTest, TheReferenceScreenIsAlways1280UnitsHigh) {
    // The scale comes from the height alone: 960 / 1280 = 0.75 pixels per unit, so 540 pixels are
    // 540 / 0.75 = 720 units wide. A taller phone therefore gets a narrower reference screen
    // (about 590.8 units at 1080x2340) and a tablet a wider one. A window of no size falls back to
    // 720 units and a scale of 1, as its own height would make the scale zero.
    const ScreenCase cases[] = {{{540, 960}, 720.0f, 0.75f},
                                {{1080, 1920}, 720.0f, 1.5f},
                                {{1080, 2340}, 1080.0f * 1280.0f / 2340.0f, 2340.0f / 1280.0f},
                                {{1536, 2048}, 960.0f, 1.6f},
                                {{0, 0}, 720.0f, 1.0f}};
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels.x << "x" << c.pixels.y);
        EXPECT_NEAR(UIRoot::ReferenceSize(c.pixels).x, c.width, 0.01f);
        EXPECT_FLOAT_EQ(UIRoot::ReferenceSize(c.pixels).y, 1280.0f);
        EXPECT_NEAR(UIRoot::PixelsPerUnit(c.pixels), c.ppu, 1e-4f);
    }
}

TEST_F(UILayoutTest, AnchorsAndOffsetsPlaceAgainstTheParentOnEveryWindowShape) {
    GameObject* o = world->CreateObject("Bar", rootObject);
    UIRect* topBar = o->AddComponent<UIRect>();
    // Anchors are fractions of the parent and offsets are units added to them, both in the order
    // left, top, right, bottom. The left edge is 0 * w + 10 and the right edge 1 * w - 10, so the
    // width follows the window, while both vertical anchors sit at 0 and fix the height at 100.
    topBar->anchors = {0, 0, 1, 0};  // across the top
    topBar->offsets = {10, 0, -10, 100};
    UIRect* corner = Add<UIRect>("Corner", {}, {80, 40}, o);
    // The pivot is set before SetPlacement because the position given there is where the pivot
    // goes. With the pivot at the bottom-right corner, {-5, -5} keeps that corner 5 units inside
    // the bar.
    corner->pivot = {1, 1, 0};
    corner->SetPlacement({1, 1}, {-5, -5}, {80, 40});  // bottom-right of the bar, 5 units in
    for (const glm::ivec2 screen : {glm::ivec2(720, 1280), glm::ivec2(1080, 2340), glm::ivec2(1536, 2048)}) {
        root->Layout(screen);
        const float w = UIRoot::ReferenceSize(screen).x;
        EXPECT_EQ(topBar->Bounds(), (UIBounds{10, 0, w - 20, 100}));
        // On a window 720 units wide the bar ends at 710, so the corner box starts at 710 - 5 - 80
        // = 625 and at 100 - 5 - 40 = 55 down.
        EXPECT_EQ(corner->Bounds(), (UIBounds{w - 10 - 5 - 80, 100 - 5 - 40, 80, 40}));
    }
}

TEST_F(UILayoutTest, TheTransformMovesScalesAndTurnsAboutThePivotAndCarriesTheChildren) {
    // Add places by the centre, so the box starts out as {150, 275, 100, 50}. Y grows downwards,
    // which is why the -10 set below lifts it to 265.
    UIRect* box = Add<UIRect>("Box", {200, 300}, {100, 50});
    UIRect* child = Add<UIRect>("Child", {50, 25}, {10, 10}, &box->GetGameObject());
    child->anchors = {0, 0, 0, 0};
    child->SetPlacement({0, 0}, {50, 25}, {10, 10});  // the centre of the box
    box->GetTransform().SetLocalPosition({20, -10, 0});
    // A 360x640 window has the 9:16 shape that gives exactly 720x1280 units, at half a pixel each.
    // Bounds are read only after a new Layout, which is what brings a Transform change into the
    // rectangles.
    root->Layout({360, 640});
    EXPECT_EQ(box->Bounds(), (UIBounds{170, 265, 100, 50}));
    EXPECT_EQ(child->Bounds(), (UIBounds{215, 285, 10, 10}));

    box->GetTransform().SetLocalScale({2, 2, 1});
    root->Layout({360, 640});
    EXPECT_EQ(box->Bounds(), (UIBounds{120, 240, 200, 100}));  // about its centre
    // The child's centre coincides with the box's pivot at {220, 290}, so scaling doubles its size
    // without moving that centre.
    EXPECT_EQ(child->Bounds(), (UIBounds{210, 280, 20, 20}));

    box->GetTransform().SetLocalScale({1, 1, 1});
    box->GetTransform().SetLocalEulerAngles({0, 0, 90});
    root->Layout({360, 640});
    const UIBounds turned = box->Bounds();
    // Rotation goes through sine and cosine, so the sides are compared with a tolerance. Turned
    // about {220, 290}, the box covers x 195 to 245 and y 240 to 340; unturned it covered 170 to
    // 270 and 265 to 315. The two points below each lie in just one of these.
    EXPECT_NEAR(turned.width, 50, 1e-3f);
    EXPECT_NEAR(turned.height, 100, 1e-3f);
    EXPECT_TRUE(box->ContainsRootPoint({220, 290 + 45}));   // inside the turned box only
    EXPECT_FALSE(box->ContainsRootPoint({220 + 45, 290}));  // inside the unturned one only
}

TEST_F(UILayoutTest, AlphaMultipliesDownAndInactiveOrPlainObjectsBehaveAsTheySay) {
    UIRect* panel = Add<UIPanel>("Panel", {360, 640}, {400, 400});
    panel->alpha = 0.5f;
    // This object has no UIRect of its own, yet it must hand down the panel's alpha as well as its
    // rectangle: 0.5 * 0.5 = 0.25 for the inner widget.
    GameObject* plain = world->CreateObject("Group", &panel->GetGameObject());
    plain->GetTransform().SetLocalPosition({30, 0, 0});
    UIRect* inner = Add<UIRect>("Inner", {200, 200}, {20, 20}, plain);
    inner->alpha = 0.5f;
    UIRect* hidden = Add<UIRect>("Hidden", {10, 10}, {5, 5});
    hidden->GetGameObject().SetActive(false);
    root->Layout({360, 640});
    EXPECT_FLOAT_EQ(inner->WorldAlpha(), 0.25f);
    // The plain object passes the panel's rectangle through and moves what is under it.
    EXPECT_EQ(inner->Bounds(), (UIBounds{160 + 200 - 10 + 30, 440 + 200 - 10, 20, 20}));
    const auto& order = root->DrawOrder();
    // An inactive object is left out of the draw order altogether, while a parent comes before its
    // children so that they are painted over it.
    EXPECT_EQ(std::find(order.begin(), order.end(), hidden), order.end());
    EXPECT_LT(std::find(order.begin(), order.end(), panel), std::find(order.begin(), order.end(), inner));
}

// Outer covers 100 to 300 both ways. Inner is placed from outer's top-left corner, so its centre
// is {300, 200} and it covers x 200 to 400 and y 150 to 250. The shared part is x 200 to 300 and y
// 150 to 250, and the leaf must be cut by that, not by its nearest panel alone.
TEST_F(UILayoutTest, ClippingPanelsNestToTheOverlapOfTheirRectangles) {
    UIPanel* outer = Add<UIPanel>("Outer", {200, 200}, {200, 200});
    outer->clipping = true;
    UIPanel* inner = Add<UIPanel>("Inner", {200, 100}, {200, 100}, &outer->GetGameObject());
    inner->clipping = true;
    UIRect* leaf = Add<UIRect>("Leaf", {0, 0}, {10, 10}, &inner->GetGameObject());
    root->Layout({360, 640});
    ASSERT_TRUE(leaf->IsClipped());
    EXPECT_EQ(leaf->ClipBounds(), (UIBounds{200, 150, 100, 100}));
}

TEST_F(UILayoutTest, SetSizeKeepsThePivotPointForPointAndStretchedAnchors) {
    UIRect* point = Add<UIRect>("Point", {100, 100}, {40, 40});
    // Changing the pivot afterwards does not move the rectangle: it stays at {80, 80, 40, 40} with
    // its bottom-left corner at {80, 120}. Growing to 80x60 from that corner puts the top at 120 -
    // 60 = 60.
    point->pivot = {0, 1, 0};  // bottom-left stays
    root->Layout({360, 640});
    point->SetSize({80, 60});
    root->Layout({360, 640});
    EXPECT_EQ(point->Bounds(), (UIBounds{80, 60, 80, 60}));

    GameObject* o = world->CreateObject("Stretched", rootObject);
    UIRect* stretched = o->AddComponent<UIRect>();
    // Insets of 100 on each side of 720x1280 leave 520x1080. SetSize has to turn the wanted size
    // into new offsets and keep the anchors, spreading the change evenly about the centre {360,
    // 640}: 360 - 300 = 60 and 640 - 500 = 140.
    stretched->SetStretch(100, 100, 100, 100);
    root->Layout({360, 640});
    stretched->SetSize({600, 1000});  // 80 wider, 80 less tall, about the centre
    root->Layout({360, 640});
    EXPECT_EQ(stretched->Bounds(), (UIBounds{60, 140, 600, 1000}));
}

}  // namespace
}  // namespace qv::test
