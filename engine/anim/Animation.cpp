/*
 * Plays one clip at a time from a set of named clips. The states list runs parallel to the set's
 * clip list, and playing and last index both, so SetClips rebuilds and resets them together.
 * LateUpdate goes through Advance, which moves the playing clip's clock, sends the events it
 * crossed and then hands the pose to the sampler. Event handlers may call back into this component
 * in mid-advance; the changes counter and the advancing flag are there for that.
 */
#include "engine/anim/Animation.h"

#include <cmath>

#include "engine/anim/AnimationEventDispatch.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qv {

namespace {
const std::string kEmpty;
}

Animation::~Animation() = default;

void Animation::DescribeFields(FieldTableBuilder<Animation>& b) {
    b.Name("Animation")
        .Field("clips", &Animation::clipsPath)
        .Field("clip", &Animation::defaultClip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("unscaledTime", &Animation::unscaledTime);
}

void Animation::Awake() {
    // A set given in code before Awake wins over the path from the template. The copy keeps the
    // argument apart from clipsPath, which SetClips assigns.
    if (!clips && !clipsPath.empty())
        SetClips(std::string(clipsPath));
}

void Animation::Start() {
    if (playAutomatically && clips)
        Play();
}

void Animation::LateUpdate() {
    Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

void Animation::WarnOnce(const std::string& key, const std::string& text) const {
    // insert tells whether the key is new. Callers prefix keys with "clip:", "speed:" or "event:",
    // so an unknown clip "open" and an unhandled event "open" each get their line. SetClips
    // empties the set, after which the same warnings can come again.
    if (!warned.insert(key).second)
        return;
    std::string who = "Animation";
    if (clips)
        who += " '" + clips->Source() + "'";
    who += " on '" + GetGameObject().Path() + "'";
    Log::Warning(Log::Printable(who + ": " + text));  // names come from data and callers
}

bool Animation::SetClips(std::string_view resourcePath) {
    auto set = AnimationClipSet::Load(resourcePath);
    if (!set)
        return false;
    clipsPath = std::string(resourcePath);
    SetClips(std::move(set));
    return true;
}

void Animation::SetClips(std::shared_ptr<const AnimationClipSet> value) {
    clips = std::move(value);
    warned.clear();
    // Cleared, not just resized: resize would keep old entries and with them the speeds set for
    // the previous clips.
    states.clear();
    playing = -1;
    last = -1;
    ++changes;
    if (!clips)
        return;
    states.resize(clips->Clips().size());
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i].playback.Start(clips->Clips()[i].length, clips->Clips()[i].wrap, 0.0f);
}

int Animation::Lookup(std::string_view clipName) const {
    int idx = clips ? clips->Find(clipName) : -1;
    if (idx < 0)
        WarnOnce("clip:" + std::string(clipName),
                 clips ? "unknown clip '" + std::string(clipName) + "'; ignored"
                       : "no clips; clip '" + std::string(clipName) + "' ignored");
    return idx;
}

bool Animation::HasClip(std::string_view clipName) const {
    return clips && clips->Find(clipName) >= 0;
}

bool Animation::Play(std::string_view clipName) {
    int idx = Lookup(clipName);
    if (idx < 0)
        return false;
    // Returns without raising changes, so a handler that replays the running clip does not cut off
    // the remaining events of that advance.
    if (playing == idx)
        return true;
    ClipState& st = states[idx];
    // Restart the clock from where the clip stands, so that the start point counts as a start.
    st.playback.Start(st.playback.Length(), st.playback.Wrap(), st.playback.NormalizedTime());
    playing = idx;
    last = idx;
    ++changes;
    return true;
}

bool Animation::Play() {
    if (!clips)
        return false;
    // A default name missing from the set fails with a warning; it does not fall back to the first
    // clip.
    if (!defaultClip.empty())
        return Play(defaultClip);
    return Play(clips->Clips()[0].name);
}

void Animation::Stop() {
    // Wrap is read back from the playback, not the clip set, so a SetWrapMode override outlives
    // Stop, as does the speed. last stays too, so CurrentClipName still names the clip.
    for (std::size_t i = 0; i < states.size(); ++i)
        states[i].playback.Start(states[i].playback.Length(), states[i].playback.Wrap(), 0.0f);
    playing = -1;
    ++changes;
}

bool Animation::IsPlaying(std::string_view clipName) const {
    return clips && playing >= 0 && clips->Clips()[playing].name == clipName;
}

const std::string& Animation::CurrentClipName() const {
    return (clips && last >= 0) ? clips->Clips()[last].name : kEmpty;
}

float Animation::GetSpeed(std::string_view clipName) const {
    int idx = Lookup(clipName);
    return idx >= 0 ? states[idx].speed : 0.0f;
}

void Animation::SetSpeed(std::string_view clipName, float speed) {
    int idx = Lookup(clipName);
    if (idx < 0)
        return;
    if (!std::isfinite(speed)) {
        WarnOnce("speed:" + std::string(clipName),
                 "non-finite speed for clip '" + std::string(clipName) + "' refused");
        return;
    }
    states[idx].speed = speed;
}

float Animation::GetNormalizedTime(std::string_view clipName) const {
    int idx = Lookup(clipName);
    return idx >= 0 ? states[idx].playback.NormalizedTime() : 0.0f;
}

void Animation::SetNormalizedTime(std::string_view clipName, float normalizedTime) {
    if (int idx = Lookup(clipName); idx >= 0)
        states[idx].playback.SetNormalizedTime(normalizedTime);
}

float Animation::GetLength(std::string_view clipName) const {
    int idx = Lookup(clipName);
    return idx >= 0 ? states[idx].playback.Length() : 0.0f;
}

WrapMode Animation::GetWrapMode(std::string_view clipName) const {
    int idx = Lookup(clipName);
    return idx >= 0 ? states[idx].playback.Wrap() : WrapMode::Once;
}

void Animation::SetWrapMode(std::string_view clipName, WrapMode wrap) {
    if (int idx = Lookup(clipName); idx >= 0)
        states[idx].playback.SetWrap(wrap);
}

void Animation::Advance(float seconds) {
    // The advancing flag keeps a handler from starting a nested advance, which would refill
    // crossed while the loop below walks it.
    if (advancing || playing < 0 || !clips || !std::isfinite(seconds))
        return;
    advancing = true;
    auto keep = clips;  // a handler may swap the clip set; the events stay readable
    const int idx = playing;
    const AnimationClipInfo& clip = keep->Clips()[idx];
    // This reference points into states, which a handler's SetClips rebuilds, so it must not be
    // used once events are being sent.
    ClipState& st = states[idx];
    crossed.clear();
    // Speed scales and signs the step: 0.5 s at speed -2 moves the clock by -1 s.
    st.playback.Advance(double(seconds) * st.speed, clip.events, crossed);
    // A finished one-shot stops before its last events run, so an end handler may start it again.
    if (st.playback.Finished())
        playing = -1;
    // Compared after each handler. When the clip has just finished, playing is already -1, so even
    // replaying the same clip counts as a change and drops the rest of the old run's events.
    const int serial = changes;
    for (int k : crossed) {
        if (!AnimationEventDispatch::Send(GetGameObject(), clip.events[k]))
            WarnOnce("event:" + clip.events[k].function, "no component handles animation event '" +
                                                             clip.events[k].function + "' (clip '" +
                                                             clip.name + "')");
        if (changes != serial)
            break;  // a handler played another clip, stopped or swapped the set
    }
    advancing = false;
    // Reads the members afresh, so after a handler switched clips the pose sent is that of the new
    // clip, not of idx.
    SendSample();
}

void Animation::SendSample() {
    if (!sampler || !clips || playing < 0)
        return;
    const ClipState& st = states[playing];
    ClipSample sample{clips->Clips()[playing].name, st.playback.SampleTime(), st.playback.Length(), 1.0f};
    sampler->Sample(GetGameObject(), std::span<const ClipSample>(&sample, 1));
}

}  // namespace qv
