#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSource.h"

namespace qv {

class RenderDevice;

/// Variant switches the renderer turns on per draw; a pass compiles one program per combination
/// it supports. In GLSL they are `#define QV_SHADOWS 1` and so on.
enum ShaderKeyword : unsigned {
    kKeywordShadows = 1u,       ///< QV_SHADOWS: receives the directional light's shadow
    kKeywordSoftShadows = 2u,   ///< QV_SOFT_SHADOWS: four filtered taps instead of one
    kKeywordDepthNormals = 4u,  ///< QV_DEPTH_NORMALS: also writes encoded depth and normal to output 1
    kKeywordMainTex = 8u,       ///< QV_MAIN_TEX: samples _MainTex
    kKeywordInstanced = 16u     ///< QV_INSTANCED: transforms come per instance (attributes 4–10)
};

/// A named shader with one or more passes, compiled on demand for the current device; each
/// (pass, keywords) variant is compiled once per device. GLSL is kept within what GLSL 3.30 and
/// GLSL ES 3.00 share: the same body runs behind "#version 330 core" on desktops and
/// "#version 300 es" with precision statements on phones.
class Shader {
  public:
    explicit Shader(ShaderSource source);
    ~Shader();
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    const std::string& Name() const { return source.name; }
    int PassCount() const { return static_cast<int>(source.passes.size()); }
    int RenderQueue() const { return source.renderQueue; }
    /// State of pass `pass` (the first pass for out-of-range indices).
    const RenderState& PassState(int pass) const;
    /// Keywords pass `pass` understands.
    unsigned PassKeywords(int pass) const;

    /// The program of (`pass`, `keywords` ∩ supported), compiled on first use. Null when the pass
    /// does not exist or does not compile (logged once per variant with the compiler's message).
    ShaderProgram* Program(RenderDevice& device, int pass, unsigned keywords);
    /// True when every pass compiles without keywords on `device` (the null device says yes).
    bool IsSupported(RenderDevice& device);
    /// True when each of `passes` compiles without keywords (and `passes` is not empty). An effect
    /// checks the passes it draws every frame this way: each compiled program costs a software
    /// renderer about a megabyte, so a rarely used pass is better compiled when first needed.
    bool IsSupported(RenderDevice& device, std::initializer_list<int> passes);

    /// The text put before every body: version, precision, keyword defines.
    static std::string Preamble(bool gles, unsigned keywords);
    /// A small integer for a property name ("_MainTex"), the same for the whole run.
    static int PropertyToId(std::string_view name);
    /// The name of a property id (empty for unknown ids).
    static const std::string& PropertyName(int id);
    /// The built-in a uniform name stands for ("qv_MVP"), or −1 when `name` is not one.
    static int BuiltinIndex(std::string_view name);

  private:
    ShaderSource source;
    std::map<std::pair<int, unsigned>, ShaderProgram> programs;
    std::uint64_t programsGeneration = 0;
};

}  // namespace qv
