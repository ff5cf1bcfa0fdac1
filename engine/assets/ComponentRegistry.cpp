/*
 * Keeps one process-wide table from component type name to the recipe for making it. Registration
 * validates an entry, settles name clashes and advances the generation counter only on a real
 * insertion. Creation goes through the same lookup as Find and then calls the stored factory, so a
 * type must be registered before it is asked for.
 */
#include "engine/assets/ComponentRegistry.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"

namespace qv {
namespace {
struct Registry {
    // std::map: node-based, so pointers handed out by Find stay valid as entries are added.
    std::map<std::string, ComponentTypeInfo, std::less<>> types;
    std::uint64_t generation = 0;
};
Registry& R() {
    // Built on first use, so the table exists however early the first registration runs.
    static Registry registry;
    return registry;
}
}  // namespace

bool ComponentRegistry::Register(ComponentTypeInfo info) {
    if (info.name.empty() || !info.create || !info.fieldObject || !info.fields) {
        Log::Error("ComponentRegistry: refused an incomplete registration ('" + info.name + "')");
        return false;
    }
    Registry& r = R();
    auto it = r.types.find(info.name);
    if (it != r.types.end()) {
        // An entry whose type was left at void cannot be shown to be the same type, so repeating
        // its name is refused.
        if (it->second.type == info.type && info.type != std::type_index(typeid(void)))
            return true;
        Log::Error("ComponentRegistry: the name '" + info.name +
                   "' is already registered for another type; the first registration stays");
        return false;
    }
    // Copied so that both the map key and the entry's own name survive the move.
    std::string name = info.name;
    r.types.emplace(std::move(name), std::move(info));
    ++r.generation;
    return true;
}

const ComponentTypeInfo* ComponentRegistry::Find(std::string_view name) {
    Registry& r = R();
    auto it = r.types.find(name);
    return it == r.types.end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const ComponentTypeInfo* info = Find(name);
    if (!info) {
        Log::Warning("ComponentRegistry: no component type named '" + std::string(name) + "' is registered");
        return nullptr;
    }
    return info->create();
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, info] : R().types)
        out.push_back(name);
    return out;  // std::map keeps them sorted
}

std::uint64_t ComponentRegistry::Generation() {
    return R().generation;
}

}  // namespace qv
