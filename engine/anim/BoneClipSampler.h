#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/anim/BoneClip.h"
#include "engine/anim/IClipSampler.h"
#include "engine/core/Ref.h"

namespace qv {

class GameObject;
class Transform;

/// Plays bone clips (BoneClipLibrary) on the bones below an animator's object: the visual half
/// that Animator and Animation hand their samples to. A bone is the first object of the track's
/// name below the animator's object (depth first); its rest pose is its local pose when first
/// found. Each sample writes rest × (weighted blend of the clips' rotations) and rest position +
/// blended offset to every bone any clip has moved, so a bone a new clip leaves alone returns
/// to rest. A clip name with no bone clip poses nothing and costs one warning per name.
///
/// Lifetime: one sampler per rig (it caches the bone lookups); bones are held as Refs, so a bone
/// destroyed under it is dropped, never dangled. Call Rebind() after the rig's bones change.
class BoneClipSampler : public IClipSampler {
  public:
    /// Poses the bones of `object` (see the class comment).
    void Sample(GameObject& object, std::span<const ClipSample> samples) override;
    /// Forgets every bone lookup and puts the known bones back to rest (a rig whose tree changed).
    void Rebind();
    /// Number of bones posed so far (tests, benchmarks).
    int BoneCount() const { return int(bones.size()); }

  private:
    struct Bone {
        std::string name;
        Ref<GameObject> object;
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restPosition{0.0f};
        // accumulated blend of this sample
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 offset{0.0f};
        float weight = 0.0f;
    };
    struct Binding {
        std::shared_ptr<const BoneClip> clip;
        std::vector<int> trackBones;  // per track: index into bones, or -1 when absent
    };
    const Binding* BindingFor(GameObject& root, std::string_view clipName);
    int BoneFor(GameObject& root, const std::string& name);

    std::vector<Bone> bones;
    std::map<std::string, Binding, std::less<>> bindings;
    std::set<std::string, std::less<>> missingClips;
    Ref<GameObject> boundRoot;
};

}  // namespace qv
