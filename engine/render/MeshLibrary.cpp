#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"

namespace qv {
namespace {

struct Library {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::set<std::string, std::less<>> warned;
    Library() {
        auto box = MeshBuilder::MakeBox();
        meshes["Box"] = box;
        meshes["Cube"] = box;
        meshes["Cylinder"] = MeshBuilder::MakeCylinder();
        meshes["Sphere"] = MeshBuilder::MakeSphere();
        meshes["Capsule"] = MeshBuilder::MakeCapsule();
        meshes["Plane"] = MeshBuilder::MakePlane();
        meshes["Quad"] = MeshBuilder()
                             .Quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0})
                             .Build("Quad");
    }
};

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
    if (l.warned.insert(std::string(name)).second) {
        Log::Warning("Mesh '" + std::string(name) + "' is not in the mesh library; nothing is drawn for it");
    }
    return nullptr;
}

bool MeshLibrary::Contains(std::string_view name) {
    return L().meshes.find(name) != L().meshes.end();
}

void MeshLibrary::Register(const std::string& name, std::shared_ptr<Mesh> mesh) {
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
    return out;
}

}  // namespace qv
