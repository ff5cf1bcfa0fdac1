#include "game/ui/UIStoreNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/ui/GameSprites.h"
#include "game/ui/UIManager.h"

namespace quorvex {

namespace {

UIStoreNotice::State StateOf(const qv::KeyValueStore& store) {
    if (!store.HeldBy().empty())
        return UIStoreNotice::State::ReadOnly;
    if (store.PendingChanges() > 0)
        return UIStoreNotice::State::NotSaving;
    return UIStoreNotice::State::None;
}

// The warm red of the main button for a warning, the go-on green once saved; slightly see-through
// so that what is below still reads as the game.
glm::vec4 ColourOf(UIStoreNotice::State state) {
    glm::vec4 c = state == UIStoreNotice::State::SavedAgain ? GameSprites::Green : GameSprites::Red;
    c.a = 0.92f;
    return c;
}

}  // namespace

void UIStoreNotice::DescribeFields(qv::FieldTableBuilder<UIStoreNotice>& b) {
    b.Name("UIStoreNotice");
}

UIStoreNotice* UIStoreNotice::AddTo(qv::GameObject& uiRoot) {
    qv::World& world = uiRoot.GetWorld();
    qv::GameObject* holder = world.CreateObject("StoreNotice", &uiRoot);
    // The holder has no rectangle (layout passes through it) and stays active, so that its Update
    // runs while the strip is hidden.
    qv::GameObject* stripObject = world.CreateObject("Strip", holder);
    auto* sprite = stripObject->AddComponent<qv::UISprite>();
    sprite->spriteName = "UI_pill_white";
    sprite->type = qv::SpriteType::Sliced;
    sprite->color = ColourOf(State::NotSaving);
    // Across the top, below the phone's status bar and above the HUD's notices.
    sprite->anchors = {0.0f, 0.0f, 1.0f, 0.0f};
    sprite->offsets = {24.0f, 24.0f, -24.0f, 112.0f};
    qv::GameObject* textObject = world.CreateObject("Text", stripObject);
    auto* text = textObject->AddComponent<qv::UILabel>();
    text->anchors = {0.0f, 0.0f, 1.0f, 1.0f};
    text->offsets = {24.0f, 6.0f, -24.0f, -8.0f};
    text->fontSize = 28.0f;
    text->maxLines = 2;
    text->color = {1.0f, 1.0f, 1.0f, 1.0f};
    text->effect = qv::LabelEffect::Outline8;
    text->effectColor = GameSprites::Ink;
    text->effectDistance = {2.0f, 2.0f, 0.0f};
    text->markup = false;
    stripObject->SetActive(false);

    auto* notice = holder->AddComponent<UIStoreNotice>();
    notice->strip = qv::Ref<qv::UISprite>(sprite);
    notice->label = qv::Ref<qv::UILabel>(text);
    return notice;
}

std::string UIStoreNotice::TextFor(const qv::KeyValueStore& store, bool wasNotSaving) {
    switch (StateOf(store)) {
        case State::ReadOnly:
            return "Progress is not saved\nanother copy of the game is using this profile";
        case State::NotSaving: {
            const std::size_t n = store.PendingChanges();
            return "Progress cannot be saved\n" + std::to_string(n) + (n == 1 ? " change" : " changes") +
                   " waiting";
        }
        default:
            return wasNotSaving ? "Progress saved" : "";
    }
}

bool UIStoreNotice::IsShown() const {
    const qv::UISprite* s = strip.Get();
    return s != nullptr && s->GetGameObject().ActiveSelf();
}

void UIStoreNotice::Show(float seconds) {
    hideAt = qv::Time::UnscaledTime() + double(seconds);
    if (qv::UISprite* s = strip.Get())
        s->GetGameObject().SetActive(true);
}

void UIStoreNotice::Update() {
    const qv::KeyValueStore& store = qv::KeyValueStore::Main();
    State now = StateOf(store);
    // "Saved" stays up for its time once the waiting changes got through.
    if (now == State::None && (state == State::NotSaving || state == State::SavedAgain))
        now = State::SavedAgain;
    const UIType screen = UIManager::CurrentUIType;
    const bool screenChanged = screen != lastScreen;
    lastScreen = screen;

    if (now != state) {
        const bool wasNotSaving = state == State::NotSaving;
        state = now;
        if (state == State::SavedAgain)
            Show(SavedSeconds);
        else if (state != State::None)
            Show(ShowSeconds);
        if (qv::UILabel* l = label.Get())
            l->text = TextFor(store, wasNotSaving);
        if (qv::UISprite* s = strip.Get())
            s->color = ColourOf(state);
    } else if ((state == State::ReadOnly || state == State::NotSaving) && screenChanged &&
               (screen == UIType::MainUI || screen == UIType::ResultUI || screen == UIType::BonusResultUI)) {
        // A menu or a result is where a player takes stock; the search and the race are where
        // they look at the track.
        Show(ShowSeconds);
    }
    if (state == State::NotSaving)
        if (qv::UILabel* l = label.Get())
            l->text = TextFor(store, false);  // the count moves while the disk refuses

    if (IsShown() && qv::Time::UnscaledTime() >= hideAt) {
        if (qv::UISprite* s = strip.Get())
            s->GetGameObject().SetActive(false);
        if (state == State::SavedAgain)
            state = State::None;
    }
}

}  // namespace quorvex
