// The widgets beyond sprites and labels, driven through the real pointer path: sliders,
// the text field, the grid, the scroll view, render-texture pictures and the widget listing.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/LogCapture.h"
#include "engine/render/RenderTexture.h"
#include "engine/tween/TweenComponents.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIComponents.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UISlider.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"

namespace qv::test {
namespace {

using UIWidgetsTest = UiFixture;

// TapAt takes reference units, but the Inject calls take window pixels, so the points given to
// those are converted here.
glm::vec2 Px(glm::vec2 ref) {
    return UIEventSystem::RootToPixels(ref);
}

TEST_F(UIWidgetsTest, ASliderFollowsThePointerSnapsToStepsAndAProgressBarLetsPressesThrough) {
    // The bar runs from x 160 to 560, which makes a tap at 260 worth (260 - 160) / 400 = 0.25. The
    // slider sits on the bar's object and passes its value on to the fill through foreground.
    UISprite* bar = Add<UISprite>("Bar", {360, 400}, {400, 40});
    UISprite* fill = Add<UISprite>("Fill", {200, 20}, {400, 40}, &bar->GetGameObject());
    fill->type = SpriteType::Filled;
    UISlider* slider = bar->GetGameObject().AddComponent<UISlider>();
    slider->foreground = Ref<UISprite>(fill);
    slider->interactive = true;
    std::vector<float> seen;
    EventToken t = slider->OnValueChanged.Subscribe([&](float v) { seen.push_back(v); });
    Frame();
    TapAt({260, 400});  // a quarter along
    EXPECT_NEAR(slider->Value(), 0.25f, 1e-3f);
    EXPECT_NEAR(fill->fillAmount, 0.25f, 1e-3f);
    Input::InjectPointerHold(Px({260, 400}));
    Frame();
    // At x 700 the raw value would be 540 / 400 = 1.35, so it has to be clamped to 1. The slider
    // keeps following even though the pointer has left the bar.
    Input::InjectPointerMove(Px({700, 410}));  // dragged past the end
    Frame();
    Input::InjectPointerRelease(Px({700, 410}));
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    // Five steps mean five positions, 0, 0.25, 0.5, 0.75 and 1, not five gaps. 0.6 * 4 = 2.4
    // rounds to 2, and 2 / 4 = 0.5. Subscribers get the snapped value, also when it is set from
    // code.
    slider->numberOfSteps = 5;
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_EQ(seen.back(), 0.5f);

    slider->interactive = false;  // a progress bar
    int free = 0;
    EventToken f = UIEventSystem::FreePress.Subscribe([&] { ++free; });
    // The middle of the bar would mean 0.5, the value it already has, so the free press is the
    // telling check: the bar no longer takes the pointer.
    TapAt({360, 400});
    EXPECT_EQ(free, 1);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
}

TEST_F(UIWidgetsTest, TheTextFieldTakesTypingEscapesMarkupCountsCodePointsAndEndsOnEnter) {
    UISprite* box = Add<UISprite>("Name", {360, 300}, {400, 80});
    UILabel* label = Add<UILabel>("Label", {200, 40}, {380, 60}, &box->GetGameObject());
    UIInputField* field = box->GetGameObject().AddComponent<UIInputField>();
    field->label = Ref<UILabel>(label);
    // Shown while the value is empty. It is nine characters long, so the limit below applies to
    // what is typed and not to this text.
    field->defaultText = "Your name";
    field->characterLimit = 6;
    std::string submitted;
    EventToken t = field->OnSubmit.Subscribe([&](const std::string& v) { submitted = v; });
    Frame();
    EXPECT_EQ(label->text, "Your name");
    // The tap selects the field, and selecting is what turns text input on; the typing below
    // depends on it.
    TapAt({360, 300});
    ASSERT_TRUE(field->IsSelected());
    EXPECT_TRUE(Input::TextInputActive());
    // The bracketed part is five code points and the accented letter, two bytes long, is the
    // sixth. That fills the limit, so xyz is dropped as well.
    Input::InjectText("[F00]\xC3\xA9\x01xyz");  // mark-up, an accented letter, a control byte
    Frame();
    EXPECT_EQ(field->Value(), "[F00]\xC3\xA9");               // six code points, the control byte dropped
    // substr counts bytes, so six of them reach only to the first byte of the accented letter.
    // Just the start is compared, whatever follows it in the shown text.
    EXPECT_EQ(label->ShownText().substr(0, 6), "[F00]\xC3");  // shown literally, not as a colour
    // Backspace removes a whole code point, here two bytes; taking one byte would leave broken
    // UTF-8 behind.
    Input::InjectTextKey(Input::TextKey::Backspace);
    Frame();
    EXPECT_EQ(field->Value(), "[F00]");
    // Enter does three things together: it sends the value, deselects the field and turns text
    // input off again.
    Input::InjectTextKey(Input::TextKey::Enter);
    Frame();
    EXPECT_FALSE(field->IsSelected());
    EXPECT_FALSE(Input::TextInputActive());
    EXPECT_EQ(submitted, "[F00]");
}

TEST_F(UIWidgetsTest, AGridPlacesItsActiveChildrenInCellsLineByLine) {
    UIRect* holder = Add<UIRect>("Grid", {100, 100}, {10, 10});
    UIGrid* grid = holder->GetGameObject().AddComponent<UIGrid>();
    grid->maxPerLine = 3;
    grid->cellWidth = 100;
    grid->cellHeight = 50;
    std::vector<GameObject*> items;
    for (int i = 0; i < 7; ++i)
        items.push_back(world->CreateObject("Item" + std::to_string(i), &holder->GetGameObject()));
    // An inactive child takes no cell, so the rest move up: items 0, 2 and 3 fill the first row,
    // 4, 5 and 6 the second. Item 6 is the sixth placed, at column 2 and row 1, which is {200,
    // 50}.
    items[1]->SetActive(false);
    grid->Reposition();
    EXPECT_EQ(items[0]->GetTransform().LocalPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(items[2]->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
    EXPECT_EQ(items[4]->GetTransform().LocalPosition(), glm::vec3(0, 50, 0));  // fourth placed: next row
    EXPECT_EQ(items[6]->GetTransform().LocalPosition(), glm::vec3(200, 50, 0));
    // maxPerLine now limits a column instead of a row. Item 4, the fourth placed, therefore starts
    // the second column at {100, 0}. Reposition must be called again for the change to show.
    grid->arrangement = GridArrangement::Vertical;
    grid->Reposition();
    EXPECT_EQ(items[4]->GetTransform().LocalPosition(), glm::vec3(100, 0, 0));
}

TEST_F(UIWidgetsTest, AScrollViewDragsItsContentCoastsSpringsBackAndStillLetsButtonsClick) {
    UIPanel* window = Add<UIPanel>("List", {360, 640}, {400, 400});
    window->clipping = true;
    UIScrollView* scroll = window->GetGameObject().AddComponent<UIScrollView>();
    // The window's top is at 440, and a centre 500 below it with a height of 1000 puts the
    // content's top there too. The content is 600 units taller than the window, and that is the
    // distance it can scroll.
    UIRect* content =
        Add<UIRect>("Content", {200, 500}, {400, 1000}, &window->GetGameObject());  // top at the window's top
    scroll->content = Ref<UIRect>(content);
    GameObject* rowObject = world->CreateObject("Row", &content->GetGameObject());
    UISprite* row = rowObject->AddComponent<UISprite>();
    // The row lies at the top of the content, from 440 to 540 on the screen, so both the tap at
    // 490 and the drag from 520 begin on its button.
    row->SetPlacement({0, 0}, {200, 50}, {400, 100});
    UIButton* button = rowObject->AddComponent<UIButton>();
    int clicks = 0;
    EventToken t = button->OnClick.Subscribe([&] { ++clicks; });
    Frame();
    TapAt({360, 490});  // the first row
    EXPECT_EQ(clicks, 1);

    // Drag up by 300 units over the button: a scroll, not a click.
    Input::InjectPointerHold(Px({360, 520}));
    Frame();
    // The drag is spread over six frames of 50 units, so the view sees steady movement and has a
    // speed to coast with after the release. The pointer ends at 220, well above the window, and
    // the drag still goes on.
    for (int i = 1; i <= 6; ++i) {
        Input::InjectPointerMove(Px({360, 520.0f - 50.0f * static_cast<float>(i)}));
        Frame();
    }
    EXPECT_FALSE(button->IsPressed()) << "the drag took the press from the button";
    Input::InjectPointerRelease(Px({360, 220}));
    Frame();
    EXPECT_EQ(clicks, 1);
    const float afterDrag = content->GetTransform().LocalPosition().y;
    // Only 250 of the 300 units are asked for, which leaves room for movement that does not reach
    // the content. Scrolling down the list makes the local y negative.
    EXPECT_LT(afterDrag, -250.0f);
    for (int i = 0; i < 30; ++i)
        Frame();
    const float coasted = content->GetTransform().LocalPosition().y;
    EXPECT_LT(coasted, afterDrag) << "it kept moving after the release";
    // 0.4 of the 600 units is 240, less than the drag alone has to reach.
    EXPECT_GT(scroll->ScrollFraction(), 0.4f);

    // Pulled down past its top, it springs back to the top.
    scroll->SetScrollFraction(0.0f);
    Frame();
    Input::InjectPointerHold(Px({360, 500}));
    Frame();
    Input::InjectPointerMove(Px({360, 700}));
    Frame();
    Input::InjectPointerMove(Px({360, 701}));
    Frame();
    // The pull is about 200 units but only 50 are required, so the check does not depend on how
    // strongly the view resists beyond its end.
    EXPECT_GT(content->GetTransform().LocalPosition().y, 50.0f);
    for (int i = 0; i < 20; ++i)
        Frame();  // still held: it stays pulled
    // Only the release lets it spring back. The 120 frames give it time to settle within half a
    // unit of the top.
    Input::InjectPointerRelease(Px({360, 701}));
    for (int i = 0; i < 120; ++i)
        Frame();
    EXPECT_NEAR(content->GetTransform().LocalPosition().y, 0.0f, 0.5f);
}

TEST_F(UIWidgetsTest, TheListingNamesEveryActiveWidgetByPathWithItsBoxTextAndLooks) {
    UISprite* start = Add<UISprite>("StartBtn", {360, 1100}, {300, 100});
    // Greyed is set on the button alone; the label below it must be listed as greyed too.
    start->GetGameObject().AddComponent<UIButton>()->SetGreyed(true);
    UILabel* caption = Add<UILabel>("Label", {150, 50}, {260, 80}, &start->GetGameObject());
    // The listing gives the text as a player reads it, so the colour mark-up has to be gone and
    // only GO left.
    caption->text = "[00FF00]GO[-]";
    UISprite* hidden = Add<UISprite>("Faded", {100, 100}, {50, 50});
    // Fully transparent but still active, so it stays in the listing with shown set to false
    // instead of being left out.
    hidden->alpha = 0.0f;
    Frame();
    const std::vector<UIDump::Entry> entries = UIDump::List(*world);
    // The ASSERT macros need a function that returns nothing, so a missing path is recorded as a
    // failure and an empty entry is returned. The checks after it still run.
    const auto find = [&](const std::string& path) {
        for (const UIDump::Entry& e : entries)
            if (e.path == path)
                return e;
        ADD_FAILURE() << "no " << path;
        return UIDump::Entry{};
    };
    const UIDump::Entry btn = find("UIRoot/StartBtn");
    EXPECT_EQ(btn.kind, "UISprite+UIButton");
    EXPECT_EQ(btn.rect, (UIBounds{210, 1050, 300, 100}));
    EXPECT_TRUE(btn.greyed);
    EXPECT_EQ(find("UIRoot/StartBtn/Label").text, "GO");
    EXPECT_TRUE(find("UIRoot/StartBtn/Label").greyed) << "greyed with its button";
    EXPECT_FALSE(find("UIRoot/Faded").shown);
    const std::string json = UIDump::ToJsonLines(entries);
    // Compared as text, so the order of the keys and the single decimal in the numbers are part of
    // the format. Searching for a piece is enough, since the other widgets have entries of their
    // own.
    EXPECT_NE(json.find(R"({"greyed":true,"kind":"UISprite+UIButton","path":"UIRoot/StartBtn",)"
                        R"("rect":[210.0,1050.0,300.0,100.0],"shown":true,"text":""})"),
              std::string::npos)
        << json;
}

TEST_F(UIWidgetsTest, ATexturePictureShowsWhatACameraDrewIntoItsRenderTexture) {
    // Only this test of the group needs a GL context, so the check is here and the others run
    // without one.
    if (!StartGl())
        GTEST_SKIP() << "no surfaceless EGL here";
    auto target = std::make_shared<RenderTexture>(64, 64, 16);
    GameObject* previewCam = world->CreateObject("PreviewCamera");
    Camera* cam = previewCam->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = glm::vec4(1.0f, 0.5f, 0.0f, 1.0f);
    // The camera draws into the same target the picture shows. It has to do so before the UI pass
    // samples the texture, or the clear colour set above could not appear in the picture.
    cam->targetTexture = target;
    cam->depth = -10;
    UITexture* pic = Add<UITexture>("Preview", {360, 640}, {200, 200});
    pic->SetRenderTexture(target);
    const auto px = Picture();
    const glm::vec4 c = AtRef(px, {360, 640});
    EXPECT_NEAR(c.r, 1.0f, 0.05f);
    EXPECT_NEAR(c.g, 0.5f, 0.05f);
    EXPECT_NEAR(c.b, 0.0f, 0.05f);
    // Well above the picture, which starts at y 540. The background there shows that the preview
    // camera cleared its own target and not the window.
    const glm::vec4 outside = AtRef(px, {360, 300});
    EXPECT_NEAR(outside.r, 0.1f, 0.05f);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// Screens are built from templates: every widget field, enum and reference is a template field.
TEST_F(UIWidgetsTest, AScreenBuiltFromATemplateHasItsWidgetsFieldsAndReferences) {
    // The widget and tween types are registered before parsing, as the template refers to them by
    // name.
    UIComponents::Register();
    TweenComponents::Register();
    // Capturing starts before the parse, so a complaint about an unknown field, enum or reference
    // would be seen in the check after Instantiate.
    LogCapture log;
    auto tmpl = TemplateLoader::Parse(R"({"name": "UIMenu", "components": [
        {"type": "UIRect", "fields": {"anchors": [0, 0, 1, 1], "offsets": [0, 0, 0, 0]}}],
      "children": [
        {"name": "StartBtn", "components": [
          {"type": "UISprite", "fields": {"spriteName": "UI_BT_red280", "type": "Sliced",
            "anchors": [0.5, 1, 0.5, 1], "offsets": [-140, -260, 140, -160]}},
          {"type": "UIButton", "fields": {"greyed": true}},
          {"type": "TweenScale", "enabled": false, "fields": {"from": [0.5, 0.5, 1], "to": [1, 1, 1],
            "duration": 0.3, "ease": "OutBack", "style": "Once"}}],
         "children": [{"name": "Label", "components": [{"type": "UILabel", "fields": {
            "text": "START", "fontSize": 54, "effect": "Outline8", "alignment": "Center",
            "overflow": "ShrinkContent", "anchors": [0, 0, 1, 1], "offsets": [10, 0, -10, -10]}}]}]},
        {"name": "Bar", "components": [
          {"type": "UISprite", "fields": {"offsets": [-200, -20, 200, 20]}},
          {"type": "UISlider", "fields": {"value": 0.5, "foreground": "Bar/Fill"}}],
         "children": [{"name": "Fill", "components": [{"type": "UISprite", "fields": {
            "type": "Filled", "fillDirection": "Horizontal"}}]}]}]})",
                                      "UIMenuTest");
    ASSERT_NE(tmpl, nullptr);
    tmpl->Instantiate(*world, rootObject);
    // The message after the check is evaluated only when it fails, which means there is an entry
    // and front() is valid.
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
    Frame();
    GameObject* start = world->Find("UIRoot/UIMenu/StartBtn");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetComponent<UISprite>()->type, SpriteType::Sliced);
    // Both anchors are at the middle of the bottom edge, {360, 1280}, so the offsets give x 220 to
    // 500 and y 1020 to 1120. The disabled tween matters here: had it run from its scale of 0.5,
    // the box would be smaller.
    EXPECT_EQ(start->GetComponent<UISprite>()->Bounds(), (UIBounds{360 - 140, 1280 - 260, 280, 100}));
    EXPECT_TRUE(start->GetComponent<UIButton>()->IsGreyed());
    EXPECT_FALSE(start->GetComponent<TweenScale>()->Enabled());
    EXPECT_EQ(start->GetComponent<TweenScale>()->ease, Ease::OutBack);
    EXPECT_EQ(world->Find("UIRoot/UIMenu/StartBtn/Label")->GetComponent<UILabel>()->effect,
              LabelEffect::Outline8);
    UISlider* slider = world->Find("UIRoot/UIMenu/Bar")->GetComponent<UISlider>();
    // The template writes this reference as Bar/Fill, a path that starts below the template's
    // root. It must resolve to the sprite on the new object.
    EXPECT_EQ(slider->foreground.Get(), world->Find("UIRoot/UIMenu/Bar/Fill")->GetComponent<UISprite>());
    // The value came in as a template field and not through SetValue, yet it must have reached the
    // fill by the end of the first frame.
    EXPECT_FLOAT_EQ(slider->foreground->fillAmount, 0.5f);
}

}  // namespace
}  // namespace qv::test
