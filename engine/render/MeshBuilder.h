#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Mesh.h"

namespace qv {

/// Builds flat-shaded low-poly meshes: every face gets its own vertices with the face normal and
/// the current colour, so shapes read as facets under the light. Shapes are added at the current
/// transform (Transform) in the current colour (Color); the closed shapes face outward.
///
///     auto bike = MeshBuilder().Color(red).Box({0, 0.5f, 0}, {1.6f, 0.1f, 0.1f})
///                     .Color(black).Transform(wheelPose).Cylinder({}, 0.35f, 0.08f, 12).Build("Bike");
class MeshBuilder {
  public:
    /// Colour (0..1) of the faces added from now on.
    MeshBuilder& Color(const glm::vec4& color);
    /// Places the shapes added from now on (composed with nothing: it replaces the previous one).
    MeshBuilder& Transform(const glm::mat4& transform);

    /// One triangle, counter-clockwise seen from its front.
    MeshBuilder& Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                          const glm::vec2& uvA = {0, 0}, const glm::vec2& uvB = {1, 0},
                          const glm::vec2& uvC = {0, 1});
    /// One planar quad a-b-c-d, counter-clockwise seen from its front.
    MeshBuilder& Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d);
    /// Box of `size` around `center`.
    MeshBuilder& Box(const glm::vec3& center, const glm::vec3& size);
    /// Upright cylinder (along y) of `height` around `center`, with `segments` sides (at least 3).
    MeshBuilder& Cylinder(const glm::vec3& center, float radius, float height, int segments = 12);
    /// Upright cone standing on `baseCenter`, with `segments` sides (at least 3).
    MeshBuilder& Cone(const glm::vec3& baseCenter, float radius, float height, int segments = 12);
    /// Sphere with `segments` around and `rings` from pole to pole (at least 3 and 2).
    MeshBuilder& Sphere(const glm::vec3& center, float radius, int segments = 12, int rings = 8);
    /// Upright capsule of total `height` (at least 2 × radius) around `center`; `rings` per cap.
    MeshBuilder& Capsule(const glm::vec3& center, float radius, float height, int segments = 12,
                         int rings = 3);
    /// Horizontal plane facing +y of sizeX × sizeZ, split into divisions × divisions quads.
    MeshBuilder& Plane(const glm::vec3& center, float sizeX, float sizeZ, int divisions = 1);

    /// Vertices added so far.
    int VertexCount() const { return static_cast<int>(vertices.size()); }
    /// A new mesh with everything added so far (the builder keeps its contents).
    std::shared_ptr<Mesh> Build(std::string name) const;

    /// Unit-sized primitives centred on the origin, white, for MeshLibrary and quick tests.
    static std::shared_ptr<Mesh> MakeBox(const glm::vec3& size = glm::vec3(1.0f));
    static std::shared_ptr<Mesh> MakeCylinder(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static std::shared_ptr<Mesh> MakeSphere(float radius = 0.5f, int segments = 12, int rings = 8);
    static std::shared_ptr<Mesh> MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 12);
    static std::shared_ptr<Mesh> MakePlane(float size = 10.0f, int divisions = 1);

  private:
    // Adds a planar polygon, turning it to face away from `inside` (convex shapes).
    void Facet(std::vector<glm::vec3> points, const glm::vec3& inside, const std::vector<glm::vec2>& uvs);
    void Emit(const std::vector<glm::vec3>& points, const glm::vec3& normal,
              const std::vector<glm::vec2>& uvs);

    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::u8vec4 color{255, 255, 255, 255};
    glm::mat4 transform{1.0f};
    glm::mat3 normalTransform{1.0f};
};

}  // namespace qv
