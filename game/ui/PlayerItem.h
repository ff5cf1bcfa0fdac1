#pragma once
#include <glm/vec2.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace qv {
class UISprite;
}

namespace quorvex {

/// The rider marker of the season map. Until the screens have their 3-D previews it is drawn flat:
/// a pin with the selected character's face, hopping as if riding and turned the way it goes.
class PlayerItem : public qv::Component {
    QV_COMPONENT(PlayerItem)
  public:
    /// The face on the pin (set in the template) and the part that hops and turns.
    qv::Ref<qv::UISprite> face;
    qv::Ref<qv::GameObject> body;

    /// Designer fields: face, body.
    static void DescribeFields(qv::FieldTableBuilder<PlayerItem>& b);

    /// Shows the stored character on the marker and starts its ride.
    void UpdateInfo();
    /// Turns the marker to face right (`isright`) or left.
    void SetPlayerDir(bool isright);
    /// Puts the marker at `pos` (map units, y up).
    void UpdatePos(glm::vec2 pos);
    /// Hides the marker and stops its ride (the menu closes).
    void CloseItem();
};

}  // namespace quorvex
