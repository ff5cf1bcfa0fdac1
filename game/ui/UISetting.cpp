/*
 * Moves each switch through three stages: a click flips the bool, Redraw turns the bools into
 * sprite names, and LateUpdate puts the names on the sprites. ShowUI reloads the bools from the
 * stored preferences at each opening. Changes go out through AudioManager, or straight to the
 * preferences when there is none.
 */
#include "game/ui/UISetting.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIInputField.h"
#include "engine/ui/UISprite.h"
#include "game/data/PlayerPrefsManager.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/Tools.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIPopup.h"

namespace quorvex {

void UISetting::DescribeFields(qv::FieldTableBuilder<UISetting>& b) {
    b.Name("UISetting")
        .Field("soundSwitch", &UISetting::soundSwitch)
        .Field("musicSwitch", &UISetting::musicSwitch)
        .Field("closeButton", &UISetting::closeButton)
        .Field("levelField", &UISetting::levelField);
}

void UISetting::Awake() {
    soundToken = Tools::OnClick(soundSwitch, [this] { OnClickSoundBtn(); });
    musicToken = Tools::OnClick(musicSwitch, [this] { OnClickMusicBtn(); });
    closeToken = Tools::OnClick(closeButton, [this] { OnClickCloseBtn(); });
    // The level field is optional: without the object or its input component, LevelInput is simply
    // never filled from here.
    if (qv::UIInputField* field = levelField ? levelField->GetComponent<qv::UIInputField>() : nullptr)
        levelToken = field->OnChange.Subscribe([this](const std::string& typed) { LevelInput = typed; });
}

void UISetting::LateUpdate() {
    // The pairs hold pointers to the members, so one loop serves both switches without copying. A
    // switch that is unset or has no sprite is skipped.
    for (auto [object, name] : {std::pair{&soundSwitch, &SoundFlag}, std::pair{&musicSwitch, &MusicFlag}})
        if (qv::UISprite* s = *object ? (*object)->GetComponent<qv::UISprite>() : nullptr)
            s->spriteName = *name;
}

void UISetting::ShowUI() {
    UIManager::CurrentUIType = UIType::SettingUI;
    UIPopup::Of(&GetGameObject())->Open();
    // Only a stored 1 counts as on; any other number shows the switch as off.
    SoundState = PlayerPrefsManager::GetSoundState() == 1;
    MusicState = PlayerPrefsManager::GetMusicState() == 1;
    Redraw();
}

void UISetting::Redraw() {
    SoundFlag = SoundState ? "UI_setting_on" : "UI_setting_off";
    MusicFlag = MusicState ? "UI_setting_on" : "UI_setting_off";
}

void UISetting::OnClickSoundBtn() {
    SoundState = !SoundState;
    Redraw();
    AudioManager* audio = AudioManager::Instance();
    if (audio) {
        audio->SetSoundState(SoundState);
        audio->PlayButtonSound(1);
    } else {
        // Stores 1 or 0, the form ShowUI compares against at the next opening.
        PlayerPrefsManager::SetSoundState(SoundState ? 1 : 0);
    }
}

void UISetting::OnClickMusicBtn() {
    AudioManager* audio = AudioManager::Instance();
    if (audio)
        audio->PlayButtonSound(1);
    MusicState = !MusicState;
    Redraw();
    if (audio)
        audio->SetMusicState(MusicState);
    else
        PlayerPrefsManager::SetMusicState(MusicState ? 1 : 0);
}

void UISetting::OnClickCloseBtn() {
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayButtonSound(2);
    CloseUI();
    UIManager::CurrentUIType = UIType::MainUI;
}

// Leaves CurrentUIType untouched; OnClickCloseBtn sets it to MainUI itself after this call.
void UISetting::CloseUI() {
    UIPopup::Of(&GetGameObject())->Close();
}

}  // namespace quorvex
