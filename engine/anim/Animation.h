#pragma once
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClipSet.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/IClipSampler.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {

/// The legacy clip player: plays named clips of an AnimationClipSet without a state graph, one
/// clip at a time, each with its own speed (negative plays backward), time and wrap mode. Scene
/// dressing (gift box, props) uses it. Like the Animator it advances in its LateUpdate by the
/// frame's delta (unscaled with `unscaledTime`), sends crossed clip events to the object's
/// IAnimationEventReceiver components and hands poses to an optional IClipSampler.
///
/// A clip that is not playing keeps its time and speed, so "play backward from the end" is
/// SetSpeed(name, -1); SetNormalizedTime(name, 1); Play(name). A Once clip that reaches its end
/// (its start, when backward) stops and rewinds to 0. Unknown clip names cost one warning per
/// name and change nothing. Template fields: "clips" (resource path, loaded in Awake), "clip"
/// (the default clip), "playAutomatically" (play the default clip at Start), "unscaledTime".
class Animation : public Component {
    QV_COMPONENT(Animation)
  public:
    Animation() = default;
    ~Animation() override;

    /// Designer fields, for templates.
    static void DescribeFields(FieldTableBuilder<Animation>& b);

    /// Loads the clip set named by the "clips" field, unless one was set already.
    void Awake() override;
    /// Plays the default clip when "playAutomatically" is set.
    void Start() override;
    /// Advances the playing clip by the frame's delta time.
    void LateUpdate() override;

    /// Loads and uses the clip set at `resourcePath`. Every clip stops and rewinds. False (old set
    /// kept) when it does not load.
    bool SetClips(std::string_view resourcePath);
    /// Uses `clips` (null: none). Every clip stops and rewinds to 0 at speed 1.
    void SetClips(std::shared_ptr<const AnimationClipSet> clips);
    /// Drops the clip set (a bare nullptr would be ambiguous between the overloads above).
    void SetClips(std::nullptr_t) { SetClips(std::shared_ptr<const AnimationClipSet>()); }
    /// The clip set in use, or null.
    const AnimationClipSet* Clips() const { return clips.get(); }
    /// True when the set has a clip named `clipName` (no warning).
    bool HasClip(std::string_view clipName) const;

    /// Plays `clipName` from its current time at its current speed and stops any other clip
    /// (the other one keeps its time). A clip already playing just goes on. False for an
    /// unknown clip.
    bool Play(std::string_view clipName);
    /// Plays the default clip (the "clip" field; else the set's first clip). False when none.
    bool Play();
    /// Stops every clip and rewinds each to 0.
    void Stop();
    /// True while some clip plays.
    bool IsPlaying() const { return playing >= 0; }
    /// True while `clipName` plays (no warning for an unknown name: false).
    bool IsPlaying(std::string_view clipName) const;
    /// Name of the clip playing, or of the last one played; empty when none was.
    const std::string& CurrentClipName() const;

    /// A clip's speed (1 unless set; 0 when unknown).
    float GetSpeed(std::string_view clipName) const;
    /// Sets a clip's speed; a playing clip changes direction on the spot. Non-finite refused.
    void SetSpeed(std::string_view clipName, float speed);
    /// A clip's raw normalized time (0 start, 1 end; counts past 1 for looping modes).
    float GetNormalizedTime(std::string_view clipName) const;
    /// Moves a clip to `normalizedTime` without firing events.
    void SetNormalizedTime(std::string_view clipName, float normalizedTime);
    /// A clip's length, seconds (0 when unknown).
    float GetLength(std::string_view clipName) const;
    /// A clip's wrap mode in force (the clip set's unless changed; Once when unknown).
    WrapMode GetWrapMode(std::string_view clipName) const;
    /// Overrides a clip's wrap mode.
    void SetWrapMode(std::string_view clipName, WrapMode wrap);

    /// Chooses scaled (false, default) or unscaled time for LateUpdate.
    void SetUseUnscaledTime(bool value) { unscaledTime = value; }
    /// Advances the playing clip by `seconds` × its speed (what LateUpdate does each frame).
    /// Public for previews stepped by hand; ignored from inside this component's event handlers.
    void Advance(float seconds);
    /// Hands the pose to the visual half after every advance (null: none).
    void SetClipSampler(std::shared_ptr<IClipSampler> sampler) { this->sampler = std::move(sampler); }

  private:
    struct ClipState {
        ClipPlayback playback;
        float speed = 1.0f;
    };
    int Lookup(std::string_view clipName) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    void SendSample();

    std::shared_ptr<const AnimationClipSet> clips;
    std::vector<ClipState> states;
    std::shared_ptr<IClipSampler> sampler;
    mutable std::set<std::string, std::less<>> warned;
    std::vector<int> crossed;
    int playing = -1;
    int last = -1;
    int changes = 0;  // grows with every Play of another clip, Stop and SetClips
    bool advancing = false;
    // designer fields
    std::string clipsPath;
    std::string defaultClip;
    bool playAutomatically = true;
    bool unscaledTime = false;
};

}  // namespace qv
