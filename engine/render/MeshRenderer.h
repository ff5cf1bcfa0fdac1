#pragma once
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace qv {

class Material;
class Mesh;
class World;

/// Draws one mesh with one material at its object's transform (or its interpolated pose, see
/// RenderPoses). From a template it is described by fields — a mesh name (MeshLibrary), a shader
/// name, a colour and an optional texture path — resolved when it wakes; code can hand it a mesh
/// and a material directly instead. Renderers with equal shader, colour and texture share one
/// material; GetMaterial() makes a private copy for this renderer alone.
class MeshRenderer : public Component {
    QV_COMPONENT(MeshRenderer)
  public:
    std::string mesh;                    ///< MeshLibrary name ("Box", "Capsule", art meshes)
    std::string shader = "Quorvex/Lit";  ///< ShaderLibrary name
    glm::vec4 color{1.0f};               ///< "_Color" of the material made from the fields
    std::string texture;                 ///< resource path of "_MainTex" (empty = none)
    bool castShadows = true;
    bool receiveShadows = true;

    static void DescribeFields(FieldTableBuilder<MeshRenderer>& b);

    /// The mesh drawn (null = nothing drawn).
    const std::shared_ptr<Mesh>& GetMesh() const { return meshData; }
    void SetMesh(std::shared_ptr<Mesh> value);
    /// The material as shared with other renderers (or this renderer's private copy once made).
    const std::shared_ptr<Material>& SharedMaterial() const { return material; }
    /// Replaces the material (drops a private copy).
    void SetSharedMaterial(std::shared_ptr<Material> value);
    /// This renderer's own material: on first call a copy of the shared one is made, so changes
    /// affect this renderer only. Never null.
    Material& GetMaterial();
    /// True once GetMaterial made the private copy.
    bool HasPrivateMaterial() const { return privateMaterial; }
    /// Resolves the fields again (mesh, shader, colour, texture) after code changed them.
    void ApplyFields();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

    /// The material shared by every renderer with these values (made on first request).
    static std::shared_ptr<Material> SharedFor(const std::string& shader, const glm::vec4& color,
                                               const std::string& texture);

  private:
    friend class Renderer;
    friend class RendererSet;
    // A settled renderer (RendererSet) keeps its draw data: what changes it must bring it back.
    void Unsettle();
    // The world matrix and bounds this renderer was last drawn with, good while nothing up its
    // transform chain was set (Transform::WorldStamp), the mesh and its bounds are the same and no
    // posed ancestor came or went. Most of a level never moves: recomputing every renderer's pose
    // each frame made a frame's cost grow with everything the level holds.
    struct PoseCache {
        bool valid = false;
        std::uint64_t stamp = 0;
        std::uint64_t poseGeneration = 0;
        const Mesh* mesh = nullptr;
        Bounds localBounds;
        glm::mat4 world{1.0f};
        Bounds bounds;
    };
    PoseCache poseCache;
    // RendererSet's bookkeeping.
    std::uint64_t sceneOrder = 0;  // when it was enabled: the draw order among equals
    int movingSlot = -1;           // index in the moving part, -1 when settled or absent
    int cell = -1, cellSlot = -1;  // where it is settled, -1 when not
    int stillFrames = 0;           // frames in a row drawn from the pose cache
    std::uint64_t gatherMark = 0;  // the last Renderer::Gather that took it
    const Mesh* pinnedMesh = nullptr;

    std::shared_ptr<Mesh> meshData;
    std::shared_ptr<Material> material;
    bool privateMaterial = false;
    World* registeredIn = nullptr;
};

}  // namespace qv
