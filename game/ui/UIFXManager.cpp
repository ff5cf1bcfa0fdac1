/*
 * Plays the effects drawn over the screens: flying coins, the flying key and particle bursts.
 * Positions take one path: ScreenPoint or ProjectToScreen turns a widget or world position into a
 * screen point, and LocalPositionFor turns that into the local frame of the object to be moved.
 * Coins come from a pool filled in Awake, so flights create no objects. The bursts share Restart,
 * and the ribbon adds a timer routine whose id is kept in ribbonTimer so that a new show or a hide
 * can cancel it.
 */
#include "game/ui/UIFXManager.h"

#include <cstdio>
#include <utility>

#include "engine/assets/TemplateLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIRoot.h"
#include "game/core/IUIGame.h"
#include "game/core/Key.h"
#include "game/presentation/AudioManager.h"
#include "game/ui/CoinItem.h"
#include "game/ui/UIParticles.h"

namespace quorvex {

namespace {

// The local position that puts `child`'s pivot on `screenPoint`; the point itself when the layer
// above was never laid out (right for the effects panel, which covers the screen from its corner).
glm::vec3 LocalPositionFor(const qv::GameObject& child, glm::vec2 screenPoint) {
    if (const auto* rect = child.GetComponent<qv::UIRect>())
        if (std::optional<glm::vec3> at = rect->LocalPositionFor(screenPoint))
            return *at;
    return glm::vec3(screenPoint, 0.0f);
}

}  // namespace

void UIFXManager::DescribeFields(qv::FieldTableBuilder<UIFXManager>& b) {
    b.Name("UIFXManager")
        .Field("KeyTra", &UIFXManager::KeyTra)
        .Field("Colouredribbon", &UIFXManager::Colouredribbon)
        .Field("BoxOpenEffect", &UIFXManager::BoxOpenEffect)
        .Field("UnlockBigLevel", &UIFXManager::UnlockBigLevel)
        .Field("UnlockSubLevel", &UIFXManager::UnlockSubLevel)
        .Field("UnlockNewCar", &UIFXManager::UnlockNewCar)
        .Field("CoinsArray", &UIFXManager::CoinsArray);
}

void UIFXManager::Awake() {
    ComponentSingleton::Awake();
    IUIFXManager::SetCurrent(this);
    BuildCoinPool();
}

void UIFXManager::OnDestroy() {
    ComponentSingleton::OnDestroy();
    // Cleared only if this layer is still the installed one, so another that has taken its place
    // stays installed.
    if (IUIFXManager::Current() == static_cast<IUIFXManager*>(this))
        IUIFXManager::SetCurrent(nullptr);
}

// Tops the pool up to CoinPoolSize. An empty array starts from the template's own coin, and a
// partly filled one uses its first entry just to find the parent for the clones. With only Coin00
// found, nine clones are added.
void UIFXManager::BuildCoinPool() {
    if (CoinsArray.size() >= std::size_t(CoinPoolSize))
        return;
    qv::GameObject* first = nullptr;
    if (CoinsArray.empty()) {
        first = GetGameObject().Find("Panel/Coins/Coin00");
        if (!first) {
            qv::Log::Warning("UIFXManager: no Panel/Coins/Coin00, the flying coins are off");
            return;
        }
        CoinItem* item = first->GetComponent<CoinItem>();
        if (!item)
            item = first->AddComponent<CoinItem>();
        first->SetActive(false);
        CoinsArray.emplace_back(item);
    } else if (CoinItem* c = CoinsArray.front().Get()) {
        first = &c->GetGameObject();
    }
    qv::GameObject* parent = first ? first->Parent() : nullptr;
    // Without a parent, as when the first entry's coin is gone, no clones are made and the pool
    // stays at its present size.
    while (parent && CoinsArray.size() < std::size_t(CoinPoolSize)) {
        qv::GameObject* clone =
            qv::TemplateLoader::Instantiate(GetGameObject().GetWorld(), CoinTemplate, parent);
        if (!clone)
            break;  // the loader has said why
        char name[16];
        // The number is the pool size before the clone is added, so the first clone after Coin00
        // becomes Coins01 and the last Coins09.
        std::snprintf(name, sizeof name, "Coins%02d", int(CoinsArray.size()));
        clone->SetName(name);
        clone->GetTransform().SetLocalScale(glm::vec3(1.0f));
        CoinItem* item = clone->GetComponent<CoinItem>();
        if (!item)
            item = clone->AddComponent<CoinItem>();
        clone->SetActive(false);
        CoinsArray.emplace_back(item);
    }
}

glm::ivec2 UIFXManager::ScreenPixels() const {
    if (const auto* root = GetGameObject().GetComponent<qv::UIRoot>())
        return root->ScreenPixels();
    return {720, 1280};
}

std::optional<glm::vec2> UIFXManager::ProjectToScreen(const qv::GameObject& inWorld, const glm::vec3& world,
                                                      glm::ivec2 screenPixels) {
    const qv::Camera* cam = qv::Camera::Main(inWorld.GetWorld());
    if (!cam)
        return std::nullopt;
    return qv::UIRoot::ProjectWorldPoint(*cam, world, screenPixels);
}

std::optional<glm::vec2> UIFXManager::ScreenPoint(const qv::GameObject* object) {
    if (!object)
        return std::nullopt;
    // A rectangle decides the case: an object that has one is placed by its layout, even if that
    // gives no point, and only objects without one go through the camera.
    if (const auto* rect = object->GetComponent<qv::UIRect>())
        return rect->RootCentre();
    glm::ivec2 pixels{720, 1280};
    // This method is static, so the screen size comes from the live layer, or the 720 by 1280
    // default when there is none.
    if (UIFXManager* fx = Instance())
        pixels = fx->ScreenPixels();
    return ProjectToScreen(*object, object->GetTransform().Position(), pixels);
}

void UIFXManager::PlayCoinCollect(const qv::GameObject* from, const qv::GameObject* to, int coinnum) {
    const std::optional<glm::vec2> a = ScreenPoint(from), b = ScreenPoint(to);
    if (!a || !b) {
        qv::Log::Warning("UIFXManager: a flying-coin end has no place on the screen");
        return;
    }
    PlayCoinCollect(*a, *b, coinnum);
}

void UIFXManager::PlayCoinCollect(glm::vec2 from, glm::vec2 to, int coinnum) {
    (void)coinnum;
    // A short pool gives a smaller flight instead of reading past its end.
    const int n = std::min(CoinsPerFlight, int(CoinsArray.size()));
    for (int i = 0; i < n; ++i) {
        CoinItem* coin = CoinsArray[std::size_t(i)].Get();
        if (!coin)
            continue;
        // Worked out for each coin, because the result is a position in that coin's own parent
        // frame.
        const glm::vec3 start = LocalPositionFor(coin->GetGameObject(), from);
        const glm::vec3 end = LocalPositionFor(coin->GetGameObject(), to);
        if (i == 0) {
            coin->PlayDirJumpCollect(start, end, end);
            continue;
        }
        // Coin i starts i * 0.05 s after the first, so coin 7 leaves at 0.35 s; a missing coin
        // leaves a gap and does not move the others forward. The coin may be destroyed during the
        // wait, hence the Ref and the check inside.
        qv::Tweens::DelayedCall(CoinStagger * float(i), [ref = qv::Ref<CoinItem>(coin), start, end] {
            if (CoinItem* c = ref.Get())
                c->PlayDirJumpCollect(start, end, end);
        })->SetTarget(&GetGameObject());
    }
}

int UIFXManager::CoinsInFlight() const {
    int n = 0;
    // An active object is what marks a coin as flying, which is why BuildCoinPool hides the coins
    // it finds or clones.
    for (const qv::Ref<CoinItem>& c : CoinsArray)
        if (c && c->GetGameObject().ActiveSelf())
            ++n;
    return n;
}

void UIFXManager::ShowKeyFly(const glm::vec3& pos, Void_None_Delegate callback) {
    Key* key = KeyTra.Get();
    // With no key widget there is nothing to wait for, so the callback runs at once and the
    // caller's flow goes on.
    if (!key) {
        if (callback)
            callback();
        return;
    }
    qv::GameObject& widget = key->GetGameObject();
    const glm::ivec2 pixels = ScreenPixels();
    // Fallback start when the point cannot be projected: (360, 640) on a 720 by 1280 screen.
    const glm::vec2 mid = qv::UIRoot::ReferenceSize(pixels) * 0.5f;
    const glm::vec2 from = ProjectToScreen(widget, pos, pixels).value_or(mid);
    widget.GetTransform().SetLocalPosition(LocalPositionFor(widget, from));
    widget.SetActive(true);
    key->ShowFly(
        std::move(callback),
        [ref = qv::Ref<qv::GameObject>(&widget)]() -> std::optional<glm::vec3> {
            // Asked for later by the key, not worked out now, so both the widget and the slot are
            // looked up afresh. An empty result means that there is no place to fly to.
            qv::GameObject* self = ref.Get();
            qv::Transform* slot = IUIGame::Get().GetTargetKey();
            if (!self || !slot)
                return std::nullopt;
            const std::optional<glm::vec2> at = ScreenPoint(&slot->GetGameObject());
            if (!at)
                return std::nullopt;
            return LocalPositionFor(*self, *at);
        },
        glm::vec3(0.0f, -1.0f, 0.0f));
}

// Common start of the bursts. A null parent leaves the effect where it hangs; otherwise it is
// moved first, since localPos is meant in the new parent's frame. Clear comes before Play so that
// particles of an earlier run do not mix with the new one.
void UIFXManager::Restart(UIParticles* effect, qv::GameObject* parent, glm::vec2 localPos) {
    if (!effect)
        return;
    qv::GameObject& o = effect->GetGameObject();
    if (parent && o.Parent() != parent)
        o.GetTransform().SetParent(&parent->GetTransform(), false);
    o.GetTransform().SetLocalPosition(glm::vec3(localPos, 0.0f));
    o.SetActive(true);
    effect->Clear();
    effect->Play();
}

void UIFXManager::ShowLevelUnlockEffect(bool IsBiglevel, qv::GameObject* parent) {
    UIParticles* effect = (IsBiglevel ? UnlockBigLevel : UnlockSubLevel).Get();
    // Returning here also skips the sound, so the unlock sound is heard only along with a burst.
    if (!effect)
        return;
    Restart(effect, parent ? parent : GetGameObject().Find("Panel"), {0.0f, 0.0f});
    if (AudioManager* audio = AudioManager::Instance())
        audio->PlayUnlock();
}

void UIFXManager::HideLevelUnlockEffect() {
    qv::GameObject* panel = GetGameObject().Find("Panel");
    for (UIParticles* effect : {UnlockBigLevel.Get(), UnlockSubLevel.Get()}) {
        if (!effect)
            continue;
        qv::GameObject& o = effect->GetGameObject();
        // ShowLevelUnlockEffect may have hung the burst under a map widget; taking it back keeps
        // it from depending on that widget's lifetime.
        if (panel && o.Parent() != panel)
            o.GetTransform().SetParent(&panel->GetTransform(), false);
        o.GetTransform().SetLocalPosition(glm::vec3(0.0f));
        effect->Clear();
        o.SetActive(false);
    }
}

void UIFXManager::ShowColouredribbn() {
    UIParticles* ribbon = Colouredribbon.Get();
    if (!ribbon)
        return;
    // Its own local position is passed back in, so the ribbon restarts where the designer put it.
    Restart(ribbon, nullptr, glm::vec2(ribbon->GetTransform().LocalPosition()));
    // The old timer would hide the new show too early. Shown at 0 s and again at 5 s, the ribbon
    // goes at 13 s, not at 8 s.
    if (ribbonTimer != 0)
        StopRoutine(ribbonTimer);
    ribbonTimer = StartRoutine(RibbonTimer());
}

qv::Routine UIFXManager::RibbonTimer() {
    co_await qv::Seconds{RibbonSeconds};
    // The routine is about to end, so its id is dropped and later calls do not try to stop it.
    ribbonTimer = 0;
    if (UIParticles* ribbon = Colouredribbon.Get()) {
        ribbon->Clear();
        ribbon->GetGameObject().SetActive(false);
    }
}

void UIFXManager::HideColouredribbon() {
    // Stopped as well as hidden, or the leftover timer could cut short a ribbon shown soon
    // afterwards.
    if (ribbonTimer != 0)
        StopRoutine(ribbonTimer);
    ribbonTimer = 0;
    if (UIParticles* ribbon = Colouredribbon.Get()) {
        ribbon->Clear();
        ribbon->GetGameObject().SetActive(false);
    }
}

bool UIFXManager::RibbonShown() const {
    const UIParticles* ribbon = Colouredribbon.Get();
    return ribbon && ribbon->GetGameObject().ActiveInHierarchy();
}

void UIFXManager::ShowBoxOpenEffect(glm::vec2 pos) {
    // The screen point is converted for the effect's present parent, which the null parent
    // argument then leaves unchanged.
    if (UIParticles* effect = BoxOpenEffect.Get())
        Restart(effect, nullptr, glm::vec2(LocalPositionFor(effect->GetGameObject(), pos)));
}

void UIFXManager::ShowUnlockNewCarEffect(glm::vec2 pos) {
    if (UIParticles* effect = UnlockNewCar.Get())
        Restart(effect, nullptr, glm::vec2(LocalPositionFor(effect->GetGameObject(), pos)));
}

void UIFXManager::HideUnlockNewCarEffect() {
    if (UIParticles* effect = UnlockNewCar.Get()) {
        effect->Clear();
        effect->GetGameObject().SetActive(false);
    }
}

}  // namespace quorvex
