#pragma once
#include <string>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace quorvex {

/// The developer test panel (in the developer overlay): cycle the stored character and bike and
/// show them on the player's rider, and start a race from the menu.
class TestUI : public qv::Component {
    QV_COMPONENT(TestUI)
  public:
    /// Hidden by the start button (the menu's start object, say).
    qv::Ref<qv::GameObject> StartObj;

    /// Designer field: StartObj.
    static void DescribeFields(qv::FieldTableBuilder<TestUI>& b);

    /// Adds the panel to the developer overlay.
    void OnEnable() override;
    /// Removes the panel.
    void OnDisable() override;

    /// Stored character id := (id mod number of character records) + 1, shown on the player's
    /// rider. Returns the new id ("" when the table is empty or missing).
    std::string ChangeSkin();
    /// The same with the bike id and the bike records.
    std::string ChangeBike();
    /// Hides StartObj and starts searching for a race (GameManager::StartSearching).
    void StartGame();

    /// (`id` mod `count`) + 1 as text; an id that is not a number counts as 0. Empty when count <= 0.
    static std::string NextId(const std::string& id, int count);

  private:
    void DrawPanel();
    qv::EventToken panel;
};

}  // namespace quorvex
