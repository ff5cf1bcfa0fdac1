/*
 * Turns controller JSON into a read-only state graph and keeps the graphs loaded from files in one
 * cache shared by the whole process. Load and Parse each make a reader, which parses the text and
 * takes the warnings, and pass the root object to the parser. The parser works in a fixed order,
 * parameters, state names, state bodies, any-state transitions, because transitions and conditions
 * turn names into indices as they are read. A faulty entry is usually dropped or given a default
 * with a warning, while a file without a usable state gives null.
 */
#include "engine/anim/AnimatorController.h"

#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/anim/AnimDataReader.h"

namespace qv {

// The return after the switch serves values outside the enum, so a caller can put the result into
// a message without a null check.
const char* AnimatorParameterTypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// The index is a position in `states`, and -1 means not found. The parser drops a transition on
// -1, and the animator warns and ignores the call.
int AnimatorController::FindState(std::string_view name) const {
    auto it = stateIndex.find(name);
    return it == stateIndex.end() ? -1 : it->second;
}

int AnimatorController::FindParameter(std::string_view name) const {
    auto it = parameterIndex.find(name);
    return it == parameterIndex.end() ? -1 : it->second;
}

/// Builds an AnimatorController from parsed JSON; every fault is one line through the reader.
class AnimatorControllerParser {
  public:
    explicit AnimatorControllerParser(const AnimDataReader& reader) : reader(reader) {}

    std::shared_ptr<const AnimatorController> Build(const nlohmann::json& root, std::string source) {
        auto c = std::make_shared<AnimatorController>();
        c->source = std::move(source);
        reader.CheckKeys(root, "", {"name", "parameters", "defaultState", "anyState", "states"});
        // Must come before the states: conditions look their parameters up by name, and with an
        // empty list each transition that has a condition would be dropped.
        ReadParameters(*c, root);

        auto states = root.find("states");
        if (states == root.end() || !states->is_array() || states->empty()) {
            reader.Error("", "no 'states' list; nothing loaded");
            return nullptr;
        }
        // First pass: the states that exist, so that transitions may point forward.
        std::vector<const nlohmann::json*> stateJson;
        // Counts each entry of the list, dropped ones included, so a warning points at the place
        // in the file, from 0. State indices count only kept entries: if entry 1 is dropped, entry
        // 2 gets index 1 but is still reported as "state 2".
        int n = 0;
        for (const auto& s : *states) {
            std::string where = "state " + std::to_string(n++);
            if (!s.is_object()) {
                reader.Warn(where, "not an object; dropped");
                continue;
            }
            auto name = s.find("name");
            if (name == s.end() || !name->is_string() || name->get<std::string>().empty()) {
                reader.Warn(where, "no 'name'; dropped");
                continue;
            }
            const std::string nm = name->get<std::string>();
            // The first state of a name wins; the index can hold only one position per name.
            if (c->stateIndex.count(nm)) {
                reader.Warn("state '" + nm + "'", "a second state of that name; dropped");
                continue;
            }
            // The size before the push is the index the new state is about to get, so this line
            // has to stay ahead of push_back.
            c->stateIndex.emplace(nm, int(c->states.size()));
            AnimatorState st;
            st.name = nm;
            c->states.push_back(std::move(st));
            // Kept parallel to `states`, one pointer per kept state. The pointers lead into
            // `root`, which is not changed while Build runs.
            stateJson.push_back(&s);
        }
        // The list had entries but all were dropped. Stopping here guarantees a state 0, which the
        // default state below falls back on.
        if (c->states.empty()) {
            reader.Error("", "no usable state; nothing loaded");
            return nullptr;
        }
        // Second pass: with all names registered, a state can name one that follows it. The vector
        // no longer grows, so the reference handed to ReadState stays valid.
        for (std::size_t i = 0; i < c->states.size(); ++i)
            ReadState(*c, c->states[i], *stateJson[i]);

        if (auto any = root.find("anyState"); any != root.end()) {
            if (!any->is_array())
                reader.Warn("anyState", "not a list; ignored");
            else
                c->anyState = ReadTransitions(*c, *any, "anyState", true);
        }

        // The fallback is the first kept state, which is not the file's first entry when that one
        // was dropped. A missing or unknown default costs a warning, not the controller.
        c->defaultState = 0;
        auto def = root.find("defaultState");
        if (def == root.end() || !def->is_string()) {
            reader.Warn("", "no 'defaultState'; the first state '" + c->states[0].name + "' is used");
        } else if (int idx = c->FindState(def->get<std::string>()); idx < 0) {
            reader.Warn("", "default state '" + def->get<std::string>() +
                                "' does not exist; the first state '" + c->states[0].name + "' is used");
        } else {
            c->defaultState = idx;
        }
        return c;
    }

  private:
    // Fills the parameter list and its name index. A missing list is accepted silently, since a
    // graph can run on exit times alone; a faulty entry is dropped and the rest are still read.
    void ReadParameters(AnimatorController& c, const nlohmann::json& root) {
        auto ps = root.find("parameters");
        if (ps == root.end())
            return;
        if (!ps->is_array()) {
            reader.Warn("parameters", "not a list; ignored");
            return;
        }
        int n = 0;
        for (const auto& p : *ps) {
            std::string where = "parameter " + std::to_string(n++);
            if (!p.is_object()) {
                reader.Warn(where, "not an object; dropped");
                continue;
            }
            auto name = p.find("name");
            if (name == p.end() || !name->is_string() || name->get<std::string>().empty()) {
                reader.Warn(where, "no 'name'; dropped");
                continue;
            }
            AnimatorParameter par;
            par.name = name->get<std::string>();
            where = "parameter '" + par.name + "'";
            reader.CheckKeys(p, where, {"name", "type", "default"});
            // A missing type and one that is not a string both become empty text, which matches no
            // branch and drops the parameter.
            std::string type =
                p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "";
            if (type == "bool")
                par.type = AnimatorParameterType::Bool;
            else if (type == "int")
                par.type = AnimatorParameterType::Int;
            else if (type == "float")
                par.type = AnimatorParameterType::Float;
            else if (type == "trigger")
                par.type = AnimatorParameterType::Trigger;
            else {
                reader.Warn(where, "'type' must be bool, int, float or trigger; dropped");
                continue;
            }
            // Tested after the type, so an entry with a bad type does not claim its name: a later,
            // valid entry of the same name is still accepted.
            if (c.parameterIndex.count(par.name)) {
                reader.Warn(where, "a second parameter of that name; dropped");
                continue;
            }
            // Without a default the zero value stands. One that does not fit costs a warning but
            // keeps the parameter, because dropping it would also drop the transitions that test
            // it.
            if (auto d = p.find("default"); d != p.end()) {
                bool ok = true;
                switch (par.type) {
                    case AnimatorParameterType::Bool:
                        ok = d->is_boolean();
                        if (ok)
                            par.defaultBool = d->get<bool>();
                        break;
                    case AnimatorParameterType::Int:
                        // The range is tested in 64 bits before the cast to int, so 2147483648 is
                        // refused instead of wrapping. A default written as 3.0 is refused too,
                        // because the JSON library stores it as a floating-point number.
                        ok = d->is_number_integer() && d->get<std::int64_t>() >= INT32_MIN &&
                             d->get<std::int64_t>() <= INT32_MAX;
                        if (ok)
                            par.defaultInt = int(d->get<std::int64_t>());
                        break;
                    case AnimatorParameterType::Float:
                        // Whole numbers are accepted here, so a default of 2 reads as 2.0.
                        ok = d->is_number() && std::isfinite(d->get<double>()) &&
                             std::abs(d->get<double>()) < 1e9;
                        if (ok)
                            par.defaultFloat = float(d->get<double>());
                        break;
                    case AnimatorParameterType::Trigger:
                        // Even a default of false gets the warning.
                        ok = false;  // triggers always start unset
                        break;
                }
                if (!ok)
                    reader.Warn(where, std::string("'default' does not fit a ") +
                                           AnimatorParameterTypeName(par.type) + "; the zero value is used");
            }
            // Copies the name into the index before the next line moves `par` away, and takes the
            // size before the push as the index.
            c.parameterIndex.emplace(par.name, int(c.parameters.size()));
            c.parameters.push_back(std::move(par));
        }
    }

    // Fills in a state whose name the first pass has already set.
    void ReadState(AnimatorController& c, AnimatorState& st, const nlohmann::json& s) {
        const std::string where = "state '" + st.name + "'";
        reader.CheckKeys(s, where, {"name", "clip", "length", "loop", "speed", "events", "transitions"});
        // The state's own name is passed as the fallback clip name.
        st.clip = reader.Text(s, "clip", where, st.name);
        st.length = reader.Number(s, "length", where, 1.0f, 1e-3f, 3600.0f);
        st.loop = reader.Bool(s, "loop", where, false);
        // Negative speeds are within the bounds: the animator multiplies this by its own speed, so
        // -1 here plays the state backward while the animator's speed is positive.
        st.speed = reader.Number(s, "speed", where, 1.0f, -100.0f, 100.0f);
        st.events = reader.Events(s, where);
        if (auto ts = s.find("transitions"); ts != s.end()) {
            if (!ts->is_array())
                reader.Warn(where, "'transitions' is not a list; ignored");
            else
                st.transitions = ReadTransitions(c, *ts, where, false);
        }
    }

    // Keeps the file's order, which the animator uses as priority. Needs the parameters and all
    // state names registered in `c`, since both are resolved to indices here and playback then
    // compares no names.
    std::vector<AnimatorTransition> ReadTransitions(const AnimatorController& c, const nlohmann::json& list,
                                                    const std::string& owner, bool fromAny) {
        std::vector<AnimatorTransition> out;
        int n = 0;
        for (const auto& t : list) {
            std::string where = owner + ", transition " + std::to_string(n++);
            if (!t.is_object()) {
                reader.Warn(where, "not an object; dropped");
                continue;
            }
            reader.CheckKeys(t, where,
                             {"to", "conditions", "exitTime", "offset", "duration", "canTransitionToSelf"});
            auto to = t.find("to");
            if (to == t.end() || !to->is_string()) {
                reader.Warn(where, "no destination 'to'; dropped");
                continue;
            }
            AnimatorTransition tr;
            tr.destination = c.FindState(to->get<std::string>());
            if (tr.destination < 0) {
                reader.Warn(where, "unknown destination state '" + to->get<std::string>() + "'; dropped");
                continue;
            }
            if (!ReadConditions(c, t, where, tr))
                continue;
            if (auto e = t.find("exitTime"); e != t.end()) {
                // Values above 1 are meant for looping states, whose time counts on past 1. A bad
                // exit time is only ignored here; whether the transition survives depends on the
                // check below.
                if (e->is_number() && e->get<double>() >= 0.0 && e->get<double>() <= 1e6)
                    tr.exitTime = float(e->get<double>());
                else
                    reader.Warn(where, "'exitTime' must be a number of 0 or more; ignored");
            }
            // Has to follow both reads. A transition with an exit time of -1 and no conditions
            // first loses the exit time, then has nothing left to hold it back and is dropped.
            if (tr.conditions.empty() && !tr.exitTime) {
                reader.Warn(where,
                            "neither conditions nor an exit time (it would fire every frame); dropped");
                continue;
            }
            // The offset is the normalized time at which the destination starts; the duration is
            // the fade in seconds, where 0 is a hard cut.
            tr.offset = reader.Number(t, "offset", where, 0.0f, -1e6f, 1e6f);
            tr.duration = reader.Number(t, "duration", where, 0.0f, 0.0f, 60.0f);
            tr.canTransitionToSelf = reader.Bool(t, "canTransitionToSelf", where, false);
            // The flag is still stored, but the animator looks at it only for any-state
            // transitions. A state's own transition back to itself fires without it.
            if (tr.canTransitionToSelf && !fromAny)
                reader.Warn(where, "'canTransitionToSelf' only applies to anyState transitions; ignored");
            out.push_back(std::move(tr));
        }
        return out;
    }

    // False when the transition must be dropped (it would mean something else without the bad
    // condition).
    bool ReadConditions(const AnimatorController& c, const nlohmann::json& t, const std::string& where,
                        AnimatorTransition& tr) {
        // No conditions is not a fault at this point; the caller then requires an exit time.
        auto cs = t.find("conditions");
        if (cs == t.end())
            return true;
        if (!cs->is_array()) {
            reader.Warn(where, "'conditions' is not a list; dropped");
            return false;
        }
        // One bad condition rejects the whole transition. If "speed above 5 and grounded" lost its
        // second half, it would also fire in the air. What was already added to `tr` is discarded
        // with it.
        for (const auto& cj : *cs) {
            if (!cj.is_object()) {
                reader.Warn(where, "a condition is not an object; dropped");
                return false;
            }
            reader.CheckKeys(cj, where, {"parameter", "mode", "value"});
            auto pn = cj.find("parameter");
            if (pn == cj.end() || !pn->is_string()) {
                reader.Warn(where, "a condition without 'parameter'; dropped");
                return false;
            }
            const std::string pname = pn->get<std::string>();
            AnimatorCondition cond;
            // The same index reads the parameter's type in the controller and its live value in
            // the animator.
            cond.parameter = c.FindParameter(pname);
            if (cond.parameter < 0) {
                reader.Warn(where, "condition on unknown parameter '" + pname + "'; dropped");
                return false;
            }
            const AnimatorParameterType type = c.Parameters()[cond.parameter].type;
            std::string mode;
            // Triggers and bools may leave the mode out. For an int or float it stays empty, falls
            // through to the unknown-mode branch and drops the transition.
            if (auto m = cj.find("mode"); m != cj.end() && m->is_string())
                mode = m->get<std::string>();
            else if (type == AnimatorParameterType::Trigger)
                mode = "trigger";
            else if (type == AnimatorParameterType::Bool)
                mode = "true";
            bool fits = false;
            bool needsValue = false;
            if (mode == "true" || mode == "false") {
                cond.mode = mode == "true" ? AnimatorConditionMode::IsTrue : AnimatorConditionMode::IsFalse;
                fits = type == AnimatorParameterType::Bool;
            } else if (mode == "equals" || mode == "notEquals") {
                cond.mode =
                    mode == "equals" ? AnimatorConditionMode::Equals : AnimatorConditionMode::NotEquals;
                // Floats are refused because the animator evaluates these two modes on the integer
                // slot, which a float parameter never sets.
                fits = type == AnimatorParameterType::Int;
                needsValue = true;
            } else if (mode == "greater" || mode == "less") {
                cond.mode = mode == "greater" ? AnimatorConditionMode::Greater : AnimatorConditionMode::Less;
                fits = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
                needsValue = true;
            } else if (mode == "trigger") {
                cond.mode = AnimatorConditionMode::Trigger;
                // The pairing is strict because firing clears the parameter of each trigger
                // condition. On a bool that would wipe a value the game set, and a trigger tested
                // with mode "true" would never be spent.
                fits = type == AnimatorParameterType::Trigger;
            } else {
                reader.Warn(where, "condition on '" + pname + "' has unknown mode '" + mode +
                                       "' (true, false, equals, notEquals, greater, less, trigger); dropped");
                return false;
            }
            if (!fits) {
                reader.Warn(where, "mode '" + mode + "' does not apply to the " +
                                       AnimatorParameterTypeName(type) + " parameter '" + pname +
                                       "'; dropped");
                return false;
            }
            if (needsValue) {
                auto v = cj.find("value");
                // The limit of 1e9 lies within the int range, so the animator can round the
                // threshold to an int without overflow.
                if (v == cj.end() || !v->is_number() || !std::isfinite(v->get<double>()) ||
                    std::abs(v->get<double>()) > 1e9) {
                    reader.Warn(where, "condition on '" + pname + "' needs a numeric 'value'; dropped");
                    return false;
                }
                // An int can never equal 2.5, so that is refused, while 2.0 passes. Greater and
                // less may use fractions: above 2.5 holds from 3 on.
                if (type == AnimatorParameterType::Int &&
                    (cond.mode == AnimatorConditionMode::Equals ||
                     cond.mode == AnimatorConditionMode::NotEquals) &&
                    !v->is_number_integer() && std::floor(v->get<double>()) != v->get<double>()) {
                    reader.Warn(where,
                                "condition on the int '" + pname + "' compares with a fraction; dropped");
                    return false;
                }
                cond.threshold = float(v->get<double>());
            }
            tr.conditions.push_back(cond);
        }
        return true;
    }

    // Borrowed, not owned: Load and Parse keep the reader alive until Build has returned.
    const AnimDataReader& reader;
};

namespace {
// A static inside a function is built on first use, so a Load during the start-up of another
// static object still finds a constructed map.
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}
}  // namespace

// The key is the path exactly as given, so two spellings of one path are loaded separately.
// Callers with the same key share one object, which is why it is const.
std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view resourcePath) {
    std::string key(resourcePath);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    AnimDataReader reader("Animator controller", key);
    std::shared_ptr<const AnimatorController> result;
    if (auto json = reader.LoadFile(resourcePath))
        result = AnimatorControllerParser(reader).Build(*json, key);
    // Failures are stored as well: a file that gave null is not read or reported again until
    // ClearCache.
    cache.emplace(key, result);
    return result;
}

// Goes past the cache, so each call builds a separate controller, even for the same text. `source`
// only labels the messages and the result.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view jsonText,
                                                                    std::string_view source) {
    AnimDataReader reader("Animator controller", std::string(source));
    auto json = reader.ParseText(jsonText);
    if (!json)
        return nullptr;
    return AnimatorControllerParser(reader).Build(*json, std::string(source));
}

// Drops the cache's references only. Animators keep the controllers they hold, and the next Load
// of a path reads the file again and gives a new object.
void AnimatorController::ClearCache() {
    Cache().clear();
}

}  // namespace qv
