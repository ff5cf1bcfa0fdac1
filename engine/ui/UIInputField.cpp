/*
 * Edits one line of text and mirrors it into a label. Select and Deselect switch platform text
 * input on and off, and Update applies typed keys and text only in between. Every change passes
 * through SetValue, which filters it, stores it and raises OnChange, while Show alone decides what
 * the label displays.
 */
#include "engine/ui/UIInputField.h"

#include "engine/app/Input.h"
#include "engine/core/Time.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UILabel.h"

namespace qv {
namespace {

// Code points a name may hold: no control characters (a pasted newline or escape code).
std::u32string Clean(const std::u32string& in, int limit) {
    std::u32string out;
    for (char32_t c : in) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
            continue;
        // Dropped characters do not use up the limit, as they are skipped before this check: "ab",
        // a newline and "cd" with limit 3 give "abc".
        if (limit > 0 && static_cast<int>(out.size()) >= limit)
            break;
        out.push_back(c);
    }
    return out;
}

}  // namespace

void UIInputField::DescribeFields(FieldTableBuilder<UIInputField>& b) {
    b.Name("UIInputField")
        .Field("label", &UIInputField::label)
        .Field("defaultText", &UIInputField::defaultText)
        .Field("characterLimit", &UIInputField::characterLimit);
}

void UIInputField::SetValue(const std::string& text) {
    const std::string cleaned = TextMarkup::Encode(Clean(TextMarkup::Decode(text), characterLimit));
    // The filtered text is compared, so typing past the limit raises no OnChange.
    if (cleaned == value) {
        Show();
        return;
    }
    value = cleaned;
    Show();
    OnChange.Invoke(value);
}

void UIInputField::Select() {
    if (selected)
        return;
    selected = true;
    selectedThisFrame = true;
    caretTime = 0.0f;
    Input::SetTextInputActive(true);
    Show();
}

void UIInputField::Deselect() {
    if (!selected)
        return;
    // The state is settled before OnSubmit, so a listener sees the field as no longer selected and
    // may call Select again.
    selected = false;
    Input::SetTextInputActive(false);
    Show();
    OnSubmit.Invoke(value);
}

void UIInputField::Start() {
    Show();
}

// Typing is cut off without OnSubmit here, but platform text input must still be released.
void UIInputField::OnDisable() {
    if (selected) {
        selected = false;
        Input::SetTextInputActive(false);
    }
}

void UIInputField::OnPointerClick(const UIPointerEvent&) {
    Select();
}

void UIInputField::Update() {
    if (!selected)
        return;
    // A press anywhere else ends typing (the click that selected it is this frame's release).
    if (Input::GetPointerDown() && !selectedThisFrame) {
        const UIRect* rect = GetComponent<UIRect>();
        if (!rect || !rect->ContainsRootPoint(Input::GetPointerCanvasPosition())) {
            Deselect();
            return;
        }
    }
    selectedThisFrame = false;
    // Editing works on code points, so Backspace removes a whole "é" and not one of its two bytes.
    std::u32string text = TextMarkup::Decode(value);
    bool changed = false;
    for (Input::TextKey key : Input::TypedKeys()) {
        if (key == Input::TextKey::Backspace && !text.empty()) {
            text.pop_back();
            changed = true;
        } else if (key == Input::TextKey::Enter) {
            // Earlier Backspaces in this batch of keys are stored first, so that OnSubmit passes
            // the edited text.
            if (changed)
                SetValue(TextMarkup::Encode(text));
            Deselect();
            return;
        }
    }
    if (!Input::TypedText().empty()) {
        text += TextMarkup::Decode(Input::TypedText());
        changed = true;
    }
    if (changed)
        SetValue(TextMarkup::Encode(text));
    // Unscaled time keeps the caret blinking while game time is stopped. Show doubles it and tests
    // for even: 0.3 s gives 0, caret shown; 0.7 s gives 1, hidden.
    caretTime += Time::UnscaledDeltaTime();
    Show();
}

void UIInputField::Show() {
    UILabel* l = label.Get();
    if (!l)
        return;
    if (value.empty() && !selected) {
        l->text = TextMarkup::Escape(defaultText);
        return;
    }
    // The caret blinks twice a second while typing.
    const bool caret = selected && static_cast<int>(caretTime * 2.0f) % 2 == 0;
    // The caret is added after escaping and is never part of `value`.
    l->text = TextMarkup::Escape(value) + (caret ? "|" : "");
}

}  // namespace qv
