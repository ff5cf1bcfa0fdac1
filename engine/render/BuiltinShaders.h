#pragma once
#include <vector>

#include "engine/render/Shader.h"

namespace qv {

/// The shaders the engine ships, registered in ShaderLibrary before the first lookup:
/// - "Quorvex/Lit": vertex colour × _Color (× _MainTex), hemisphere ambient + one directional light,
///   shadows (hard or soft), distance fog. Flat look comes from flat-shaded meshes.
/// - "Quorvex/LitTransparent": the same, alpha-blended, drawn after opaque geometry.
/// - "Quorvex/Unlit", "Quorvex/UnlitTransparent": colour (× texture) with fog, no lighting.
/// - "Quorvex/Sky": the sky gradient behind everything (drawn by the renderer).
/// - "Quorvex/Particles/Alpha", "Quorvex/Particles/Additive": billboards.
/// - "MyShader/EdgeEffectDepthNormal": outline from the camera's depth-and-normals texture.
///   Properties: _EdgeColor, _NonEdgeColor, _SampleRange (texels), _NormalDiffThreshold,
///   _DepthDiffThreshold (percent of the depth by which a surface may bend away from flat before it
///   counts as an edge), _EffectPercentage (share of the picture that shows through the outline).
/// - "Hidden/MobileBloom": pass 0 combine (_MainTex + _Bloom; source and destination of one size), 1
/// quarter-size downsample with
///   threshold _Parameter.w and colour mix _ColorMix by _Parameter.x, 2/3 horizontal/vertical blur,
///   4 plain downsample, 5 the "agony" downsample (threshold, fully tinted by _ColorMix).
/// - "Hidden/BlitCopy", "Hidden/ShadowCaster", "Hidden/Error" (magenta) for the renderer itself.
class BuiltinShaders {
  public:
    /// Every built-in shader's source.
    static std::vector<ShaderSource> All();
};

}  // namespace qv
