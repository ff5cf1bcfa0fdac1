/*
 * Assembles the GLSL text of the built-in shaders and returns it as a list of named shaders, each
 * with one or more passes. A pass pairs a vertex and a fragment text with a render state and a
 * mask of keywords. Texts are joined from shared pieces, and a piece must come after the ones
 * whose functions or variables it uses, because GLSL needs declarations first. The #ifdef QV_
 * blocks turn one text into several variants, so the outputs of a vertex text and the inputs of
 * its fragment text must change together under the same keywords. Nothing is compiled here.
 */
#include "engine/render/BuiltinShaders.h"

namespace qv {
namespace {

// ---- shared pieces -------------------------------------------------------------------------

const char* kMeshInputs = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec2 a_UV;
)";

// Object transforms: uniforms for a single draw, vertex attributes for instanced draws.
const char* kTransforms = R"(
#ifdef QV_INSTANCED
layout(location = 4) in vec4 a_Model0;
layout(location = 5) in vec4 a_Model1;
layout(location = 6) in vec4 a_Model2;
layout(location = 7) in vec4 a_Model3;
layout(location = 8) in vec4 a_Normal0;
layout(location = 9) in vec4 a_Normal1;
layout(location = 10) in vec4 a_Normal2;
uniform mat4 qv_ViewProj;
mat4 ModelMatrix() { return mat4(a_Model0, a_Model1, a_Model2, a_Model3); }
mat3 NormalMatrix() { return mat3(a_Normal0.xyz, a_Normal1.xyz, a_Normal2.xyz); }
vec4 Clip(vec3 p, vec4 world) { return qv_ViewProj * world; }
#else
uniform mat4 qv_MVP;
uniform mat4 qv_Model;
uniform mat3 qv_NormalMatrix;
mat4 ModelMatrix() { return qv_Model; }
mat3 NormalMatrix() { return qv_NormalMatrix; }
vec4 Clip(vec3 p, vec4 world) { return qv_MVP * vec4(p, 1.0); }
#endif
)";

// Depth in 0..1 of the far plane packed into two 8-bit channels, view normal xy in the other two.
const char* kDepthNormalCode = R"(
vec4 EncodeDepthNormal(float depth01, vec3 viewNormal) {
    vec2 enc = vec2(1.0, 255.0) * clamp(depth01, 0.0, 1.0);
    enc.y = fract(enc.y);
    enc.x -= enc.y / 255.0;
    return vec4(viewNormal.xy * 0.5 + 0.5, enc);
}
float DecodeDepth(vec2 enc) { return enc.x + enc.y / 255.0; }
)";

// Full-screen triangle from the vertex id: no vertex buffer needed.
const char* kFullScreenVertex = R"(
out vec2 v_UV;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_UV = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// ---- lit -------------------------------------------------------------------------------------

std::string LitVertex() {
    // The split into v_Base and v_Light lets a shadow dim the directional light while ambient and
    // fog stay as they are. Fog runs from qv_FogParams.x at a rate of y per unit of distance, up
    // to strength z: with x = 20, y = 0.01, z = 1, a vertex 70 units away gets (70 - 20) * 0.01 =
    // 0.5, so light and ambient are halved and half the fog colour is added. A textured surface
    // carries the fog apart in v_Fog, because the texture multiplies v_Base and would tint fog
    // already folded into it.
    return std::string(kMeshInputs) + kTransforms + R"(
uniform vec3 qv_LightDir;
uniform vec3 qv_LightColor;
uniform vec3 qv_AmbientSky;
uniform vec3 qv_AmbientGround;
uniform vec3 qv_CameraPos;
uniform vec4 qv_FogParams;
uniform vec4 qv_FogColor;
uniform vec4 _Color;
// Lighting per vertex is exact for flat-shaded faces; only the shadow needs the pixel. Fog is
// folded in here too, so the pixel does one multiply-add: colour = base + light × shadow.
out vec4 v_Base;
out vec3 v_Light;
#ifdef QV_MAIN_TEX
uniform vec4 _MainTex_ST;
out vec2 v_UV;
out vec3 v_Fog;
#endif
#ifdef QV_SHADOWS
uniform mat4 qv_ShadowMatrix;
uniform vec4 qv_ShadowParams;
out vec3 v_ShadowPos;
#endif
#ifdef QV_DEPTH_NORMALS
uniform mat4 qv_View;
uniform vec4 qv_ProjectionParams;
out vec3 v_ViewNormal;
out float v_Depth;
#endif
void main() {
    vec4 world = ModelMatrix() * vec4(a_Position, 1.0);
    vec3 n = normalize(NormalMatrix() * a_Normal);
    vec4 albedo = a_Color * _Color;
    float ndl = max(dot(n, qv_LightDir), 0.0);
    float fog = qv_FogParams.z * clamp((length(world.xyz - qv_CameraPos) - qv_FogParams.x) * qv_FogParams.y, 0.0, 1.0);
    vec3 ambient = albedo.rgb * mix(qv_AmbientGround, qv_AmbientSky, n.y * 0.5 + 0.5) * (1.0 - fog);
    v_Light = albedo.rgb * qv_LightColor * (ndl * (1.0 - fog));
#ifdef QV_MAIN_TEX
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    v_Fog = qv_FogColor.rgb * fog;
    v_Base = vec4(ambient, albedo.a);
#else
    v_Base = vec4(ambient + qv_FogColor.rgb * fog, albedo.a);
#endif
#ifdef QV_SHADOWS
    // Normal offset: push the lookup off the surface to keep acne away without a large bias.
    v_ShadowPos = (qv_ShadowMatrix * vec4(world.xyz + n * qv_ShadowParams.y, 1.0)).xyz;
#endif
#ifdef QV_DEPTH_NORMALS
    v_ViewNormal = mat3(qv_View) * n;
    v_Depth = -(qv_View * world).z * qv_ProjectionParams.z;
#endif
    gl_Position = Clip(a_Position, world);
}
)";
}

// Shadow() returns 1 (fully lit) outside the map's area or beyond its depth, so distant ground
// does not turn dark. Inside, each fetch compares p.z with the stored depth, and the soft variant
// averages four such results. qv_ShadowParams.x is the strength: three of four taps lit give 0.75,
// and a strength of 0.8 turns that into 1 - 0.8 * 0.25 = 0.8 of the light. The soft keyword has no
// effect without QV_SHADOWS, since its test sits inside that block.
std::string LitFragment() {
    // The depth packing code goes first because main calls EncodeDepthNormal. Traced for depth
    // 0.5: the pair starts as (0.5, 127.5), the fraction leaves y = 0.5, and x becomes 0.5 - 0.5 /
    // 255 = 127 / 255. So x is a whole 8-bit step that rounding cannot disturb, y holds the
    // remainder, and DecodeDepth adds them back to 0.5. Depth 1 packs as (1, 0), so the far plane
    // does not wrap round to zero.
    return std::string(kDepthNormalCode) + R"(
in vec4 v_Base;
in vec3 v_Light;
layout(location = 0) out vec4 o_Color;
#ifdef QV_MAIN_TEX
uniform sampler2D _MainTex;
in vec2 v_UV;
in vec3 v_Fog;
#endif
#ifdef QV_SHADOWS
uniform sampler2DShadow qv_ShadowMap;
uniform vec4 qv_ShadowParams;
in vec3 v_ShadowPos;
float Shadow(vec3 p) {
    if (p.x <= 0.0 || p.y <= 0.0 || p.x >= 1.0 || p.y >= 1.0 || p.z >= 1.0) {
        return 1.0;
    }
#ifdef QV_SOFT_SHADOWS
    float t = qv_ShadowParams.z;
    float s = texture(qv_ShadowMap, p + vec3(-t, -t, 0.0)) + texture(qv_ShadowMap, p + vec3(t, -t, 0.0)) +
              texture(qv_ShadowMap, p + vec3(-t, t, 0.0)) + texture(qv_ShadowMap, p + vec3(t, t, 0.0));
    s *= 0.25;
#else
    float s = texture(qv_ShadowMap, p);
#endif
    return mix(1.0, s, qv_ShadowParams.x);
}
#endif
#ifdef QV_DEPTH_NORMALS
in vec3 v_ViewNormal;
in float v_Depth;
layout(location = 1) out vec4 o_DepthNormal;
#endif
void main() {
#ifdef QV_SHADOWS
    vec3 c = v_Base.rgb + v_Light * Shadow(v_ShadowPos);
#else
    vec3 c = v_Base.rgb + v_Light;
#endif
#ifdef QV_MAIN_TEX
    vec4 t = texture(_MainTex, v_UV);
    o_Color = vec4(c * t.rgb + v_Fog, v_Base.a * t.a);
#else
    o_Color = vec4(c, v_Base.a);
#endif
#ifdef QV_DEPTH_NORMALS
    o_DepthNormal = EncodeDepthNormal(v_Depth, normalize(v_ViewNormal));
#endif
}
)";
}

// ---- unlit -----------------------------------------------------------------------------------

std::string UnlitVertex() {
    // Uses the same fog formula as the lit shader but hands on the bare factor, because the colour
    // it applies to is not known until the texture has been read. v_UV is written in every
    // variant, matching the fragment text, which also declares it outside QV_MAIN_TEX. The normal
    // is transformed only when depth and normals are wanted, as nothing else here depends on it.
    return std::string(kMeshInputs) + kTransforms + R"(
uniform vec3 qv_CameraPos;
uniform vec4 qv_FogParams;
uniform vec4 _Color;
uniform vec4 _MainTex_ST;
out vec4 v_Color;
out vec2 v_UV;
out float v_Fog;
#ifdef QV_DEPTH_NORMALS
uniform mat4 qv_View;
uniform vec4 qv_ProjectionParams;
out vec3 v_ViewNormal;
out float v_Depth;
#endif
void main() {
    vec4 world = ModelMatrix() * vec4(a_Position, 1.0);
    v_Color = a_Color * _Color;
    v_UV = a_UV * _MainTex_ST.xy + _MainTex_ST.zw;
    float dist = length(world.xyz - qv_CameraPos);
    v_Fog = qv_FogParams.z * clamp((dist - qv_FogParams.x) * qv_FogParams.y, 0.0, 1.0);
#ifdef QV_DEPTH_NORMALS
    v_ViewNormal = mat3(qv_View) * normalize(NormalMatrix() * a_Normal);
    v_Depth = -(qv_View * world).z * qv_ProjectionParams.z;
#endif
    gl_Position = Clip(a_Position, world);
}
)";
}

// Fog is mixed in after the texture, so the texture does not tint it: a factor of 0.25 leaves
// three quarters of the surface colour. Alpha is left out of the mix, so a transparent surface
// keeps its coverage in fog.
std::string UnlitFragment() {
    return std::string(kDepthNormalCode) + R"(
in vec4 v_Color;
in vec2 v_UV;
in float v_Fog;
uniform vec4 qv_FogColor;
layout(location = 0) out vec4 o_Color;
#ifdef QV_MAIN_TEX
uniform sampler2D _MainTex;
#endif
#ifdef QV_DEPTH_NORMALS
in vec3 v_ViewNormal;
in float v_Depth;
layout(location = 1) out vec4 o_DepthNormal;
#endif
void main() {
    vec4 c = v_Color;
#ifdef QV_MAIN_TEX
    c *= texture(_MainTex, v_UV);
#endif
    c.rgb = mix(c.rgb, qv_FogColor.rgb, v_Fog);
    o_Color = c;
#ifdef QV_DEPTH_NORMALS
    o_DepthNormal = EncodeDepthNormal(v_Depth, normalize(v_ViewNormal));
#endif
}
)";
}

// ---- sky -------------------------------------------------------------------------------------

// The sky is a dome around the camera whose colours are worked out per vertex: the fragment
// shader only writes the interpolated colour, which keeps half a screen of sky nearly free.
std::string SkyVertex() {
    // The direction from the dome's centre picks the colour. Upwards the top colour is reached at
    // d.y = 1 / 1.4, about 0.71; downwards the bottom colour is already full at d.y = -0.25, so
    // the band below the horizon is narrow. The glow around the light adds at most 8 % of its
    // colour. Centring the dome on qv_CameraPos keeps the sky from shifting as the camera moves,
    // and with a perspective projection the dome's radius cancels out in the divide by w.
    return std::string(kMeshInputs) + R"(
uniform mat4 qv_ViewProj;
uniform vec3 qv_CameraPos;
uniform vec4 qv_ProjectionParams;
uniform vec4 qv_SkyTop;
uniform vec4 qv_SkyHorizon;
uniform vec4 qv_SkyBottom;
uniform vec3 qv_LightDir;
uniform vec3 qv_LightColor;
out vec3 v_Color;
void main() {
    vec3 d = normalize(a_Position);
    vec3 c;
    if (d.y >= 0.0) {
        c = mix(qv_SkyHorizon.rgb, qv_SkyTop.rgb, pow(clamp(d.y * 1.4, 0.0, 1.0), 0.7));
    } else {
        c = mix(qv_SkyHorizon.rgb, qv_SkyBottom.rgb, clamp(-d.y * 4.0, 0.0, 1.0));
    }
    float sun = max(dot(d, qv_LightDir), 0.0);
    v_Color = c + qv_LightColor * (pow(sun, 6.0) * 0.08);
    vec4 clip = qv_ViewProj * vec4(qv_CameraPos + d * (qv_ProjectionParams.y * 0.5), 1.0);
    gl_Position = clip.xyww;  // on the far plane: only pixels nothing else covered pass the depth test
}
)";
}

const char* kSkyFragment = R"(
in vec3 v_Color;
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(v_Color, 1.0); }
)";

// ---- particles -------------------------------------------------------------------------------

std::string ParticleVertex() {
    // There is no model matrix, so vertices given in object space would land in the wrong place.
    // Fog is passed on as a plain factor because the alpha and additive fragment texts apply it in
    // different ways.
    return std::string(kMeshInputs) + R"(
uniform mat4 qv_ViewProj;
uniform vec3 qv_CameraPos;
uniform vec4 qv_FogParams;
out vec4 v_Color;
out vec2 v_UV;
out float v_Fog;
void main() {
    // Billboards arrive already turned to the camera, in world space.
    v_Color = a_Color;
    v_UV = a_UV;
    float dist = length(a_Position - qv_CameraPos);
    v_Fog = qv_FogParams.z * clamp((dist - qv_FogParams.x) * qv_FogParams.y, 0.0, 1.0);
    gl_Position = qv_ViewProj * vec4(a_Position, 1.0);
}
)";
}

// For alpha blending, fog pulls the colour towards the fog colour and leaves alpha alone, so the
// soft edges of a particle stay soft.
const char* kParticleFragmentAlpha = R"(
in vec4 v_Color;
in vec2 v_UV;
in float v_Fog;
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 qv_FogColor;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 c = v_Color * _Color * texture(_MainTex, v_UV);
    c.rgb = mix(c.rgb, qv_FogColor.rgb, v_Fog);
    o_Color = c;
}
)";

// An additive particle fades towards black instead of the fog colour, since adding black changes
// nothing. Mixing in the fog colour would add its light to a background that may already be
// fogged, and distant sparks would show as bright squares.
const char* kParticleFragmentAdditive = R"(
in vec4 v_Color;
in vec2 v_UV;
in float v_Fog;
uniform sampler2D _MainTex;
uniform vec4 _Color;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 c = v_Color * _Color * texture(_MainTex, v_UV);
    o_Color = vec4(c.rgb * (1.0 - v_Fog), c.a);
}
)";

// ---- renderer internals ------------------------------------------------------------------------

std::string ShadowVertex() {
    // Declares the position alone instead of taking kMeshInputs, as depth needs no normal, colour
    // or UV. The plain branch skips the world position that Clip would ignore there; the instanced
    // branch needs it, because no combined matrix exists per instance.
    return std::string("layout(location = 0) in vec3 a_Position;\n") + kTransforms + R"(
void main() {
#ifdef QV_INSTANCED
    gl_Position = Clip(a_Position, ModelMatrix() * vec4(a_Position, 1.0));
#else
    gl_Position = qv_MVP * vec4(a_Position, 1.0);
#endif
}
)";
}
// Empty on purpose: the depth of each fragment is written without any colour output.
const char* kShadowFragment = R"(
void main() {}
)";

// Samples by UV, so source and target may differ in size and the texture's own filtering applies.
const char* kCopyFragment = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV); }
)";

// Needs nothing but a position and one matrix. It has no instanced branch, so it cannot place
// instances from their attributes.
const char* kErrorVertex = R"(
layout(location = 0) in vec3 a_Position;
uniform mat4 qv_MVP;
void main() { gl_Position = qv_MVP * vec4(a_Position, 1.0); }
)";
// The colour is a constant, so it shows up whatever textures or properties a material has.
const char* kErrorFragment = R"(
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// ---- image effects ---------------------------------------------------------------------------

// The outline test shared by the outline pass and the bloom pass that draws it in the same sweep.
const char* kOutlineCode = R"(
uniform sampler2D _CameraDepthNormalsTexture;
uniform vec4 _EdgeColor;
uniform vec4 _NonEdgeColor;
uniform float _SampleRange;
uniform float _NormalDiffThreshold;
uniform float _DepthDiffThreshold;
uniform float _EffectPercentage;

// 1 when the pixel and its four diagonal neighbours lie on one smooth surface. On a plane 1/depth
// is affine in screen space, so its second difference along each diagonal is zero: this ignores
// slanted floors and walls and fires only where the depth really jumps.
float Smooth(vec4 c, vec4 a, vec4 b, vec4 e, vec4 f) {
    vec4 nd = abs(vec4(a.xy - b.xy, e.xy - f.xy)) * 2.0;
    float normalSame = step(nd.x + nd.y, _NormalDiffThreshold) * step(nd.z + nd.w, _NormalDiffThreshold);
    float dc = max(DecodeDepth(c.zw), 1e-5);
    vec4 inv = 1.0 / max(vec4(DecodeDepth(a.zw), DecodeDepth(b.zw), DecodeDepth(e.zw), DecodeDepth(f.zw)), 1e-5);
    vec2 curve = abs(vec2(inv.x + inv.y, inv.z + inv.w) - 2.0 / dc) * (0.5 * dc);
    float depthSame = step(max(curve.x, curve.y), _DepthDiffThreshold * 0.01);
    return normalSame * depthSame;
}

// Every sample sits on a whole texel of a picture the size of the output, so unfiltered fetches
// give the same result as filtered ones at a fraction of the cost on software renderers.
vec4 Fetch(ivec2 p, ivec2 limit) { return texelFetch(_CameraDepthNormalsTexture, clamp(p, ivec2(0), limit), 0); }

// `src` outlined where pixel `p` lies on an edge.
vec4 Outline(vec4 src, ivec2 p) {
    ivec2 limit = textureSize(_CameraDepthNormalsTexture, 0) - 1;
    int r = max(1, int(_SampleRange + 0.5));
    float same = Smooth(Fetch(p, limit), Fetch(p + ivec2(r, r), limit), Fetch(p - ivec2(r, r), limit),
                        Fetch(p + ivec2(-r, r), limit), Fetch(p + ivec2(r, -r), limit));
    vec4 edge = mix(_EdgeColor, src, _EffectPercentage);
    return mix(edge, src * _NonEdgeColor, same);
}
)";

// kOutlineCode calls DecodeDepth, so kDepthNormalCode must precede it. It does not declare
// _MainTex, which is left to the text that uses it: here below, in the bloom version through
// kBloomCommon.
std::string EdgeFragment() {
    // The depth test in numbers: with a centre depth of 0.2 and diagonal neighbours at 0.25 and
    // 0.1667, the inverses are 5, 4 and 6, and 4 + 6 - 2 * 5 = 0, a slanted plane. With neighbours
    // at 0.2 and 0.4 the sum is 5 + 2.5 - 10 = -2.5, scaled by half the centre depth to 0.25,
    // which is an edge for any _DepthDiffThreshold below 25. Normals are compared between opposite
    // neighbours, not with the centre. The clamp on the coordinates matters because texelFetch
    // ignores the wrap mode.
    return std::string(kDepthNormalCode) + kOutlineCode + R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
layout(location = 0) out vec4 o_Color;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    o_Color = Outline(texelFetch(_MainTex, clamp(p, ivec2(0), textureSize(_MainTex, 0) - 1), 0), p);
}
)";
}

// Goes in front of each bloom pass and declares the inputs and output they share, so a pass must
// not declare them again. Glow with _Parameter.w = 0.5 has its bar at 0.775; a luma of 0.8875 is
// halfway to white, and squaring gives 0.25. The bar stays within 0.6 to 0.95, so the division by
// 1 - t cannot hit zero. Down relies on linear filtering: for the first target pixel the centre is
// at source coordinate 2, and taps at 1 and 3 each blend two texels per axis.
const char* kBloomCommon = R"(
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Parameter;
uniform vec4 _ColorMix;
layout(location = 0) out vec4 o_Color;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
// Four bilinear taps one source texel off the centre average a 4 x 4 block: a clean quarter size.
// _Parameter.w (1 − intensity − agony) sets how bright a pixel must be to glow: the default 0.5
// lets only near-white light (sky glare, white paint, sparks) bloom; agony lowers the bar.
float Glow(vec3 c) {
    float t = 0.6 + 0.35 * clamp(_Parameter.w, 0.0, 1.0);
    float k = clamp((dot(c, kLuma) - t) / (1.0 - t), 0.0, 1.0);
    return k * k;
}
vec3 Down() {
    vec2 t = _MainTex_TexelSize.xy;
    return 0.25 * (texture(_MainTex, v_UV + vec2(-t.x, -t.y)).rgb + texture(_MainTex, v_UV + vec2(t.x, -t.y)).rgb +
                   texture(_MainTex, v_UV + vec2(-t.x, t.y)).rgb + texture(_MainTex, v_UV + vec2(t.x, t.y)).rgb);
}
)";

// The glow is added at three quarters of its strength, and alpha comes from the picture untouched.
const char* kBloomCombine = R"(
uniform sampler2D _Bloom;
void main() {
    // The picture is drawn at its own size: fetch it unfiltered; only the small glow is filtered.
    vec4 c = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
    o_Color = vec4(c.rgb + 0.75 * texture(_Bloom, v_UV).rgb, c.a);
}
)";

// Pass 0 with the outline drawn in the same sweep (the outline effect folded into the bloom): one
// full-screen pass instead of two. The glow was taken from the picture before its outline, which
// only the darkest edge pixels of a glowing area could tell apart.
std::string BloomCombineOutline() {
    // The glow is added after the outline, so it also brightens the lines. The input, output and
    // _MainTex declarations come from kBloomCommon, which has to stand before this text.
    return std::string(kDepthNormalCode) + kOutlineCode + R"(
uniform sampler2D _Bloom;
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy);
    vec4 c = Outline(texelFetch(_MainTex, p, 0), p);
    o_Color = vec4(c.rgb + 0.75 * texture(_Bloom, v_UV).rgb, c.a);
}
)";
}

// The threshold is applied after averaging, which keeps tiny highlights from flickering: one white
// texel in a black 4 x 4 block averages to 1 / 16, far below the lowest bar. The tint keeps the
// luma of the bright part and swaps its hue, fully when _Parameter.x is 1.
const char* kBloomDownThreshold = R"(
void main() {
    vec3 c = Down();
    vec3 bright = c * Glow(c);
    vec3 tinted = _ColorMix.rgb * dot(bright, kLuma);
    o_Color = vec4(mix(bright, tinted, _Parameter.x), 1.0);
}
)";

// A 9-tap Gaussian in five bilinear taps.
const char* kBloomBlurH = R"(
void main() {
    float t = _MainTex_TexelSize.x;
    vec3 c = texture(_MainTex, v_UV).rgb * 0.2270270;
    c += (texture(_MainTex, v_UV + vec2(1.3846154 * t, 0.0)).rgb + texture(_MainTex, v_UV - vec2(1.3846154 * t, 0.0)).rgb) * 0.3162162;
    c += (texture(_MainTex, v_UV + vec2(3.2307692 * t, 0.0)).rgb + texture(_MainTex, v_UV - vec2(3.2307692 * t, 0.0)).rgb) * 0.0702703;
    o_Color = vec4(c, 1.0);
}
)";
// The vertical half of the blur; run after the horizontal one it gives a 9 x 9 Gaussian for ten
// fetches. An offset of 1.3846 falls between texels 1 and 2, so linear filtering weights them
// about 0.62 to 0.38 in one tap, and unfiltered sampling would break the curve. The weights add up
// to 1 (0.227 + 2 * 0.316 + 2 * 0.070), so brightness is kept.
const char* kBloomBlurV = R"(
void main() {
    float t = _MainTex_TexelSize.y;
    vec3 c = texture(_MainTex, v_UV).rgb * 0.2270270;
    c += (texture(_MainTex, v_UV + vec2(0.0, 1.3846154 * t)).rgb + texture(_MainTex, v_UV - vec2(0.0, 1.3846154 * t)).rgb) * 0.3162162;
    c += (texture(_MainTex, v_UV + vec2(0.0, 3.2307692 * t)).rgb + texture(_MainTex, v_UV - vec2(0.0, 3.2307692 * t)).rgb) * 0.0702703;
    o_Color = vec4(c, 1.0);
}
)";
// No threshold and no tint, so dark areas come through as well.
const char* kBloomDownPlain = R"(
void main() { o_Color = vec4(Down(), 1.0); }
)";
const char* kBloomDownAgony = R"(
void main() {
    vec3 c = Down();
    // In agony the whole glow takes the mix colour, with a wash of the picture's own light.
    float l = dot(c, kLuma);
    o_Color = vec4(_ColorMix.rgb * (l * Glow(c) + 0.35 * l), 1.0);
}
)";

// Relies on RenderState's defaults, so changing those changes each shader built on this, and also
// the fields that the other helpers leave unset.
RenderState Opaque() {
    return RenderState{};
}
// Blended surfaces are tested against depth but do not write it; otherwise a pane of glass would
// hide whatever is drawn behind it later.
RenderState Transparent() {
    RenderState s;
    s.blend = BlendMode::Alpha;
    s.depthWrite = false;
    return s;
}
// For passes that cover the whole target: the triangle must survive whatever its winding and
// whatever depth is stored, and must leave that depth as it was.
RenderState FullScreen() {
    RenderState s;
    s.cull = CullMode::Off;
    s.depthTest = DepthTest::Always;
    s.depthWrite = false;
    return s;
}

}  // namespace

// Builds the strings anew on each call. Each entry gives a name, its passes and a number that
// rises from 2000 for opaque work through 2500 for the sky to 3000 for blended surfaces.
std::vector<ShaderSource> BuiltinShaders::All() {
    std::vector<ShaderSource> out;
    // One flag for each QV_ name that the lit texts test. A new #ifdef there needs its flag here
    // too.
    const unsigned litKeys =
        kKeywordShadows | kKeywordSoftShadows | kKeywordDepthNormals | kKeywordMainTex | kKeywordInstanced;
    out.push_back({"Quorvex/Lit", {{LitVertex(), LitFragment(), Opaque(), litKeys}}, 2000});
    // Same texts as the opaque version, but without the depth-and-normals output: a depth split
    // over two channels makes no sense once blended with another.
    out.push_back({"Quorvex/LitTransparent",
                   {{LitVertex(), LitFragment(), Transparent(), litKeys & ~kKeywordDepthNormals}},
                   3000});
    // No shadow keywords, because the unlit texts never test them.
    out.push_back({"Quorvex/Unlit",
                   {{UnlitVertex(), UnlitFragment(), Opaque(),
                     kKeywordDepthNormals | kKeywordMainTex | kKeywordInstanced}},
                   2000});
    out.push_back({"Quorvex/UnlitTransparent",
                   {{UnlitVertex(), UnlitFragment(), Transparent(), kKeywordMainTex | kKeywordInstanced}},
                   3000});

    // The camera sits inside the dome, so culling is off. The dome lies exactly on the far plane,
    // where a cleared depth buffer holds the same value, so a strict less-than test would reject
    // the whole sky.
    RenderState sky;
    sky.cull = CullMode::Off;
    sky.depthTest = DepthTest::LessEqual;
    sky.depthWrite = false;
    // 2500 falls between opaque and blended. After opaque geometry, covered sky pixels fail the
    // depth test; before blended surfaces, because those write no depth and a later sky would
    // paint over them.
    out.push_back({"Quorvex/Sky", {{SkyVertex(), kSkyFragment, sky, 0}}, 2500});

    // Billboards show from both sides, whatever their winding. The additive state is copied from
    // this one, so it also leaves depth unwritten.
    RenderState alpha = Transparent();
    alpha.cull = CullMode::Off;
    RenderState additive = alpha;
    additive.blend = BlendMode::Additive;
    out.push_back({"Quorvex/Particles/Alpha", {{ParticleVertex(), kParticleFragmentAlpha, alpha, 0}}, 3000});
    out.push_back(
        {"Quorvex/Particles/Additive", {{ParticleVertex(), kParticleFragmentAdditive, additive, 0}}, 3000});

    out.push_back(
        {"MyShader/EdgeEffectDepthNormal", {{kFullScreenVertex, EdgeFragment(), FullScreen(), 0}}, 2000});
    // A std::string, since two character pointers cannot be joined with +.
    const std::string common = kBloomCommon;
    // A pass is known by its place in this list: 0 combine, 1 threshold, 2 and 3 blur, 4 plain, 5
    // agony, 6 combine with outline. Add new passes at the end, or the existing numbers shift.
    out.push_back({"Hidden/MobileBloom",
                   {{kFullScreenVertex, common + kBloomCombine, FullScreen(), 0},
                    {kFullScreenVertex, common + kBloomDownThreshold, FullScreen(), 0},
                    {kFullScreenVertex, common + kBloomBlurH, FullScreen(), 0},
                    {kFullScreenVertex, common + kBloomBlurV, FullScreen(), 0},
                    {kFullScreenVertex, common + kBloomDownPlain, FullScreen(), 0},
                    {kFullScreenVertex, common + kBloomDownAgony, FullScreen(), 0},
                    {kFullScreenVertex, common + BloomCombineOutline(), FullScreen(), 0}},
                   2000});

    // Draws back faces into the shadow map, so a lit front face is compared with the far side of
    // its own mesh and does not speckle itself. This suits closed meshes; a single-sided sheet
    // facing the light is culled and casts no shadow.
    RenderState shadow;
    shadow.cull = CullMode::Front;
    out.push_back(
        {"Hidden/ShadowCaster", {{ShadowVertex(), kShadowFragment, shadow, kKeywordInstanced}}, 2000});
    out.push_back({"Hidden/BlitCopy", {{kFullScreenVertex, kCopyFragment, FullScreen(), 0}}, 2000});
    out.push_back({"Hidden/Error", {{kErrorVertex, kErrorFragment, Opaque(), 0}}, 2000});
    return out;
}

}  // namespace qv
