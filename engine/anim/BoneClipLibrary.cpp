/*
 * Keeps one process-wide map from name to shared clip, which each call goes through.
 */
#include "engine/anim/BoneClipLibrary.h"

#include <map>

namespace qv {

namespace {
// Built on first use, so registering works even during static initialisation. The transparent
// comparator lets Find search by string_view without building a string.
std::map<std::string, std::shared_ptr<const BoneClip>, std::less<>>& Clips() {
    static std::map<std::string, std::shared_ptr<const BoneClip>, std::less<>> clips;
    return clips;
}
}  // namespace

void BoneClipLibrary::Register(std::shared_ptr<const BoneClip> clip) {
    if (clip)
        Clips()[clip->Name()] = std::move(clip);
}

std::shared_ptr<const BoneClip> BoneClipLibrary::Find(std::string_view name) {
    auto& clips = Clips();
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}

bool BoneClipLibrary::Contains(std::string_view name) {
    return Clips().find(name) != Clips().end();
}

std::vector<std::string> BoneClipLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, clip] : Clips())
        out.push_back(name);
    return out;
}

// Drops only the library's references; a clip held elsewhere lives on.
void BoneClipLibrary::Clear() {
    Clips().clear();
}

}  // namespace qv
