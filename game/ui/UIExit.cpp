/*
 * Runs the quit dialog: ShowUI marks it as the current screen and opens its popup. OK then asks
 * the game manager to quit, while cancel closes the popup and makes the menu current again.
 */
#include "game/ui/UIExit.h"

#include "engine/core/GameObject.h"
#include "game/core/GameManager.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/Tools.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup.h"

namespace quorvex {

void UIExit::DescribeFields(qv::FieldTableBuilder<UIExit>& b) {
    b.Name("UIExit").Field("okButton", &UIExit::okButton).Field("cancelButton", &UIExit::cancelButton);
}

void UIExit::Awake() {
    okToken = Tools::OnClick(okButton, [this] { OnClickOk(); });
    cancelToken = Tools::OnClick(cancelButton, [this] { OnClickCancle(); });
}

void UIExit::ShowUI() {
    UIManager::CurrentUIType = UIType::ExitUI;
    UIPopup::Of(&GetGameObject())->Open();
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayPopUp();
}

void UIExit::OnClickOk() {
    AudioManager* audio = AudioManager::Instance();
    if (audio) {
        audio->PlayButtonSound(2);
        audio->ExitStopBGM();
    }
    if (GameManager* gm = GameManager::Instance())
        gm->QuitGame();
}

void UIExit::OnClickCancle() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayButtonSound(1);
    CloseUI();
    // CloseUI leaves CurrentUIType alone, so it is set back here; otherwise the closed dialog
    // would still count as the current screen.
    UIManager::CurrentUIType = UIType::MainUI;
}

void UIExit::CloseUI() {
    UIPopup::Of(&GetGameObject())->Close();
}

}  // namespace quorvex
