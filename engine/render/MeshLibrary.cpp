/*
 * Holds the process-wide table of meshes by name, made up of finished meshes and factories still
 * waiting to run. Find looks among the meshes first, then runs a waiting factory and moves its
 * result over. The register functions replace entries and clear the name's mark in `warned`, which
 * limits the log to one warning for a name that keeps failing.
 */
#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/RenderDevice.h"

namespace qv {
namespace {

struct Library {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::map<std::string, std::function<std::shared_ptr<Mesh>()>, std::less<>> factories;
    std::set<std::string, std::less<>> warned;
    Library() {
        auto box = MeshBuilder::MakeBox();
        meshes["Box"] = box;
        meshes["Cube"] = box;
        meshes["Cylinder"] = MeshBuilder::MakeCylinder();
        meshes["Sphere"] = MeshBuilder::MakeSphere();
        meshes["Capsule"] = MeshBuilder::MakeCapsule();
        meshes["Plane"] = MeshBuilder::MakePlane();
        // The corners run clockwise seen from +z, so this quad faces -z.
        meshes["Quad"] = MeshBuilder()
                             .Quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0})
                             .Build("Quad");
    }
};

// Built on the first call, so code running during static initialisation can already register
// meshes.
Library& L() {
    static Library library;
    return library;
}

}  // namespace

std::shared_ptr<Mesh> MeshLibrary::Find(std::string_view name) {
    Library& l = L();
    auto it = l.meshes.find(name);
    if (it != l.meshes.end()) {
        return it->second;
    }
    if (auto f = l.factories.find(name); f != l.factories.end()) {
        // Built on first use, then kept like any registered mesh.
        std::function<std::shared_ptr<Mesh>()> make = std::move(f->second);
        // Removed before the call, so a factory that asks for its own name doesn't start itself
        // again, and a failed one isn't retried on every lookup.
        l.factories.erase(f);
        std::shared_ptr<Mesh> mesh = make ? make() : nullptr;
        if (mesh) {
            // A loading scene asks for its scenery one mesh after another: on the device at once,
            // each frees its CPU copy before the next is built, so the copies never pile up.
            if (Mesh::ReleasesAfterUpload()) {
                if (RenderDevice* device = RenderDevice::Current(); device && !device->IsNull()) {
                    mesh->Upload(*device);
                }
            }
            l.meshes[std::string(name)] = mesh;
            return mesh;
        }
        Log::Warning("Mesh '" + std::string(name) + "' could not be built; nothing is drawn for it");
        // Later lookups find neither mesh nor factory and return null without a second warning.
        l.warned.insert(std::string(name));
        return nullptr;
    }
    if (l.warned.insert(std::string(name)).second) {
        Log::Warning("Mesh '" + std::string(name) + "' is not in the mesh library; nothing is drawn for it");
    }
    return nullptr;
}

bool MeshLibrary::Contains(std::string_view name) {
    return L().meshes.find(name) != L().meshes.end() || L().factories.find(name) != L().factories.end();
}

// An empty `make` only cancels a waiting factory; a mesh already built under the name stays.
void MeshLibrary::RegisterLazy(const std::string& name, std::function<std::shared_ptr<Mesh>()> make) {
    if (!make) {
        L().factories.erase(name);
        return;
    }
    // Find prefers finished meshes, so an old one would hide the new factory. Holders of the old
    // pointer keep their mesh.
    L().meshes.erase(name);
    L().factories[name] = std::move(make);
    L().warned.erase(name);
}

// A null mesh removes the name altogether, waiting factory included.
void MeshLibrary::Register(const std::string& name, std::shared_ptr<Mesh> mesh) {
    L().factories.erase(name);
    if (mesh) {
        L().meshes[name] = std::move(mesh);
        L().warned.erase(name);
    } else {
        L().meshes.erase(name);
    }
}

std::vector<std::string> MeshLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, mesh] : L().meshes) {
        out.push_back(name);
    }
    for (const auto& [name, make] : L().factories) {
        out.push_back(name);
    }
    // Two lists, each sorted by its map, were joined end to end, so the whole needs sorting again.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace qv
