/*
 * Compiles shader variants on demand and turns uniform names into the numbers used when drawing.
 * Program masks the requested keywords, looks in its cache and, on a miss, compiles preamble plus
 * body, then sorts the active uniforms into engine built-ins and material slots. Slot properties
 * are ids from one table shared by all shaders, so equal names have equal ids in every program.
 * The cache holds programs of one device generation and is emptied when Program meets another.
 */
#include "engine/render/Shader.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/RenderDevice.h"

namespace qv {
namespace {

// Entry i must name enumerator i of ShaderBuiltin, because BuiltinIndex returns the array position
// and Program stores the location under it. The assertion below checks the count, not the order.
constexpr const char* kBuiltinNames[] = {
    "qv_MVP",          "qv_Model",        "qv_NormalMatrix",     "qv_View",         "qv_ViewProj",
    "qv_InvViewProj",  "qv_CameraPos",    "qv_ProjectionParams", "qv_ScreenParams", "qv_LightDir",
    "qv_LightColor",   "qv_AmbientSky",   "qv_AmbientGround",    "qv_FogColor",     "qv_FogParams",
    "qv_ShadowMatrix", "qv_ShadowParams", "qv_ShadowMap",        "qv_SkyTop",       "qv_SkyHorizon",
    "qv_SkyBottom",    "qv_Time"};
static_assert(sizeof(kBuiltinNames) / sizeof(kBuiltinNames[0]) ==
                  static_cast<std::size_t>(ShaderBuiltin::Count),
              "every built-in uniform needs its GLSL name");

// Two-way table: an id is the name's position in `names`. Entries are never removed or reordered,
// so an id stays valid once given out.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyNames& Names() {
    static PropertyNames p;
    return p;
}

// The strict comparison rejects a name that is nothing but the suffix, so cutting the suffix off
// always leaves a property name.
bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() > suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string KeywordText(unsigned k) {
    std::string s;
    if (k & kKeywordShadows) {
        s += " shadows";
    }
    if (k & kKeywordSoftShadows) {
        s += " soft-shadows";
    }
    if (k & kKeywordDepthNormals) {
        s += " depth-normals";
    }
    if (k & kKeywordMainTex) {
        s += " main-texture";
    }
    if (k & kKeywordInstanced) {
        s += " instanced";
    }
    return s.empty() ? " none" : s;
}

}  // namespace

Shader::Shader(ShaderSource s) : source(std::move(s)) {}

Shader::~Shader() {
    RenderDevice* device = RenderDevice::Current();
    // Ids mean something only to the device generation that made them; under a later one the same
    // number could belong to another program.
    if (device && device->Generation() == programsGeneration) {
        for (auto& [key, program] : programs) {
            device->DestroyProgram(program.id);
        }
    }
}

const RenderState& Shader::PassState(int pass) const {
    static const RenderState fallback;
    if (source.passes.empty()) {
        return fallback;
    }
    if (pass < 0 || pass >= PassCount()) {
        pass = 0;
    }
    return source.passes[static_cast<std::size_t>(pass)].state;
}

unsigned Shader::PassKeywords(int pass) const {
    return pass >= 0 && pass < PassCount() ? source.passes[static_cast<std::size_t>(pass)].keywords : 0;
}

std::string Shader::Preamble(bool gles, unsigned keywords) {
    std::string p = gles ? "#version 300 es\n" : "#version 330 core\n";
    // Desktop GLSL accepts and ignores precision statements, so one text serves both.
    p += "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
         "precision highp sampler2DShadow;\n";
    if (keywords & kKeywordShadows) {
        p += "#define QV_SHADOWS 1\n";
    }
    if (keywords & kKeywordSoftShadows) {
        p += "#define QV_SOFT_SHADOWS 1\n";
    }
    if (keywords & kKeywordDepthNormals) {
        p += "#define QV_DEPTH_NORMALS 1\n";
    }
    if (keywords & kKeywordMainTex) {
        p += "#define QV_MAIN_TEX 1\n";
    }
    if (keywords & kKeywordInstanced) {
        p += "#define QV_INSTANCED 1\n";
    }
    return p;
}

int Shader::PropertyToId(std::string_view name) {
    PropertyNames& p = Names();
    auto it = p.ids.find(std::string(name));
    if (it != p.ids.end()) {
        return it->second;
    }
    const int id = static_cast<int>(p.names.size());
    p.names.emplace_back(name);
    p.ids.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    static const std::string empty;
    const PropertyNames& p = Names();
    return id >= 0 && id < static_cast<int>(p.names.size()) ? p.names[static_cast<std::size_t>(id)] : empty;
}

int Shader::BuiltinIndex(std::string_view name) {
    for (int i = 0; i < static_cast<int>(ShaderBuiltin::Count); ++i) {
        if (name == kBuiltinNames[i]) {
            return i;
        }
    }
    return -1;
}

ShaderProgram* Shader::Program(RenderDevice& device, int pass, unsigned keywords) {
    if (pass < 0 || pass >= PassCount()) {
        return nullptr;
    }
    // Emptying the cache also ends every ShaderProgram pointer returned earlier, so callers must
    // ask again after a device change.
    if (programsGeneration != device.Generation()) {
        // Programs of a device that is gone died with it; start over.
        programs.clear();
        programsGeneration = device.Generation();
    }
    const ShaderSource::Pass& src = source.passes[static_cast<std::size_t>(pass)];
    // Masking before the lookup lets requests that differ only in unsupported keywords share a
    // program: with 9 supported (1 + 8), a request for 17 (1 + 16) becomes 1.
    keywords &= src.keywords;
    auto key = std::make_pair(pass, keywords);
    auto it = programs.find(key);
    if (it != programs.end()) {
        // An entry with id 0 records a failed compile, so the variant is neither compiled nor
        // logged again.
        return it->second.id ? &it->second : nullptr;
    }
    // The entry is inserted before compiling, so a failure leaves its id at 0. Map nodes do not
    // move, which keeps the returned pointer good while other variants are added.
    ShaderProgram& prog = programs[key];
    const std::string pre = Preamble(device.IsGles(), keywords);
    std::string errors;
    prog.id = device.CreateProgram(pre + src.vertex, pre + src.fragment, &errors);
    if (!prog.id) {
        Log::Error("Shader '" + source.name + "' pass " + std::to_string(pass) + " (keywords" +
                   KeywordText(keywords) + ") does not compile: " + errors);
        return nullptr;
    }
    int nextUnit = 0;
    // SetUniformInt takes no program, so this one must be in use before the loop assigns sampler
    // units.
    device.UseProgram(prog.id);
    for (const UniformInfo& u : device.ActiveUniforms(prog.id)) {
        const std::string_view name(u.name);
        const int builtin = BuiltinIndex(name);
        const bool sampler = u.type == UniformType::Sampler2D || u.type == UniformType::SamplerShadow;
        int unit = -1;
        if (sampler) {
            unit = nextUnit++;
            device.SetUniformInt(u.location, unit);
        }
        // Built-ins never become slots, so materials do not fill them; the shadow map still takes
        // a unit from the same count as the material textures.
        if (builtin >= 0) {
            prog.builtins[builtin] = u.location;
            if (builtin == static_cast<int>(ShaderBuiltin::ShadowMap)) {
                prog.shadowMapUnit = unit;
            }
            continue;
        }
        ShaderProgram::Slot slot;
        slot.location = u.location;
        slot.type = u.type;
        slot.unit = unit;
        if (sampler) {
            slot.kind = ShaderProgram::SlotKind::Texture;
            slot.property = PropertyToId(name);
        } else if (EndsWith(name, "_ST")) {
            slot.kind = ShaderProgram::SlotKind::TextureST;
            // The slot stores the texture's id, not its own: "_MainTex_ST" (11 characters) loses 3
            // and becomes "_MainTex".
            slot.property = PropertyToId(name.substr(0, name.size() - 3));
        } else if (EndsWith(name, "_TexelSize")) {
            slot.kind = ShaderProgram::SlotKind::TexelSize;
            slot.property = PropertyToId(name.substr(0, name.size() - 10));
        } else {
            slot.property = PropertyToId(name);
        }
        prog.slots.push_back(slot);
    }
    return &prog;
}

bool Shader::IsSupported(RenderDevice& device) {
    for (int p = 0; p < PassCount(); ++p) {
        if (!Program(device, p, 0)) {
            return false;
        }
    }
    return PassCount() > 0;
}

bool Shader::IsSupported(RenderDevice& device, std::initializer_list<int> passes) {
    // An index outside the shader's passes counts as unsupported, since Program returns null for
    // it.
    for (int p : passes) {
        if (!Program(device, p, 0)) {
            return false;
        }
    }
    return passes.size() > 0;
}

}  // namespace qv
