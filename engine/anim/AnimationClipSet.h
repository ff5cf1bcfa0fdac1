#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"
#include "engine/anim/ClipPlayback.h"

namespace qv {

/// One clip a legacy Animation can play by name.
struct AnimationClipInfo {
    std::string name;                    ///< the name Play() takes, also the visual clip's key
    float length = 1.0f;                 ///< seconds (> 0)
    WrapMode wrap = WrapMode::Once;      ///< the clip's own wrap mode
    std::vector<AnimationEvent> events;  ///< sorted by time
};

/// The clips of one legacy Animation, loaded from "Animations/<Name>" (assets/Animations/
/// <Name>.json, format in docs/animation.md), shared read-only. Parsing never throws: every fault
/// costs one log line naming the file and the item, and the rest loads.
class AnimationClipSet {
  public:
    /// The clip set at `resourcePath` ("Animations/GiftBox"), parsed once and cached (failures
    /// too, so they log once). Null, with one error line, when refused, missing, malformed or
    /// without a usable clip.
    static std::shared_ptr<const AnimationClipSet> Load(std::string_view resourcePath);
    /// Parses clip set JSON text; `source` names it in log lines. Null when nothing usable.
    static std::shared_ptr<const AnimationClipSet> Parse(std::string_view jsonText, std::string_view source);
    /// Forgets every cached clip set (tests).
    static void ClearCache();

    /// The resource path or source name it was parsed from.
    const std::string& Source() const { return source; }
    /// Every clip, in file order (never empty).
    const std::vector<AnimationClipInfo>& Clips() const { return clips; }
    /// Index of the clip named exactly `name`, or -1.
    int Find(std::string_view name) const;

  private:
    friend class AnimationClipSetParser;
    std::string source;
    std::vector<AnimationClipInfo> clips;
    std::map<std::string, int, std::less<>> index;
};

}  // namespace qv
