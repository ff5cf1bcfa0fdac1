#pragma once
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Ref.h"
#include "game/racer/PlatformBase.h"

namespace quorvex {

/// A vertical pole the racer slides down. Sits on the pole's trigger volume (layer 3): on entering
/// it the trigger handler calls PoleControl::StartPole, which snaps the racer onto the pole's x
/// (this object's world x), pulls it down with `downGravity` until it reaches the ground and then
/// lets it ride on along `exitDirection`; a tap leaves with the impulse `exitForce` instead.
/// Pieces: assets/Prefabs/Pieces/PoleGliding.json and PoleGlidingNew.json
/// (docs/racer-obstacles.md).
class PolePlatform : public PlatformBase {
    QV_COMPONENT(PolePlatform)
  public:
    /// Which slide animation the rider plays (animator int "PoleType").
    enum class PoleType : std::int32_t {
        Gliding = 0,
        GlidingNew = 1,
    };

    /// Passed to the animator as "PoleType" when a racer attaches.
    PoleType poleType = PoleType::Gliding;
    /// Downward force (newtons, continuous) on the racer each physics step while it slides.
    float downGravity = 30.0f;
    /// Impulse (N·s) given on leaving by a tap.
    glm::vec3 exitForce{8.0f, 16.0f, 0.0f};

    /// "poleType", "downGravity", "exitForce" and the base fields.
    static void DescribeFields(qv::FieldTableBuilder<PolePlatform>& b);
};

/// Enum table for the designer-set "poleType" (found by the field table through ADL).
const qv::EnumInfo& DescribeEnum(PolePlatform::PoleType*);

}  // namespace quorvex
