#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ui/UIType.h"

namespace qv {
class GameObject;
class KeyValueStore;
class UILabel;
class UISprite;
}  // namespace qv

namespace quorvex {

/// The strip at the top of the screen that tells the player their progress is not being saved:
/// the profile is open in another copy of the game (read-only), or the disk refuses the saves
/// (with how many changes are waiting). The log says the same; a player never reads it.
///
/// A toast, so that it never stands in the way of play: it shows for ShowSeconds when the state
/// appears or changes kind, and again each time the menu or a result screen comes to the front
/// while the state lasts (never over the search or the race); it takes no press (taps go through to what is
/// below). When waiting changes reach the file again it says so for SavedSeconds.
///
/// Built in code under the screens' root by AddTo (no template): object paths
/// `UIRoot/StoreNotice/Strip` (the pill) and `UIRoot/StoreNotice/Strip/Text`. Reads
/// KeyValueStore::Main() every frame. Main thread only. Doc: docs/ui.md.
class UIStoreNotice : public qv::Component {
    QV_COMPONENT(UIStoreNotice)
  public:
    /// What the store's state calls for.
    enum class State { None, ReadOnly, NotSaving, SavedAgain };

    /// Seconds the notice stays up each time it is shown.
    static constexpr float ShowSeconds = 6.0f;
    /// Seconds "saved again" stays up.
    static constexpr float SavedSeconds = 3.0f;

    /// No designer fields.
    static void DescribeFields(qv::FieldTableBuilder<UIStoreNotice>& b);

    /// Makes the notice as the last child of `uiRoot` (so that it draws over every screen) and
    /// returns it. Call once, from the screen manager's Start.
    static UIStoreNotice* AddTo(qv::GameObject& uiRoot);

    /// The notice's text for `store` as it is now; empty when there is nothing to say. `wasNotSaving`
    /// turns a store that caught up into "saved again".
    static std::string TextFor(const qv::KeyValueStore& store, bool wasNotSaving);

    /// Follows the store and the screen in front; shows, updates and hides the strip.
    void Update() override;

    /// True while the strip is up.
    bool IsShown() const;

  private:
    void Show(float seconds);

    qv::Ref<qv::UISprite> strip;
    qv::Ref<qv::UILabel> label;
    State state = State::None;
    UIType lastScreen = UIType::LoadingUI;
    double hideAt = 0.0;
};

}  // namespace quorvex
