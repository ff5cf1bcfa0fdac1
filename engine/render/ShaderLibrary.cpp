/*
 * Keeps one process-wide table of shaders by name, filled with the built-in sources when any
 * function first touches it. Register replaces the table's pointer rather than changing the
 * shader, so holders of the old shared pointer keep a working object.
 */
#include "engine/render/ShaderLibrary.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/BuiltinShaders.h"

namespace qv {
namespace {

struct Library {
    std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
    std::set<std::string, std::less<>> warned;
    Library() {
        for (ShaderSource& s : BuiltinShaders::All()) {
            std::string name = s.name;
            shaders[name] = std::make_shared<Shader>(std::move(s));
        }
    }
};

Library& L() {
    static Library library;
    return library;
}

}  // namespace

std::shared_ptr<Shader> ShaderLibrary::Find(std::string_view name) {
    Library& l = L();
    auto it = l.shaders.find(name);
    if (it != l.shaders.end()) {
        return it->second;
    }
    // The insertion succeeds only for a name not yet in the set, which limits the warning to the
    // first failed lookup.
    if (l.warned.insert(std::string(name)).second) {
        Log::Warning("Shader '" + std::string(name) + "' not found");
    }
    return nullptr;
}

bool ShaderLibrary::Contains(std::string_view name) {
    return L().shaders.find(name) != L().shaders.end();
}

bool ShaderLibrary::Register(ShaderSource source) {
    if (source.name.empty() || source.passes.empty()) {
        Log::Warning("ShaderLibrary: a shader needs a name and at least one pass; '" + source.name +
                     "' refused");
        return false;
    }
    Library& l = L();
    // Copied because `source` is moved from below while the name is still needed.
    std::string name = source.name;
    if (l.shaders.count(name)) {
        Log::Plain("Shader '" + name + "' replaced; materials made before keep the previous one");
    }
    l.shaders[name] = std::make_shared<Shader>(std::move(source));
    l.warned.erase(name);
    return true;
}

std::vector<std::string> ShaderLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, s] : L().shaders) {
        out.push_back(name);
    }
    return out;
}

const std::shared_ptr<Shader>& ShaderLibrary::Error() {
    // Looked up once and then kept, so registering another "Hidden/Error" after the first call
    // does not change what is returned here.
    static const std::shared_ptr<Shader> error = Find("Hidden/Error");
    return error;
}

}  // namespace qv
