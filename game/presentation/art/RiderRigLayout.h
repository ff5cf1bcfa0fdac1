#pragma once
#include <string>
#include <vector>

namespace quorvex {

/// The rider rig's bone names and segment lengths, as the skins are built against them (rig-local
/// units; the racer's root scales by 2.5). The rig template itself, with its rest pose, is
/// assets/Prefabs/Rider/Rig.json, written by tools/rider_rig.py from the same numbers (a test
/// keeps the two in step).
struct RiderRigLayout {
    RiderRigLayout() = delete;

    static constexpr float UpperArm = 0.13f;               ///< UpperArm_* -> LowerArm_*
    static constexpr float LowerArm = 0.12f;               ///< LowerArm_* -> Hand_*
    static constexpr float UpperLeg = 0.17f;               ///< UpperLeg_* -> LowerLeg_*
    static constexpr float LowerLeg = 0.16f;               ///< LowerLeg_* -> Foot_*
    static constexpr float SpineUp = 0.06f;                ///< Hips -> Spine
    static constexpr float ChestUp = 0.10f;                ///< Spine -> Chest
    static constexpr float NeckUp = 0.10f;                 ///< Chest -> Neck
    static constexpr float HeadUp = 0.04f;                 ///< Neck -> Head
    static constexpr float ShoulderY = 0.08f;              ///< Chest -> UpperArm_* (height)
    static constexpr float ShoulderZ = 0.075f;             ///< Chest -> UpperArm_* (half width)
    static constexpr float HipZ = 0.05f;                   ///< Hips -> UpperLeg_* (half width)
    static constexpr float WheelRadius = 0.15f;            ///< the axle height of the Bike bone
    static constexpr float RearWheelX = -0.24f;            ///< Bike -> Bike_WheelR
    static constexpr float FrontWheelX = 0.25f;            ///< Bike -> Bike_WheelF
    static constexpr float BarX = 0.19f, BarY = 0.27f;     ///< Bike -> Bike_Bar
    static constexpr float SeatX = -0.07f, SeatY = 0.27f;  ///< Bike-local saddle top (under Hips)

    /// The bones a character skin follows, in the order its mesh's bone indices use.
    static const std::vector<std::string>& CharacterBones();
    /// The bones of a bike frame part (frame, bar, crank), in mesh order.
    static const std::vector<std::string>& BikeFrameBones();
    /// The bones of a bike's wheels part (rear, front), in mesh order.
    static const std::vector<std::string>& BikeWheelBones();
    /// The bones of a bike's glowing part (frame bones, then wheel bones), in mesh order.
    static const std::vector<std::string>& BikeGlowBones();
};

}  // namespace quorvex
