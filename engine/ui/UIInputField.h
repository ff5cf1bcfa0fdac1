#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIPointerHandler.h"

namespace qv {

class UILabel;

/// One line of typed text (the player's name): put it beside the field's rectangle with a
/// UILabel (`label`) to show the text. A click selects it and asks the platform for typing
/// (SDL text input, the phone's keyboard); Enter or a press elsewhere ends it and raises
/// OnSubmit. Backspace removes the last character while selected (it is not the back key then).
///
/// The text is kept as typed (UTF-8) and shown escaped, so brackets never act as colour mark-up;
/// control characters are dropped, and `characterLimit` counts code points, not bytes.
class UIInputField : public Component, public UIPointerHandler {
    QV_COMPONENT(UIInputField)
  public:
    Ref<UILabel> label;
    /// Shown (in `label`) while the text is empty and the field not selected.
    std::string defaultText;
    /// 0: no limit.
    int characterLimit = 0;
    /// Raised on every change of the text.
    Event<const std::string&> OnChange;
    /// Raised when typing ends (Enter, or a press elsewhere).
    Event<const std::string&> OnSubmit;

    /// Designer fields: label, defaultText, characterLimit.
    static void DescribeFields(FieldTableBuilder<UIInputField>& b);

    /// The text (UTF-8, as typed).
    const std::string& Value() const { return value; }
    /// Replaces the text (cut to the limit, control characters dropped); raises OnChange when it changed.
    void SetValue(const std::string& text);
    bool IsSelected() const { return selected; }
    void Select();
    /// Ends typing; raises OnSubmit.
    void Deselect();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerClick(const UIPointerEvent& e) override;

  private:
    void Show();
    std::string value;
    bool selected = false;
    bool selectedThisFrame = false;
    float caretTime = 0.0f;
};

}  // namespace qv
