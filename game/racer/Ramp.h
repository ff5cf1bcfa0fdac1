#pragma once
#include "engine/assets/FieldTable.h"
#include "game/racer/PlatformBase.h"

namespace quorvex {

/// Marker of a ramp's trigger volume. A ramp is this volume plus a solid riding surface carrying a
/// FlipPlatform with `IsRamp` set. Entering the volume puts the racer in OnRamp (bike collider off,
/// `lastPlatform` = the ramp); touching the surface gives the direction, speed and jump factors and
/// starts the ramp look (RampControl::StartRamp); leaving the volume ends it (RampControl::ExitRamp).
/// With `disabledXVelocity` a tap on the ramp does nothing.
///
/// Put it on the volume only, never on the riding surface: the racer's trigger volume also senses
/// solid ground, and a second Ramp there would end the ramp when the wheels leave the surface.
///
/// Template piece: assets/Prefabs/Pieces/Ramp.json (docs/racer-triggers.md).
class Ramp : public PlatformBase {
    QV_COMPONENT(Ramp)
  public:
    /// Designer fields ("disabledXVelocity", "exitDirection" of the base).
    static void DescribeFields(qv::FieldTableBuilder<Ramp>& b);
};

}  // namespace quorvex
