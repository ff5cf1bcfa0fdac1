/*
 * Keeps the hint as plain fields (text, size, alignment) that ApplyHint copies to the label, both
 * on each late update and directly from ShowUI and ShowInfo. ShowUI turns the back key off and
 * CloseUI turns it on again, so an opened overlay has to be closed through CloseUI. HideInfo hides
 * the hand but leaves the text.
 */
#include "game/ui/UITutorial.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILabel.h"
#include "game/shared/GameDefine.h"
#include "game/ui/UIManager.h"

namespace quorvex {

namespace {
void SetBackKey(bool on) {
    if (UIManager* ui = UIManager::Instance())
        ui->SetBackListnerEnable(on);
}
}  // namespace

void UITutorial::DescribeFields(qv::FieldTableBuilder<UITutorial>& b) {
    b.Name("UITutorial").Field("HandObj", &UITutorial::HandObj).Field("infoText", &UITutorial::infoText);
}

void UITutorial::LateUpdate() {
    ApplyHint();
}

void UITutorial::ApplyHint() {
    qv::UILabel* l = infoText.Get();
    if (!l)
        return;
    l->SetText(InfoLabel);
    // A size of 0 or an alignment other than these two words leaves the label as it is.
    if (fontSize > 0)
        l->fontSize = float(fontSize);
    if (alignment == "left")
        l->alignment = qv::TextAlignment::Left;
    else if (alignment == "automatic")
        l->alignment = qv::TextAlignment::Center;
}

void UITutorial::OnDestroy() {
    // Another overlay may have been installed meanwhile, and its registration must survive this
    // one's destruction.
    if (IUITutorial::Current() == static_cast<IUITutorial*>(this))
        IUITutorial::SetCurrent(nullptr);
}

void UITutorial::ShowUI() {
    GetGameObject().SetActive(true);
    SetBackKey(false);
    InfoLabel = "Welcome to Quorvex!";
    if (qv::GameObject* hand = HandObj.Get())
        hand->SetActive(false);
    ApplyHint();
}

void UITutorial::ShowInfo(TutorialType actiontype) {
    bool hand = true;
    switch (actiontype) {
        case TutorialType::start:
            InfoLabel = "Tap to start";
            break;
        case TutorialType::jump:
            InfoLabel = "Tap to jump";
            break;
        case TutorialType::climbingup:
            InfoLabel = "Tap to climb up!";
            break;
        case TutorialType::doublejump:
            InfoLabel = "Double tap to jump higher!";
            // Only this stop and Finish set a size and alignment. The fields persist, so a later
            // stop without its own values keeps the last ones set.
            fontSize = 60;
            alignment = "left";
            break;
        case TutorialType::Finish:
            InfoLabel = "Finish the game";
            fontSize = 65;
            alignment = "automatic";
            hand = false;
            break;
    }
    // A false flag only skips showing the hand; hiding one that is already up is left to HideInfo
    // or ShowUI.
    if (hand)
        if (qv::GameObject* h = HandObj.Get())
            h->SetActive(true);
    ApplyHint();
}

void UITutorial::HideInfo() {
    if (qv::GameObject* hand = HandObj.Get())
        hand->SetActive(false);
}

void UITutorial::CloseUI() {
    GetGameObject().SetActive(false);
    SetBackKey(true);
}

}  // namespace quorvex
