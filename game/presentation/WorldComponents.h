#pragma once

namespace quorvex {

/// The world art's registration: the scenery components (BillBoard, RotateSelf, MoveTool,
/// LavaFlowControlUV, AnimationTool, PieceSkin, ArtMaterial, DirectionSign) and every mesh the pieces, items,
/// props and backgrounds name. Called once from GameApp::RegisterComponents, before any template loads;
/// calling it again is harmless.
class WorldComponents {
  public:
    /// Registers the component types and the art meshes.
    static void Register();
};

}  // namespace quorvex
