#pragma once
#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/racer/PlatformBase.h"

namespace quorvex {

class SwingRotate;

/// The hanging part of a swing (the seat with its trigger volume on layer 3), below the SwingRotate
/// that turns it. A racer whose volume is inside it is hung from `SwingPoint` (SwingControl) and
/// swings along until a tap throws it off with `exitForce`. Piece: assets/Prefabs/Pieces/Swing.json
/// (docs/racer-obstacles.md).
class Swing : public PlatformBase {
    QV_COMPONENT(Swing)
  public:
    /// Impulse (N·s) of the jump off the swing.
    glm::vec3 exitForce{14.0f, 22.0f, 0.0f};
    /// Downward force on the racer after leaving, until it lands (its forward drive is suspended).
    float exitGravity = 35.0f;
    /// The rotator above (found at creation).
    qv::Ref<SwingRotate> rotator;
    /// The hang point the racer is fixed to (designer-set), a descendant of this object. Its local
    /// x is mirrored once when a racer attaches so that it lies on the side away from
    /// `exitDirection`.
    qv::Ref<qv::GameObject> SwingPoint;

    /// "exitForce", "exitGravity", "SwingPoint" and the base fields.
    static void DescribeFields(qv::FieldTableBuilder<Swing>& b);

    /// Finds the rotator above.
    void Awake() override;

    /// Switches the rotator on (the trigger handler calls it on every physics step a racer is
    /// inside; the first call starts the swinging, later ones change nothing). Nothing without a
    /// rotator.
    void StartSwing();
    /// True when `SwingPoint` is set; otherwise logs once per swing and false (no racer can hang on).
    bool HasHangPoint() const;

  private:
    mutable bool reported = false;
};

}  // namespace quorvex
