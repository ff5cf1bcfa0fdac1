// Pointer routing through the real Input path: the top-most widget gets the press, the click and
// the drag; a press nothing takes (or Space) is the race tap.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UISprite.h"

namespace qv::test {
namespace {

// Adds button building and a count of free presses to the UI fixture. The count is how each test
// tells a press that a widget took from one that fell through to the race, since a click counter
// alone cannot show the difference.
class UIPointerTest : public UiFixture {
  protected:
    // The sprite supplies the rectangle that is hit and the button on the same object reacts to
    // it, so the sprite goes on first. Centre and size are in reference units, measured from the
    // parent's top-left corner.
    UIButton* MakeButton(const char* name, glm::vec2 centre, glm::vec2 size, GameObject* parent = nullptr) {
        UISprite* s = Add<UISprite>(name, centre, size, parent);
        UIButton* b = s->GetGameObject().AddComponent<UIButton>();
        return b;
    }
    void SetUp() override {
        // The framework calls only the most derived SetUp, so the base one must be called here.
        UiFixture::SetUp();
        free = UIEventSystem::FreePress.Subscribe([this] { ++freePresses; });
    }
    int freePresses = 0;
    // Declared after the counter on purpose to be destroyed before it: FreePress is static and its
    // callback writes to freePresses through this.
    EventToken free;
};

TEST_F(UIPointerTest, ATapReachesOnlyTheTopMostButtonAndAMissIsTheRaceTap) {
    // Under covers 100 to 300 both ways and Over 200 to 300, so {250, 250} lies in both and {120,
    // 120} in the first alone.
    UIButton* under = MakeButton("Under", {200, 200}, {200, 200});
    UIButton* over = MakeButton("Over", {250, 250}, {100, 100});
    int underClicks = 0, overClicks = 0;
    EventToken a = under->OnClick.Subscribe([&] { ++underClicks; });
    EventToken b = over->OnClick.Subscribe([&] { ++overClicks; });

    TapAt({250, 250});  // both cover it; the later sibling is on top
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(freePresses, 0);

    TapAt({120, 120});  // only the lower one
    EXPECT_EQ(underClicks, 1);

    TapAt({600, 1000});  // nothing there
    EXPECT_EQ(freePresses, 1);
    // The sum guards against the miss having reached either button.
    EXPECT_EQ(underClicks + overClicks, 2);
}

TEST_F(UIPointerTest, SpaceIsAlwaysTheRaceTapEvenWithTheMouseOverAButton) {
    UIButton* button = MakeButton("Button", {100, 100}, {100, 100});
    int clicks = 0;
    EventToken t = button->OnClick.Subscribe([&] { ++clicks; });
    // The pointer is parked on the button first, so position alone would make the press a click.
    // The Key source is what must send it to the race instead.
    Input::RecordPointerMove(UIEventSystem::RootToPixels({100, 100}));
    Input::RecordPointerPress(Input::Source::Key, Input::GetPointerPosition());
    // Process is called directly so that FreePressThisFrame is asked about the very frame that
    // handled the key press.
    UIEventSystem::Process(*world);
    EXPECT_TRUE(UIEventSystem::FreePressThisFrame(*world));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UIPointerTest, AGreyedButtonTakesThePressAndReportsItApart) {
    UIButton* button = MakeButton("Button", {100, 100}, {100, 100});
    button->SetGreyed(true);
    int clicks = 0, greyed = 0;
    EventToken a = button->OnClick.Subscribe([&] { ++clicks; });
    EventToken b = button->OnClickGreyed.Subscribe([&] { ++greyed; });
    // A greyed button still counts as hit: it reports through its own event, and the press must
    // not leak to the race behind it. The rectangle carries the greyed state too, which the last
    // check reads.
    TapAt({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(greyed, 1);
    EXPECT_EQ(freePresses, 0);
    EXPECT_TRUE(button->GetComponent<UIRect>()->IsGreyed());
}

TEST_F(UIPointerTest, HiddenDisabledClippedAndBlockingRectanglesDecideWhatIsHit) {
    UIButton* button = MakeButton("Button", {100, 100}, {100, 100});
    int clicks = 0;
    EventToken t = button->OnClick.Subscribe([&] { ++clicks; });

    // Neither a disabled button nor an inactive object may swallow a press, so both taps come out
    // as free presses. The button is restored after each one, which leaves it clickable for the
    // backdrop check at the end.
    button->SetEnabled(false);
    TapAt({100, 100});
    button->SetEnabled(true);
    button->GetGameObject().SetActive(false);
    TapAt({100, 100});
    button->GetGameObject().SetActive(true);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(freePresses, 2);

    // A clipping panel hides the part of a button outside it from the pointer too.
    UIPanel* panel = Add<UIPanel>("Panel", {500, 500}, {100, 100});
    panel->clipping = true;
    // The panel covers 450 to 550 both ways. The button's centre is {500, 540}, so it reaches from
    // 490 down to 590: y 520 is inside both, y 580 is on the button but 30 units below the panel's
    // edge.
    UIButton* clipped = MakeButton("Clipped", {50, 90}, {100, 100}, &panel->GetGameObject());
    int clippedClicks = 0;
    EventToken c = clipped->OnClick.Subscribe([&] { ++clippedClicks; });
    TapAt({500, 520});  // inside both
    TapAt({500, 580});  // the button's lower half, outside the panel
    EXPECT_EQ(clippedClicks, 1);

    // A blocking backdrop over everything eats the press: no click, no race tap.
    GameObject* dim = world->CreateObject("Dim", rootObject);
    // Stretched over the whole root and created last, so it lies above the button, which is active
    // and enabled again by now. The sprite has no button of its own; blocksPointer alone makes it
    // take the press.
    dim->AddComponent<UISprite>()->SetStretch();
    dim->GetComponent<UISprite>()->blocksPointer = true;
    // Earlier taps have already moved the counter, so the check compares with a reading taken here
    // instead of a fixed number.
    const int before = freePresses;
    TapAt({100, 100});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(freePresses, before);
}

TEST_F(UIPointerTest, ReleasingOffTheButtonOrDraggingAwayIsNoClick) {
    UIButton* button = MakeButton("Button", {100, 100}, {100, 100});
    int clicks = 0;
    EventToken t = button->OnClick.Subscribe([&] { ++clicks; });
    // Hold, move and release are injected one per frame, so the button is seen in each state. A
    // single tap would hide the step where the press is lost.
    Input::InjectPointerHold(UIEventSystem::RootToPixels({100, 100}));
    Frame();
    EXPECT_TRUE(button->IsPressed());
    // The pressed look is a scale kept on the rectangle, apart from the Transform. It has to
    // return to exactly 1 once the press is over, even when no click came of it.
    EXPECT_LT(button->GetComponent<UIRect>()->lookScale, 1.0f);
    Input::InjectPointerMove(UIEventSystem::RootToPixels({400, 400}));
    Frame();
    EXPECT_FALSE(button->IsPressed());
    Input::InjectPointerRelease(UIEventSystem::RootToPixels({400, 400}));
    Frame();
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(button->GetComponent<UIRect>()->lookScale, 1.0f);
}

TEST_F(UIPointerTest, AScriptCanAskWhetherAWidgetWouldGetAPressAtItsCentre) {
    UIButton* button = MakeButton("Start", {100, 100}, {100, 100});
    Frame();
    // The last argument is optional and receives the tested point in reference units, not pixels.
    glm::vec2 at{0.0f};
    EXPECT_TRUE(UIEventSystem::ReceivesPressAtCentre(*world, button->GetGameObject(), &at));
    EXPECT_EQ(at, glm::vec2(100, 100));
    // Cover is a later sibling centred on the same point, so the press at Start's centre would go
    // to it. The Frame after it brings the new widget into the layout before the question is asked
    // again.
    MakeButton("Cover", {100, 100}, {300, 300});
    Frame();
    EXPECT_FALSE(UIEventSystem::ReceivesPressAtCentre(*world, button->GetGameObject()));
}

}  // namespace
}  // namespace qv::test
