#pragma once
#include <span>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace qv {

/// How a clip's time behaves at its ends.
enum class WrapMode {
    Once,          ///< plays to the end (or, backward, to the start) and stops there, rewound to 0
    Loop,          ///< wraps round and goes on
    PingPong,      ///< runs back and forth between the ends
    ClampForever,  ///< holds the end pose and keeps "playing"; the raw time keeps counting
};

/// The clock of one playing clip, shared by Animator states and legacy Animation clips: raw time
/// in seconds (unbounded for Loop, PingPong and ClampForever, so exit times above 1 work), the
/// wrapped sample position, and which events an advance crossed. Plain value type, no logging.
///
/// Event rule: an event fires when playback moves onto or past its time; the point playback
/// starts from does not fire, except time 0 when playing forward from exactly 0 (an "on start"
/// event). Within one advance each event fires at most once, even when a long frame or a high
/// speed spans several cycles of a looping clip: a frame is one moment for the game.
class ClipPlayback {
  public:
    /// Starts (or restarts) the clip: `length` seconds (values <= 0 or not finite become 1),
    /// `wrap`, at `normalizedTime` (0 = start, 1 = end; finite values only, others read as 0).
    void Start(float length, WrapMode wrap, float normalizedTime);
    /// Moves the clock to `normalizedTime` without firing events (the next advance starts from
    /// there, excluding that point). Non-finite values are ignored.
    void SetNormalizedTime(float normalizedTime);
    /// Changes the wrap mode, keeping the raw time.
    void SetWrap(WrapMode wrap) { wrapMode = wrap; }

    /// Advances by `seconds` of clip time (the caller has applied every speed; negative plays
    /// backward; non-finite or 0 does nothing). Appends to `crossed` the indexes into `events`
    /// that this advance reached, in the order playback reached them, each at most once. A Once
    /// clip that reaches its end stops (Finished() turns true) and rewinds to 0.
    void Advance(double seconds, std::span<const AnimationEvent> events, std::vector<int>& crossed);

    /// Raw normalized time: 0 at the start, 1 after one length; keeps counting past 1 for every
    /// mode but Once (a looping clip reads 2.25 in its third cycle).
    float NormalizedTime() const { return float(rawTime / length); }
    /// The sample position in seconds, wrapped into 0..length by the wrap mode.
    float SampleTime() const;
    /// Clip length, seconds.
    float Length() const { return float(length); }
    /// The wrap mode in force.
    WrapMode Wrap() const { return wrapMode; }
    /// True once a Once clip has reached its end (until the next Start).
    bool Finished() const { return finished; }

  private:
    double length = 1.0;
    double rawTime = 0.0;  // seconds
    WrapMode wrapMode = WrapMode::Loop;
    bool finished = false;
    bool startInclusive = false;  // the next advance includes its starting point (start at 0)
};

}  // namespace qv
