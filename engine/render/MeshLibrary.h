#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"

namespace qv {

/// Meshes by name, for templates (MeshRenderer's "mesh" field) and for art code that builds a
/// mesh once and shares it. The primitives are always there: "Box" (also "Cube"; 1 × 1 × 1),
/// "Cylinder" (radius 0.5, height 2), "Sphere" (radius 0.5), "Capsule" (radius 0.5, height 2),
/// "Plane" (10 × 10, facing +y) and "Quad" (1 × 1, facing −z, toward a camera looking along +z).
/// Main thread only.
class MeshLibrary {
  public:
    /// The mesh registered as `name`, or null with one warning per unknown name.
    static std::shared_ptr<Mesh> Find(std::string_view name);
    /// True when `name` is registered (no log line).
    static bool Contains(std::string_view name);
    /// Registers (or replaces) a mesh under `name`; a null mesh removes the name.
    static void Register(const std::string& name, std::shared_ptr<Mesh> mesh);
    /// Registers (or replaces) a mesh under `name` that is built by `make` on the first Find, then
    /// kept: art registered in bulk (every background theme, say) costs nothing until a scene uses
    /// it. An empty `make` removes a pending entry. A `make` that returns null logs once. When
    /// Mesh::ReleasesAfterUpload() is on, the built mesh goes to the current device at once.
    static void RegisterLazy(const std::string& name, std::function<std::shared_ptr<Mesh>()> make);
    /// Every registered name (built or not yet), sorted.
    static std::vector<std::string> Names();
};

}  // namespace qv
