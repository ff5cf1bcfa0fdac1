/*
 * Keeps the parameter values of a state graph, moves the current state's playback, sends the clip
 * events it crossed, fires transitions and hands weighted clip samples to the sampler. The
 * parameter setters only write into `params`; the graph reacts when Advance reaches
 * TryTransitions. Play, transitions and a new controller all change state through Enter, and the
 * counter it raises is how Advance notices that an event handler changed the state meanwhile.
 * `current`, `previousState` and `params` are tied to the controller in use, so they are reset
 * together when it changes.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationEventDispatch.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qv {

namespace {
// Lets CurrentStateName return a reference when there is no state; a reference to a temporary
// would dangle.
const std::string kEmpty;

// Clears a flag on scope exit, also when a handler returns early through the guard's owner.
struct AdvancingGuard {
    bool& flag;
    explicit AdvancingGuard(bool& f) : flag(f) { flag = true; }
    ~AdvancingGuard() { flag = false; }
};
}  // namespace

Animator::~Animator() = default;

void Animator::DescribeFields(FieldTableBuilder<Animator>& b) {
    b.Name("Animator")
        .Field("controller", &Animator::controllerPath)
        .Field("speed", &Animator::speed)
        .Field("unscaledTime", &Animator::unscaledTime);
}

void Animator::Awake() {
    if (!controller && !controllerPath.empty())
        SetController(std::string(controllerPath));
}

void Animator::LateUpdate() {
    Advance(unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

// Inserting a known key fails, so each key is logged once until SetController empties the set.
// Prefixes such as "parameter:" and "state:" keep a parameter and a state of the same name from
// silencing each other. Const, with `warned` mutable, because the getters report too.
void Animator::WarnOnce(const std::string& key, const std::string& text) const {
    if (!warned.insert(key).second)
        return;
    std::string who = "Animator";
    if (controller)
        who += " '" + controller->Source() + "'";
    who += " on '" + GetGameObject().Path() + "'";
    Log::Warning(Log::Printable(who + ": " + text));  // names come from data and callers
}

bool Animator::SetController(std::string_view resourcePath) {
    auto c = AnimatorController::Load(resourcePath);
    if (!c)
        return false;
    controllerPath = std::string(resourcePath);
    SetController(std::move(c));
    return true;
}

// Indices and values belong to one controller, so they are dropped before the new one is entered.
// With null the method stops there: `playback` keeps its old numbers, and the getters ignore them
// because they test `controller` and `current` first. `stateChanges` is not reset and keeps rising
// across controllers.
void Animator::SetController(std::shared_ptr<const AnimatorController> value) {
    controller = std::move(value);
    warned.clear();
    current = -1;
    previousState = -1;
    params.clear();
    if (!controller)
        return;
    ResetParameters();
    Enter(controller->DefaultState(), 0.0f, 0.0f);
}

void Animator::ResetParameters() {
    params.assign(controller ? controller->Parameters().size() : 0, Param{});
    if (!controller)
        return;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const AnimatorParameter& p = controller->Parameters()[i];
        // Triggers share the `b` slot with bools; the type test makes them start unset.
        params[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
        params[i].i = p.defaultInt;
        params[i].f = p.defaultFloat;
    }
}

// Gives the slot in `params`, or -1 without a controller, for an unknown name or for another type,
// so callers test the result before indexing. The type check also keeps SetBool from raising a
// trigger, since both live in `b`.
int Animator::Lookup(std::string_view name, AnimatorParameterType type, const char* action) const {
    // The racer sets parameters every frame: build no text unless something is wrong.
    const int idx = controller ? controller->FindParameter(name) : -1;
    if (idx >= 0 && controller->Parameters()[idx].type == type)
        return idx;
    const std::string key = "parameter:" + std::string(name);
    if (!controller) {
        WarnOnce(key, "no controller; " + std::string(action) + " of parameter '" + std::string(name) +
                          "' ignored");
    } else if (idx < 0) {
        WarnOnce(key, "unknown parameter '" + std::string(name) + "'; " + action + " ignored");
    } else {
        const AnimatorParameterType actual = controller->Parameters()[idx].type;
        WarnOnce(key, "parameter '" + std::string(name) + "' is " + AnimatorParameterTypeName(actual) +
                          ", not " + AnimatorParameterTypeName(type) + "; " + action + " ignored");
    }
    return -1;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Lookup(name, AnimatorParameterType::Bool, "set"); i >= 0)
        params[i].b = value;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int i = Lookup(name, AnimatorParameterType::Int, "set"); i >= 0)
        params[i].i = value;
}

void Animator::SetFloat(std::string_view name, float value) {
    int i = Lookup(name, AnimatorParameterType::Float, "set");
    if (i < 0)
        return;
    // A NaN would make Greater and Less both false and so block the transitions that test this
    // parameter; the old value stays instead.
    if (!std::isfinite(value)) {
        WarnOnce("nonfinite:" + std::string(name),
                 "non-finite value for float parameter '" + std::string(name) + "' refused");
        return;
    }
    params[i].f = value;
}

void Animator::SetTrigger(std::string_view name) {
    if (int i = Lookup(name, AnimatorParameterType::Trigger, "set"); i >= 0)
        params[i].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int i = Lookup(name, AnimatorParameterType::Trigger, "reset"); i >= 0)
        params[i].b = false;
}

bool Animator::GetBool(std::string_view name) const {
    int i = Lookup(name, AnimatorParameterType::Bool, "read");
    return i >= 0 && params[i].b;
}

int Animator::GetInteger(std::string_view name) const {
    int i = Lookup(name, AnimatorParameterType::Int, "read");
    return i >= 0 ? params[i].i : 0;
}

float Animator::GetFloat(std::string_view name) const {
    int i = Lookup(name, AnimatorParameterType::Float, "read");
    return i >= 0 ? params[i].f : 0.0f;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    int i = Lookup(name, AnimatorParameterType::Trigger, "read");
    return i >= 0 && params[i].b;
}

bool Animator::HasParameter(std::string_view name) const {
    return controller && controller->FindParameter(name) >= 0;
}

std::vector<AnimatorParameterValue> Animator::ParameterValues() const {
    std::vector<AnimatorParameterValue> out;
    if (!controller)
        return out;
    out.reserve(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
        const AnimatorParameter& p = controller->Parameters()[i];
        AnimatorParameterValue v;
        v.name = p.name;
        v.type = p.type;
        v.boolValue = params[i].b;
        v.intValue = params[i].i;
        v.floatValue = params[i].f;
        out.push_back(v);
    }
    return out;
}

// Cuts straight to the state: the zero fade passed to Enter also ends a cross-fade in progress.
// The layer warning is keyed by number, so two states tried on layer 1 log one line.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer != 0) {
        WarnOnce("layer:" + std::to_string(layer), "only layer 0 exists; Play('" + std::string(stateName) +
                                                       "') on layer " + std::to_string(layer) + " ignored");
        return;
    }
    const std::string key = "state:" + std::string(stateName);
    if (!controller) {
        WarnOnce(key, "no controller; cannot play state '" + std::string(stateName) + "'");
        return;
    }
    int idx = controller->FindState(stateName);
    if (idx < 0) {
        WarnOnce(key, "unknown state '" + std::string(stateName) + "'; Play ignored");
        return;
    }
    Enter(idx, std::isfinite(normalizedTime) ? normalizedTime : 0.0f, 0.0f);
}

bool Animator::IsPlaying(std::string_view stateName) const {
    return controller && current >= 0 && controller->States()[current].name == stateName;
}

const std::string& Animator::CurrentStateName() const {
    return (controller && current >= 0) ? controller->States()[current].name : kEmpty;
}

float Animator::NormalizedTime() const {
    return (controller && current >= 0) ? playback.NormalizedTime() : 0.0f;
}

float Animator::CurrentStateLength() const {
    return (controller && current >= 0) ? playback.Length() : 0.0f;
}

bool Animator::HasState(std::string_view stateName) const {
    return controller && controller->FindState(stateName) >= 0;
}

void Animator::SetSpeed(float value) {
    if (!std::isfinite(value)) {
        WarnOnce("speed", "non-finite playback speed refused");
        return;
    }
    speed = value;
}

// The outgoing playback has to be copied before Start overwrites it. Only one outgoing state is
// kept: when a fade from A to B is interrupted by a fade to C, the blend goes on from B alone and
// A drops out.
void Animator::Enter(int state, float normalizedTime, float fadeSeconds) {
    if (fadeSeconds > 0.0f && current >= 0) {
        previous = playback;
        previousState = current;
        fadeElapsed = 0.0f;
        fadeLength = fadeSeconds;
    } else {
        previousState = -1;
    }
    current = state;
    const AnimatorState& s = controller->States()[state];
    playback.Start(s.length, s.loop ? WrapMode::Loop : WrapMode::ClampForever, normalizedTime);
    // Counts re-entry too, so Advance sees a restart of the state that already plays, which
    // comparing `current` would miss.
    ++stateChanges;
}

// All conditions must hold. An empty list gives true, which leaves the transition to its exit time
// alone.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Param& p = params[c.parameter];
        const bool isInt = controller->Parameters()[c.parameter].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::IsTrue:
            case AnimatorConditionMode::Trigger:
                ok = p.b;
                break;
            case AnimatorConditionMode::IsFalse:
                ok = !p.b;
                break;
            case AnimatorConditionMode::Equals:
                ok = p.i == int(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEquals:
                ok = p.i != int(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::Greater:
                // Ints are compared as double because float cannot hold them all: 16777217 would
                // round to 16777216 and no longer be greater than a threshold of 16777216.
                ok = isInt ? double(p.i) > double(c.threshold) : p.f > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = isInt ? double(p.i) < double(c.threshold) : p.f < c.threshold;
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// The first transition that qualifies fires and ends the search, so list order is priority, and
// triggers that only later transitions test stay set.
bool Animator::TryTransitions() {
    auto fire = [this](const AnimatorTransition& t) {
        for (const AnimatorCondition& c : t.conditions)
            if (c.mode == AnimatorConditionMode::Trigger)
                params[c.parameter].b = false;  // a trigger is spent by the transition it fires
        // Playback starts exactly at the offset; frame time left over past the exit point is not
        // carried into the new state.
        Enter(t.destination, t.offset, t.duration);
    };
    // Raw time counts on past 1, so an exit time of 2.5 on a looping state holds the transition
    // back until halfway through the third cycle.
    const float time = playback.NormalizedTime();
    for (const AnimatorTransition& t : controller->AnyStateTransitions()) {
        // Without this skip, an any-state transition whose conditions stay true would restart its
        // own destination on each advance.
        if (t.destination == current && !t.canTransitionToSelf)
            continue;
        if (t.exitTime && time < *t.exitTime)
            continue;
        if (ConditionsHold(t)) {
            fire(t);
            return true;
        }
    }
    for (const AnimatorTransition& t : controller->States()[current].transitions) {
        if (t.exitTime && time < *t.exitTime)
            continue;
        if (ConditionsHold(t)) {
            fire(t);
            return true;
        }
    }
    return false;
}

void Animator::DispatchEvent(const AnimationEvent& event) {
    if (!AnimationEventDispatch::Send(GetGameObject(), event))
        WarnOnce("event:" + event.function, "no component handles animation event '" + event.function +
                                                "' (state '" + CurrentStateName() + "')");
}

void Animator::Advance(float seconds) {
    // A nested call would clear `crossed` and move `playback` while the event loop below is still
    // using them.
    if (advancing) {
        WarnOnce("reentrant", "Advance called from inside its own animation event; ignored");
        return;
    }
    if (!controller || current < 0 || !std::isfinite(seconds))
        return;
    AdvancingGuard guard(advancing);
    auto keep = controller;  // a handler may switch controllers; the events stay readable
    const AnimatorState& state = keep->States()[current];
    const double step = double(seconds) * speed * state.speed;

    // The outgoing state keeps moving during the blend, but it is given an empty event list and so
    // sends nothing.
    if (previousState >= 0) {
        const AnimatorState& prev = keep->States()[previousState];
        std::vector<int> ignored;
        previous.Advance(double(seconds) * speed * prev.speed, {}, ignored);
        // The fade follows the animator's speed, not the state's, and uses the absolute value so
        // that backward playback still finishes it. A 0.5 s fade at speed 2 with 0.125 s frames
        // gains 0.25 per frame: weight 0.5 after the first, finished after the second.
        fadeElapsed += std::abs(seconds * speed);
        if (fadeElapsed >= fadeLength)
            previousState = -1;
    }

    crossed.clear();
    playback.Advance(step, state.events, crossed);
    // The counter catches a handler that calls Play or sets the same controller again. The pointer
    // test catches one that sets no controller, which enters no state and leaves the counter
    // alone.
    const int serial = stateChanges;
    for (std::size_t k = 0; k < crossed.size(); ++k) {
        DispatchEvent(state.events[crossed[k]]);
        if (stateChanges != serial || controller != keep)
            break;  // a handler changed the state: the old state's later events are void
    }
    if (stateChanges == serial && controller == keep)
        TryTransitions();
    SendSamples();
}

// Sends one sample, or two during a fade, with weights that add up to 1. It reads `controller`
// afresh because a handler may have replaced it, and the indices then belong to the new one.
void Animator::SendSamples() {
    if (!sampler || !controller || current < 0)
        return;
    ClipSample samples[2];
    int n = 0;
    float w = 1.0f;
    if (previousState >= 0 && fadeLength > 0.0f) {
        // In the advance that fires a fading transition the elapsed time is still 0, so the old
        // state goes out with weight 1 and the new one with 0.
        w = std::clamp(fadeElapsed / fadeLength, 0.0f, 1.0f);
        const AnimatorState& prev = controller->States()[previousState];
        samples[n++] = {prev.clip, previous.SampleTime(), previous.Length(), 1.0f - w};
    }
    const AnimatorState& cur = controller->States()[current];
    samples[n++] = {cur.clip, playback.SampleTime(), playback.Length(), w};
    sampler->Sample(GetGameObject(), std::span<const ClipSample>(samples, n));
}

}  // namespace qv
