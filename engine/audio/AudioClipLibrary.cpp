/*
 * Keeps the run's clips in a map by name, next to a set of names that were asked for in vain. Find
 * reads the first and fills the second, so repeated requests for a missing clip log once.
 */
#include "engine/audio/AudioClipLibrary.h"

#include <map>
#include <set>

#include "engine/core/Log.h"

namespace qv {

namespace {
struct State {
    // std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
    std::set<std::string, std::less<>> reportedMisses;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void AudioClipLibrary::Add(std::shared_ptr<AudioClip> clip) {
    if (!clip || clip->Name().empty()) {
        Log::Warning("audio: a clip without a name cannot be added to the library");
        return;
    }
    const std::string name = clip->Name();
    S().clips[name] = std::move(clip);
}

std::shared_ptr<AudioClip> AudioClipLibrary::Find(std::string_view name) {
    if (name.empty())
        return nullptr;
    State& s = S();
    auto it = s.clips.find(name);
    if (it != s.clips.end())
        return it->second;
    // insert reports true only for a name not yet in the set. Adding the clip later does not take
    // the name out again; only Clear does.
    if (s.reportedMisses.insert(std::string(name)).second)
        Log::Warning("audio: no clip named '" + std::string(name) + "'");
    return nullptr;
}

bool AudioClipLibrary::Contains(std::string_view name) {
    return S().clips.find(name) != S().clips.end();
}

std::vector<std::string> AudioClipLibrary::Names() {
    std::vector<std::string> out;
    for (const auto& [name, clip] : S().clips)
        out.push_back(name);
    return out;
}

void AudioClipLibrary::Clear() {
    State& s = S();
    s.clips.clear();
    s.reportedMisses.clear();
}

}  // namespace qv
