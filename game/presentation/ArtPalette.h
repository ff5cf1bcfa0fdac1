#pragma once

namespace quorvex {

/// The colour families of the track art, as 0xRRGGBB. One family per kind of obstacle, the same
/// in every level, so a player reads an obstacle by its colour before its shape.
struct ArtPalette {
    // Climbing and hanging: ladder, pole, rope, swing, zipline.
    static constexpr unsigned ClimbMain = 0x2F8CFF;
    static constexpr unsigned ClimbLight = 0x9BE0FF;
    static constexpr unsigned ClimbDark = 0x1A4FB5;
    // Launchers and movers: ramp, trampoline, flip platform, teleport.
    static constexpr unsigned LaunchMain = 0xFF8A1F;
    static constexpr unsigned LaunchLight = 0xFFD23F;
    static constexpr unsigned LaunchDark = 0xC2560E;
    // Hazards and slow zones: force area, brake.
    static constexpr unsigned HazardMain = 0xFF3D6E;
    static constexpr unsigned HazardLight = 0xFFD0DC;
    static constexpr unsigned HazardDark = 0xA8123C;
    // Markers.
    static constexpr unsigned Go = 0x3DDC84;
    static constexpr unsigned White = 0xF7F9FC;
    static constexpr unsigned Ink = 0x23252E;
    static constexpr unsigned Steel = 0x6C7A8E;
    // Items.
    static constexpr unsigned Gold = 0xFFC928;
    static constexpr unsigned GoldDark = 0xD98E0B;
    static constexpr unsigned GoldLight = 0xFFEE8A;
};

}  // namespace quorvex
