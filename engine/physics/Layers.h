#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qv {

/// A set of layers, one bit per layer (bit n = layer n). Template and table fields store masks as
/// `int` (the field tables have no unsigned kind); all 32 bits survive the conversion, layer 31
/// being the sign bit.
using LayerMask = std::uint32_t;

/// The project's layer table: names for the layers 0..31 and the collision matrix that says which
/// layers touch. Shared by every physics world of the process. Main thread only.
///
/// The named layers (docs/physics.md explains what goes where):
///   0 Default       anything without a reason to be elsewhere; touches everything but UI
///   1 Racer         the racers' solid bodies (root capsule, bike); racers pass through each other
///   2 RacerTrigger  the racers' trigger volumes that sense track objects, ground and hint volumes
///   3 Trigger       track-object trigger volumes (ladders, poles, trampolines, finish line, ...)
///   4 Rope          rope segments: touch only racers and racer triggers
///   5 UI            input blockers and widgets that carry colliders; touch nothing
///  10 Ground        riding ground, walls and platforms
///  15 AIHint        opponent hint volumes: touch only racers and racer triggers
/// The other layers are unnamed and touch everything but UI.
class Layers {
  public:
    static constexpr int Default = 0;
    static constexpr int Racer = 1;
    static constexpr int RacerTrigger = 2;
    static constexpr int Trigger = 3;
    static constexpr int Rope = 4;
    static constexpr int UI = 5;
    static constexpr int Ground = 10;
    static constexpr int AIHint = 15;
    /// Number of layers.
    static constexpr int Count = 32;
    /// Every layer.
    static constexpr LayerMask AllLayers = 0xFFFFFFFFu;

    /// The mask holding only `layer`; 0 for a layer outside 0..31.
    static constexpr LayerMask MaskOf(int layer) {
        return (layer >= 0 && layer < Count) ? (LayerMask(1) << layer) : 0u;
    }

    /// The name of `layer`, or the empty text for an unnamed layer or one outside 0..31.
    static const std::string& LayerToName(int layer);
    /// The layer named exactly `name` (case-sensitive), or -1.
    static int NameToLayer(std::string_view name);
    /// Names (or with an empty name, unnames) a layer. Refused with a warning outside 0..31 or when
    /// another layer already has the name.
    static void SetLayerName(int layer, std::string name);
    /// The mask of the named layers; an unknown name is left out with a warning.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    /// True when colliders on layers `a` and `b` touch (contacts and triggers). Symmetric. False for
    /// layers outside 0..31.
    static bool GetCollision(int a, int b);
    /// Sets whether layers `a` and `b` touch (both directions). Takes effect at the next physics
    /// step for pairs already in a world; pairs that stop touching get their exit callbacks then.
    /// Refused with a warning outside 0..31.
    static void SetCollision(int a, int b, bool collide);
    /// The layers that `layer` touches, as a mask (0 outside 0..31).
    static LayerMask CollisionMask(int layer);

    /// Restores the names and the matrix above (tests use it between cases).
    static void ResetToDefaults();
    /// Grows with every change of the matrix, so that physics worlds know to refresh their filters.
    static std::uint64_t Generation();
};

}  // namespace qv
