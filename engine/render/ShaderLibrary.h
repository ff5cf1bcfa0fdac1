#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Shader.h"

namespace qv {

/// Shaders by name (the game finds "MyShader/EdgeEffectDepthNormal" and "Hidden/MobileBloom"
/// this way). The built-in shaders (BuiltinShaders) are there from the first call; game code may
/// add its own. Main thread only.
class ShaderLibrary {
  public:
    /// The shader named exactly `name`, or null with one warning per unknown name.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// True when `name` is registered (no log line).
    static bool Contains(std::string_view name);
    /// Adds a shader; a shader already registered under the same name is replaced (with a plain
    /// log line, since materials made earlier keep the old one). False for an empty name or no passes.
    static bool Register(ShaderSource source);
    /// Every registered name, sorted.
    static std::vector<std::string> Names();
    /// The magenta stand-in drawn for materials without a usable shader.
    static const std::shared_ptr<Shader>& Error();
};

}  // namespace qv
