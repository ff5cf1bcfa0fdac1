/*
 * Blends weighted clip samples into local poses for the bones below one root object. Each clip
 * name is resolved once into a binding that maps its tracks to entries of a shared bone list, so
 * clips that move the same bone accumulate into the same entry. Sampling resets the accumulators,
 * adds every sample with a positive weight, then writes the results on top of the stored rest
 * poses.
 */
#include "engine/anim/BoneClipSampler.h"

#include "engine/anim/BoneClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace qv {

namespace {
// Tests a child, then its whole subtree, before the next sibling; the starting object itself is
// not tested. An object being destroyed is passed over, but its children are still searched.
GameObject* FindBelow(const Transform& t, const std::string& name) {
    for (Transform* child : t.Children()) {
        GameObject& o = child->GetGameObject();
        if (!o.IsDestroying() && o.Name() == name)
            return &o;
        if (GameObject* found = FindBelow(*child, name))
            return found;
    }
    return nullptr;
}
}  // namespace

// Names that were not found are recorded too, with an empty object, so the tree is searched once
// per name until the list is cleared.
int BoneClipSampler::BoneFor(GameObject& root, const std::string& name) {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name)
            return bones[i].object ? int(i) : -1;
    Bone b;
    b.name = name;
    if (GameObject* o = FindBelow(root.GetTransform(), name)) {
        b.object = o;
        b.restRotation = o->GetTransform().LocalRotation();
        b.restPosition = o->GetTransform().LocalPosition();
    }
    bones.push_back(std::move(b));
    return bones.back().object ? int(bones.size() - 1) : -1;
}

// A missing clip is cached as an empty binding, so the library is not asked again until the
// bindings are cleared.
const BoneClipSampler::Binding* BoneClipSampler::BindingFor(GameObject& root, std::string_view clipName) {
    if (const auto it = bindings.find(clipName); it != bindings.end())
        return it->second.clip ? &it->second : nullptr;
    Binding binding;
    binding.clip = BoneClipLibrary::Find(clipName);
    if (!binding.clip) {
        if (missingClips.insert(std::string(clipName)).second)
            Log::Warning("Bone clip '" + Log::Printable(clipName) + "' not found; the rig stays as it is");
    } else {
        for (const BoneTrack& track : binding.clip->Tracks())
            binding.trackBones.push_back(BoneFor(root, track.bone));
    }
    // Map nodes do not move, so the returned pointer survives later insertions.
    const auto [it, inserted] = bindings.emplace(std::string(clipName), std::move(binding));
    return it->second.clip ? &it->second : nullptr;
}

// Rest poses must go back before the list is cleared: the next lookup records the current local
// pose as rest, and would otherwise take an animated pose for it. `missingClips` is kept, so
// warnings do not repeat.
void BoneClipSampler::Rebind() {
    for (Bone& b : bones) {
        if (GameObject* o = b.object.Get()) {
            o->GetTransform().SetLocalRotation(b.restRotation);
            o->GetTransform().SetLocalPosition(b.restPosition);
        }
    }
    bones.clear();
    bindings.clear();
    boundRoot.Reset();
}

void BoneClipSampler::Sample(GameObject& object, std::span<const ClipSample> samples) {
    if (boundRoot.Get() != &object) {
        if (boundRoot)
            Rebind();
        // Still needed when the old root is gone, since Rebind was then skipped.
        bones.clear();
        bindings.clear();
        boundRoot = &object;
    }
    for (Bone& b : bones) {
        b.rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        b.offset = glm::vec3(0.0f);
        b.weight = 0.0f;
    }
    for (const ClipSample& s : samples) {
        if (s.weight <= 0.0f)
            continue;
        const Binding* binding = BindingFor(object, s.clip);
        if (!binding)
            continue;
        // Clip lengths may differ from the state's: the state's clock maps onto the clip's.
        const float t = s.length > 0.0f ? s.time / s.length * binding->clip->Length() : s.time;
        const auto& tracks = binding->clip->Tracks();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            const int bi = binding->trackBones[i];
            if (bi < 0)
                continue;
            // Taken only after BindingFor, which may grow `bones` and move its elements.
            Bone& b = bones[std::size_t(bi)];
            const BonePose pose = binding->clip->Sample(tracks[i], t);
            // Incremental weighted slerp: with two samples this is the exact blend.
            const float total = b.weight + s.weight;
            glm::quat q = pose.rotation;
            if (glm::dot(b.rotation, q) < 0.0f)
                q = -q;
            // The first sample is taken whole, whatever its weight. With weights 0.25 and 0.75,
            // the second then blends in by 0.75 / 1.0 = 0.75.
            b.rotation = b.weight <= 0.0f ? q : glm::normalize(glm::slerp(b.rotation, q, s.weight / total));
            // Not divided by the total: a lone sample of weight 0.4 and offset 10 gives 4, already
            // 40% of the way from rest.
            b.offset += pose.offset * s.weight;
            b.weight = total;
        }
    }
    // A bone no sample touches, or touched by only part of the blend, leans toward rest.
    for (Bone& b : bones) {
        GameObject* o = b.object.Get();
        if (!o)
            continue;
        // Rotation gets the same lean here: a total of 0.4 turns 40% of the way from identity, and
        // 0 leaves the bone at rest.
        const float w = std::min(b.weight, 1.0f);
        const glm::quat rot =
            w >= 1.0f ? b.rotation
                      : glm::normalize(glm::slerp(glm::quat(1.0f, 0.0f, 0.0f, 0.0f), b.rotation, w));
        Transform& t = o->GetTransform();
        // Built from the stored rest pose, not the current one, so frames do not add up.
        t.SetLocalRotation(b.restRotation * rot);
        t.SetLocalPosition(b.restPosition + b.offset);
    }
}

}  // namespace qv
