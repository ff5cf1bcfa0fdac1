#pragma once
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipPlayback.h"
#include "engine/anim/IClipSampler.h"
#include "engine/assets/FieldTable.h"
#include "engine/core/Component.h"

namespace qv {

/// A parameter of an animator with its current value (for dumps: the ride tool's "anim" line).
struct AnimatorParameterValue {
    std::string_view name;  ///< valid while the animator keeps its controller
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool boolValue = false;   ///< Bool; for a Trigger: set and not yet consumed
    int intValue = 0;         ///< Int
    float floatValue = 0.0f;  ///< Float
};

/// Plays a state graph (AnimatorController) on layer 0 and holds its parameters. Headless: the
/// logic needs no renderer; the visual half plugs in through SetClipSampler.
///
/// Frame placement (docs/animation.md): parameters set and Play() called anywhere take effect at
/// once in the animator's memory; the graph advances once per frame in this component's
/// LateUpdate by Time::DeltaTime() (or the unscaled delta with `unscaledTime`) × Speed() × the
/// state's speed: time moves, crossed clip events are sent to the object's
/// IAnimationEventReceiver components, then at most one transition fires (any-state transitions
/// first, then the current state's, each in file order). So a Play() in Update shows in
/// CurrentStateName() immediately, and a parameter set in Update is seen by the transitions of
/// the same frame. A disabled animator (or inactive object) stands still.
///
/// Bad calls never crash: an unknown parameter or state name, or a parameter used as the wrong
/// type, costs one warning per name for this animator and changes nothing; reading one gives the
/// default (false / 0). Template fields: "controller" (resource path, loaded in Awake), "speed",
/// "unscaledTime".
class Animator : public Component {
    QV_COMPONENT(Animator)
  public:
    Animator() = default;
    ~Animator() override;

    /// Designer fields, for templates.
    static void DescribeFields(FieldTableBuilder<Animator>& b);

    /// Loads the controller named by the "controller" field, unless one was set already.
    void Awake() override;
    /// Advances the graph by the frame's delta time (see the class comment).
    void LateUpdate() override;

    // --- controller -------------------------------------------------------------------------

    /// Loads and uses the controller at `resourcePath` ("Animators/Rider"; cached, see
    /// AnimatorController::Load). Parameters start from their defaults and the default state
    /// plays from 0. False (one error line from the loader, old controller kept) when it does
    /// not load.
    bool SetController(std::string_view resourcePath);
    /// Uses `controller` (null: no controller; nothing plays and every parameter is unknown).
    /// Parameters reset to the controller's defaults and its default state plays from 0.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    /// Drops the controller (as SetController with an empty pointer; spelt out because a bare
    /// nullptr would be ambiguous between the two overloads above).
    void SetController(std::nullptr_t) { SetController(std::shared_ptr<const AnimatorController>()); }
    /// The controller in use, or null.
    const AnimatorController* Controller() const { return controller.get(); }

    // --- parameters -------------------------------------------------------------------------

    /// Sets a bool parameter.
    void SetBool(std::string_view name, bool value);
    /// Sets an int parameter.
    void SetInteger(std::string_view name, int value);
    /// Sets a float parameter (a non-finite value is refused with a warning).
    void SetFloat(std::string_view name, float value);
    /// Sets a trigger; it stays set until a transition that tests it fires (which consumes it)
    /// or ResetTrigger.
    void SetTrigger(std::string_view name);
    /// Clears a trigger without firing anything.
    void ResetTrigger(std::string_view name);
    /// A bool parameter's value (false when unknown).
    bool GetBool(std::string_view name) const;
    /// An int parameter's value (0 when unknown).
    int GetInteger(std::string_view name) const;
    /// A float parameter's value (0 when unknown).
    float GetFloat(std::string_view name) const;
    /// True while a trigger is set and not consumed (false when unknown).
    bool IsTriggerSet(std::string_view name) const;
    /// True when the controller declares a parameter of that name (no warning).
    bool HasParameter(std::string_view name) const;
    /// Every parameter with its value, in the controller's order (empty without a controller).
    std::vector<AnimatorParameterValue> ParameterValues() const;
    /// Puts every parameter back to the controller's default and clears every trigger.
    void ResetParameters();

    // --- playback ---------------------------------------------------------------------------

    /// Starts state `stateName` at `normalizedTime` (0 = start, 0.5 = middle; for a looping
    /// state values above 1 wrap), immediately, even when it already plays (it restarts). Only
    /// layer 0 exists: another layer, or an unknown state, costs one warning per name and
    /// changes nothing. A non-finite time reads as 0. No event fires at the starting point
    /// (except one at time 0 when starting from exactly 0).
    void Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
    /// True when `stateName` is the current state (also after a non-looping state's end, while
    /// it holds its last pose).
    bool IsPlaying(std::string_view stateName) const;
    /// Name of the current state; empty without a controller.
    const std::string& CurrentStateName() const;
    /// Raw normalized time of the current state: 0 at its start, 1 at its end, counting on past
    /// 1 (a looping state in its third cycle reads 2.x; a finished one-shot keeps growing).
    float NormalizedTime() const;
    /// Length of the current state's clip, seconds (0 without a controller).
    float CurrentStateLength() const;
    /// True when the controller has a state named `stateName` (no warning).
    bool HasState(std::string_view stateName) const;
    /// Number of state changes so far (Play calls and transitions); lets a test or a caller see
    /// that a state was re-entered.
    int StateChangeCount() const { return stateChanges; }

    /// Global playback speed multiplier (1 normal; the rope sets more). Default 1.
    float Speed() const { return speed; }
    /// Sets the playback speed; negative plays backward; a non-finite value is refused with a
    /// warning.
    void SetSpeed(float value);
    /// True when the animator advances by unscaled time (menus that run while the game is paused).
    bool UsesUnscaledTime() const { return unscaledTime; }
    /// Chooses scaled (false, default) or unscaled time for LateUpdate.
    void SetUseUnscaledTime(bool value) { unscaledTime = value; }

    /// Advances the graph by `seconds` of frame time (before Speed() and the state speed):
    /// what LateUpdate does each frame. Public for previews that step an animator by hand; do
    /// not call it for an animator that also runs its LateUpdate, or it advances twice. Ignored
    /// with a warning when called from inside this animator's own event handlers.
    void Advance(float seconds);

    /// Hands the poses to the visual half after every advance (null: none, the default).
    void SetClipSampler(std::shared_ptr<IClipSampler> sampler) { this->sampler = std::move(sampler); }

  private:
    struct Param {
        bool b = false;
        int i = 0;
        float f = 0.0f;
    };
    int Lookup(std::string_view name, AnimatorParameterType type, const char* action) const;
    void WarnOnce(const std::string& key, const std::string& text) const;
    void Enter(int state, float normalizedTime, float fadeSeconds);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransitions();
    void DispatchEvent(const AnimationEvent& event);
    void SendSamples();

    std::shared_ptr<const AnimatorController> controller;
    std::vector<Param> params;
    std::shared_ptr<IClipSampler> sampler;
    mutable std::set<std::string, std::less<>> warned;
    ClipPlayback playback;
    ClipPlayback previous;  // the state faded out, for the sampler only
    std::vector<int> crossed;
    int current = -1;
    int previousState = -1;
    float fadeElapsed = 0.0f;
    float fadeLength = 0.0f;
    int stateChanges = 0;
    bool advancing = false;
    // designer fields
    std::string controllerPath;
    float speed = 1.0f;
    bool unscaledTime = false;
};

}  // namespace qv
