#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMesh.h"

namespace qv {

class Transform;

/// A MeshRenderer whose geometry follows bones: it holds a SkinnedMesh (vertices in their bones'
/// spaces) and a bone list (one slot per SkinnedMesh::boneNames entry) and, each LateUpdate,
/// writes the posed vertices, relative to its own object, into the mesh the renderer draws.
/// Place it after the animator that poses the bones (a skin made after its rig's animator
/// is). A slot without a bone (null, or a bone destroyed since) hides the vertices of that
/// bone; the rest draws. Until bones are given nothing is drawn.
///
/// Template fields: those of MeshRenderer plus "updateWhenOffscreen" (kept for the skin's
/// contract; posing runs every frame either way, since visibility is only known while drawing —
/// unless posing is switched off for a run that draws nothing, see SetPosingEnabled).
class SkinnedMeshRenderer : public MeshRenderer {
    QV_COMPONENT(SkinnedMeshRenderer)
  public:
    bool updateWhenOffscreen = false;

    static void DescribeFields(FieldTableBuilder<SkinnedMeshRenderer>& b);

    /// The geometry to pose (null: nothing drawn). Keeps the bone list if it still fits.
    void SetSharedMesh(std::shared_ptr<const SkinnedMesh> value);
    const std::shared_ptr<const SkinnedMesh>& SharedMesh() const { return source; }
    /// The bones, one per SkinnedMesh::boneNames entry in that order (null entries allowed).
    void SetBones(const std::vector<Transform*>& value);
    /// The bone of each slot (null where none).
    std::vector<Transform*> Bones() const;
    /// Poses the vertices now (LateUpdate does it every frame while posing is on).
    void UpdateSkin();

    /// Poses the skin (UpdateSkin) when posing is on.
    void LateUpdate() override;

    /// Switches the per-frame posing of every skin on or off (on at start). A run whose renderer
    /// draws nothing (the null renderer of headless play) turns it off: posing the vertices is the
    /// costliest part of a headless race (~47 µs per rider per frame) and nothing ever reads them.
    /// Bones, animation and gameplay are untouched either way. Main thread only.
    static void SetPosingEnabled(bool on) { posingEnabled = on; }
    /// Whether skins are posed each frame.
    static bool PosingEnabled() { return posingEnabled; }

  private:
    static inline bool posingEnabled = true;
    struct BoneMatrix {
        glm::mat4 point{1.0f};
        glm::mat3 normal{1.0f};  // rotation part with the bone's (uniform) scale divided out
        bool present = false;
    };
    std::shared_ptr<const SkinnedMesh> source;
    std::vector<BoneMatrix> matrices;
    std::vector<Ref<GameObject>> bones;
    std::shared_ptr<Mesh> posed;
    std::vector<MeshVertex> work;
};

}  // namespace qv
