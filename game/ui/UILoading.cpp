/*
 * Fills the loading bar frame by frame and hands over to the next screen when it is full. Update
 * advances the shared progress, LateUpdate draws it, and CloseUI chooses what follows: a requested
 * screen first, then a tutorial that is due, then the menu.
 */
#include "game/ui/UILoading.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/UISprite.h"
#include "game/core/TutorialsManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMenu.h"
#include "game/ui/UIResult.h"

namespace quorvex {

float UILoading::Advance(float progress, float dt) {
    // A 0.5 s frame adds 30: from 50 the bar goes to 80, from 90 it stops at 100.
    return std::min(100.0f, progress + FillRate * dt);
}

void UILoading::DescribeFields(qv::FieldTableBuilder<UILoading>& b) {
    b.Name("UILoading").Field("bar", &UILoading::bar);
}

void UILoading::ShowUI() {
    UIManager::CurrentUIType = UIType::LoadingUI;
    GetGameObject().SetActive(true);
}

void UILoading::Update() {
    curprogress = Advance(curprogress, float(qv::Time::DeltaTime()));
    if (curprogress >= 100.0f)
        CloseUI();
}

void UILoading::LateUpdate() {
    if (qv::UISprite* s = bar.Get())
        s->fillAmount = Fill();
}

void UILoading::CloseUI() {
    UIManager* ui = UIManager::Instance();
    // Hidden before the requested screen opens, since that may be the result screen itself.
    if (ui && ui->uiresult)
        ui->uiresult->GetGameObject().SetActive(false);
    GetGameObject().SetActive(false);
    if (ui && ui->OpenRequestedScreen())
        return;
    TutorialsManager* tutorial = TutorialsManager::Instance();
    if (tutorial && tutorial->CheckShowTutorial())
        return;
    if (ui)
        ui->ShowMenu();
}

}  // namespace quorvex
