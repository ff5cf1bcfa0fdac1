#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationEvent.h"

namespace qv {

/// Kinds of animator parameters.
enum class AnimatorParameterType { Bool, Int, Float, Trigger };

/// Name of a parameter type as the controller files spell it: "bool", "int", "float", "trigger".
const char* AnimatorParameterTypeName(AnimatorParameterType type);

/// A parameter declared by a controller, with the value an animator starts from.
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultBool = false;   ///< Bool (triggers always start unset)
    int defaultInt = 0;         ///< Int
    float defaultFloat = 0.0f;  ///< Float
};

/// How a condition tests its parameter.
enum class AnimatorConditionMode {
    IsTrue,     ///< bool parameter is true            (file: "true")
    IsFalse,    ///< bool parameter is false           (file: "false")
    Equals,     ///< int parameter == threshold        (file: "equals")
    NotEquals,  ///< int parameter != threshold        (file: "notEquals")
    Greater,    ///< int or float parameter > threshold (file: "greater")
    Less,       ///< int or float parameter < threshold (file: "less")
    Trigger,    ///< trigger parameter is set; consumed when the transition fires (file: "trigger")
};

/// One condition of a transition.
struct AnimatorCondition {
    int parameter = 0;  ///< index into AnimatorController::Parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::IsTrue;
    float threshold = 0.0f;  ///< Equals/NotEquals compare with the int value of this
};

/// A transition from one state (or from any state) to `destination`. It fires when every
/// condition holds and, if it has an exit time, once the source state's raw normalized time has
/// reached it.
struct AnimatorTransition {
    int destination = 0;  ///< index into AnimatorController::States()
    std::vector<AnimatorCondition> conditions;
    std::optional<float> exitTime;  ///< normalized time of the source state, >= 0
    float offset = 0.0f;            ///< normalized time the destination starts from
    float duration = 0.0f;          ///< cross-fade seconds, for the visual half only
    /// Any-state transitions only: may fire while the destination is already the current state
    /// (restarting it). Without it such a transition is skipped there, so level conditions like
    /// "OnLadder is true" do not restart their state every frame.
    bool canTransitionToSelf = false;
};

/// A state of the graph: the clip it plays and where it may go.
struct AnimatorState {
    std::string name;                             ///< state name, the one Play() takes
    std::string clip;                             ///< clip name for the visual half (defaults to `name`)
    float length = 1.0f;                          ///< clip length, seconds (> 0)
    bool loop = false;                            ///< loops, or holds its last pose after the end
    float speed = 1.0f;                           ///< state speed multiplier (negative plays backward)
    std::vector<AnimationEvent> events;           ///< sorted by time
    std::vector<AnimatorTransition> transitions;  ///< in file order (= priority)
};

/// A parsed state graph, loaded from "Animators/<Name>" (assets/Animators/<Name>.json, format in
/// docs/animation.md) and shared, read-only, by every Animator that uses it. Parsing never throws:
/// every fault costs one log line naming the file and the item, and the rest loads.
class AnimatorController {
  public:
    /// The controller at resource path `resourcePath` ("Animators/Rider"), parsed once and cached
    /// for the rest of the run (a file that fails to load is cached as failed too, so it logs
    /// once). Null, with one error line, when the name is refused, the file is missing or
    /// malformed, or it holds no usable state.
    static std::shared_ptr<const AnimatorController> Load(std::string_view resourcePath);
    /// Parses controller JSON text; `source` names it in log lines. Null when nothing usable.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view jsonText,
                                                           std::string_view source);
    /// Forgets every cached controller (tests; controllers in use stay alive with their animators).
    static void ClearCache();

    /// The resource path or source name it was parsed from.
    const std::string& Source() const { return source; }
    /// Every parameter, in file order.
    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }
    /// Every state, in file order (never empty).
    const std::vector<AnimatorState>& States() const { return states; }
    /// Transitions that may fire from whatever state plays, checked before the state's own.
    const std::vector<AnimatorTransition>& AnyStateTransitions() const { return anyState; }
    /// Index of the state an animator enters first.
    int DefaultState() const { return defaultState; }
    /// Index of the state named exactly `name`, or -1.
    int FindState(std::string_view name) const;
    /// Index of the parameter named exactly `name`, or -1.
    int FindParameter(std::string_view name) const;

  private:
    friend class AnimatorControllerParser;
    std::string source;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::map<std::string, int, std::less<>> stateIndex;
    std::map<std::string, int, std::less<>> parameterIndex;
    int defaultState = 0;
};

}  // namespace qv
