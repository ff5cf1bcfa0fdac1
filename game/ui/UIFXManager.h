#pragma once
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/IUIFXManager.h"
#include "game/shared/ComponentSingleton.h"

namespace qv {
class GameObject;
class UIRect;
}  // namespace qv

namespace quorvex {

class CoinItem;
class Key;
class UIParticles;

/// The screens' effects layer (scene singleton; template Prefabs/UI/UIFX, a UI root drawn over
/// every screen): the flying coins that carry a reward into a coin counter, the key that flies
/// from where it was taken on the track into the HUD's key panel, the victory ribbon of the result
/// screen, and the bursts of a chest opening, a season-map unlock and a new bike. It is the race
/// flow's IUIFXManager while it exists.
///
/// Points: "screen points" are reference units of the screen (1280 high, x right, y down, from
/// the top-left corner), the space every UI root lays out in. ScreenPoint turns a widget (its
/// rectangle's centre) or a 3-D object (through the main camera) into one.
class UIFXManager : public SceneSingleton<UIFXManager>, public IUIFXManager {
    QV_COMPONENT(UIFXManager)
  public:
    /// The flying-coin pool: the template's "Panel/Coins/Coin00" and clones up to this many.
    static constexpr int CoinPoolSize = 10;
    /// Coins in one flight, whatever the amount won, and the gap between two launches.
    static constexpr int CoinsPerFlight = 8;
    static constexpr float CoinStagger = 0.05f;
    /// The victory ribbon stays this long after its last show.
    static constexpr float RibbonSeconds = 8.0f;
    /// Template of one flying coin (cloned into the pool).
    static constexpr const char* CoinTemplate = "Prefabs/UI/FlyCoin";

    // --- fields (designer-set in the template) -------------------------------------------------
    /// The flying key widget (a Key on a sprite under the effects panel).
    qv::Ref<Key> KeyTra;
    /// The effects: victory ribbon, chest opening, season-map unlocks (a season, a stage), new bike.
    qv::Ref<UIParticles> Colouredribbon, BoxOpenEffect, UnlockBigLevel, UnlockSubLevel, UnlockNewCar;
    /// The flying-coin pool (filled to CoinPoolSize before the first frame).
    std::vector<qv::Ref<CoinItem>> CoinsArray;

    static void DescribeFields(qv::FieldTableBuilder<UIFXManager>& b);

    /// Registers the singleton, installs itself as IUIFXManager and fills the coin pool.
    void Awake() override;
    /// Uninstalls itself.
    void OnDestroy() override;

    /// Eight coins hop, 0.05 s apart, from `from` to `to` (widgets or 3-D objects, see
    /// ScreenPoint). The amount is the caller's to count up (`coinnum` does not change the
    /// flight). Nothing flies when either end has no place on the screen.
    void PlayCoinCollect(const qv::GameObject* from, const qv::GameObject* to, int coinnum);
    /// The same between two screen points.
    void PlayCoinCollect(glm::vec2 from, glm::vec2 to, int coinnum);
    /// A key taken at world point `pos` (projected through the main camera) rises there and flies
    /// to the HUD's next key slot (IUIGame::GetTargetKey), found when the flight leg begins;
    /// `callback` (may be empty) runs when it lands. Without a camera it starts mid-screen;
    /// without a slot it rises and vanishes (the callback still runs).
    void ShowKeyFly(const glm::vec3& pos, Void_None_Delegate callback) override;

    /// The season map's unlock burst (a season when `IsBiglevel`, else a stage) under `parent` at
    /// its centre (under the effects panel at mid-screen for none); plays the unlock sound.
    void ShowLevelUnlockEffect(bool IsBiglevel, qv::GameObject* parent);
    /// Both unlock bursts back under the effects panel, cleared and hidden (the menu closing).
    void HideLevelUnlockEffect();
    /// The victory ribbon: shown, cleared and played; it hides RibbonSeconds after the last show.
    void ShowColouredribbn();
    /// Hides the ribbon at once (and forgets its timer).
    void HideColouredribbon();
    /// A chest opens: its burst at screen point `pos`.
    void ShowBoxOpenEffect(glm::vec2 pos);
    /// A reward bike is unlocked: its burst at screen point `pos`, looping until hidden.
    void ShowUnlockNewCarEffect(glm::vec2 pos);
    void HideUnlockNewCarEffect();

    /// Where `object` is on the screen (screen point): a widget's rectangle centre (for an
    /// inactive widget whose parent is laid out, where it would be), or a 3-D object's position
    /// seen by the main camera. Nothing for none, a widget never laid out, or a point behind the
    /// camera.
    static std::optional<glm::vec2> ScreenPoint(const qv::GameObject* object);
    /// A world point seen by the main camera of `world`, for a screen of `screenPixels`.
    static std::optional<glm::vec2> ProjectToScreen(const qv::GameObject& inWorld, const glm::vec3& world,
                                                    glm::ivec2 screenPixels);

    /// Coins of the pool in flight now (tests and the debug view).
    int CoinsInFlight() const;
    /// The ribbon is shown.
    bool RibbonShown() const;

  private:
    qv::Routine RibbonTimer();
    void BuildCoinPool();
    static void Restart(UIParticles* effect, qv::GameObject* parent, glm::vec2 localPos);
    /// A screen point in the frame that the children of `parent` are placed in.
    static glm::vec3 ToChildSpace(const qv::GameObject& parent, glm::vec2 screenPoint);
    glm::ivec2 ScreenPixels() const;

    qv::RoutineId ribbonTimer = 0;
};

}  // namespace quorvex
