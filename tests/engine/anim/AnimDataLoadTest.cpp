// Controller and clip-set files: what bad data costs (one line naming file and item) and what
// still loads; loading through the asset root with a cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AnimTestFixture.h"
#include "engine/anim/AnimComponents.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Resources.h"

namespace {

using qv::AnimatorController;
using qv::LogLevel;

// A valid base: two states, one parameter of each kind; each case breaks one thing.
std::string Graph(const std::string& parameters, const std::string& states,
                  const std::string& extra = R"("defaultState": "A")") {
    // An empty `extra` drops its leading comma as well, so the JSON stays valid and the graph
    // simply has no "defaultState" key.
    return R"({"parameters": [)" + parameters + R"(], "states": [)" + states + "]" +
           (extra.empty() ? "" : ", " + extra) + "}";
}
// The cases append a fifth parameter after these four, so a size of 4 after loading shows that the
// appended one was dropped.
const std::string kParams =
    R"({"name": "B", "type": "bool"}, {"name": "I", "type": "int"}, {"name": "F", "type": "float"}, {"name": "T", "type": "trigger"})";
// `aExtra` is pasted right after A's length and must therefore begin with a comma. The result has
// no enclosing brackets, so a case can append a third state to it.
std::string TwoStates(const std::string& aTransitions, const std::string& aExtra = "") {
    return R"({"name": "A", "length": 1)" + aExtra + R"(, "transitions": [)" + aTransitions +
           R"(]}, {"name": "Z", "length": 1})";
}

// One broken controller and its expected cost. An empty `check` means that Parse must return null;
// otherwise `check` looks at what survived.
struct BadCase {
    const char* name;
    std::string json;
    LogLevel level;
    const char* fragment;                                  // in the one log line
    std::function<void(const AnimatorController*)> check;  // what loaded
};

// Errors belong to the cases where no controller can be built, warnings to those where one item is
// dropped, ignored or replaced by a default. Each case has a single flaw, because the loop insists
// on exactly one log line.
TEST(AnimDataLoadTest, BadControllerDataCostsOneLineAndTheRestLoads) {
    const std::function<void(const AnimatorController*)> nothing;  // empty: nothing may load
    // Builds a check that state A kept `n` transitions and that both states survived. The inner
    // lambda copies `n`, because the outer call has long returned when the check runs.
    auto transitionsOfA = [](std::size_t n) {
        return [n](const AnimatorController* c) {
            EXPECT_EQ(c->States()[0].transitions.size(), n);
            EXPECT_EQ(c->States().size(), 2u);
        };
    };
    // A valid transition that stands first in A's list. A broken one appended after it gets index
    // 1, which is the number the "transition 1" message must show, and a count of 1 afterwards
    // means that the good one stayed.
    const std::string good = R"({"to": "Z", "conditions": [{"parameter": "B"}]})";
    const std::vector<BadCase> cases = {
        {"malformed JSON", R"({"states": [)", LogLevel::Error, "parse error", nothing},
        {"top level not an object", "[1, 2]", LogLevel::Error, "not an object", nothing},
        {"no states", Graph(kParams, ""), LogLevel::Error, "no 'states' list", nothing},
        {"a key twice", R"({"states": [{"name": "A"}], "states": []})", LogLevel::Error, "duplicate key",
         nothing},
        {"no default state", Graph(kParams, TwoStates(good), ""), LogLevel::Warning,
         "no 'defaultState'; the first state 'A' is used",
         [](const AnimatorController* c) { EXPECT_EQ(c->DefaultState(), 0); }},
        {"unknown default state", Graph(kParams, TwoStates(good), R"("defaultState": "Q")"),
         LogLevel::Warning, "default state 'Q' does not exist",
         [](const AnimatorController* c) { EXPECT_EQ(c->DefaultState(), 0); }},
        {"transition to an unknown state",
         Graph(kParams, TwoStates(good + R"(, {"to": "Nowhere", "exitTime": 1})")), LogLevel::Warning,
         "state 'A', transition 1: unknown destination state 'Nowhere'", transitionsOfA(1)},
        {"condition on an unknown parameter",
         Graph(kParams, TwoStates(good + R"(, {"to": "Z", "conditions": [{"parameter": "Ghost"}]})")),
         LogLevel::Warning, "unknown parameter 'Ghost'", transitionsOfA(1)},
        {"mode that does not fit the type",
         Graph(kParams,
               TwoStates(
                   good +
                   R"(, {"to": "Z", "conditions": [{"parameter": "B", "mode": "greater", "value": 1}]})")),
         LogLevel::Warning, "mode 'greater' does not apply to the bool parameter 'B'", transitionsOfA(1)},
        {"int compared with a fraction",
         Graph(kParams,
               TwoStates(
                   good +
                   R"(, {"to": "Z", "conditions": [{"parameter": "I", "mode": "equals", "value": 1.5}]})")),
         LogLevel::Warning, "compares with a fraction", transitionsOfA(1)},
        {"comparison without a value",
         Graph(kParams,
               TwoStates(good + R"(, {"to": "Z", "conditions": [{"parameter": "F", "mode": "less"}]})")),
         LogLevel::Warning, "needs a numeric 'value'", transitionsOfA(1)},
        {"neither conditions nor exit time", Graph(kParams, TwoStates(good + R"(, {"to": "Z"})")),
         LogLevel::Warning, "would fire every frame", transitionsOfA(1)},
        {"a state name twice", Graph(kParams, TwoStates(good) + R"(, {"name": "A", "length": 3})"),
         LogLevel::Warning, "state 'A': a second state of that name; dropped",
         [](const AnimatorController* c) { EXPECT_FLOAT_EQ(c->States()[0].length, 1.0f); }},
        {"a parameter name twice", Graph(kParams + R"(, {"name": "B", "type": "int"})", TwoStates(good)),
         LogLevel::Warning, "parameter 'B': a second parameter",
         [](const AnimatorController* c) { EXPECT_EQ(c->Parameters().size(), 4u); }},
        {"unknown parameter type", Graph(kParams + R"(, {"name": "V", "type": "vector"})", TwoStates(good)),
         LogLevel::Warning, "'type' must be bool, int, float or trigger",
         [](const AnimatorController* c) { EXPECT_EQ(c->FindParameter("V"), -1); }},
        {"event time outside 0..1",
         Graph(kParams,
               TwoStates(good,
                         R"(, "events": [{"time": 1.5, "function": "X"}, {"time": 0.5, "function": "Y"}])")),
         LogLevel::Warning, "state 'A', event 0: 'time' must be a number from 0 to 1",
         [](const AnimatorController* c) {
             // The event at 1.5 is dropped and the one at 0.5 moves up to index 0. The size is
             // asserted first because the next line indexes the list.
             ASSERT_EQ(c->States()[0].events.size(), 1u);
             EXPECT_EQ(c->States()[0].events[0].function, "Y");
         }},
        {"length not positive",
         Graph(kParams, R"({"name": "A", "length": -2, "transitions": [)" + good + R"(]}, {"name": "Z"})"),
         LogLevel::Warning, "'length' is outside",
         [](const AnimatorController* c) { EXPECT_FLOAT_EQ(c->States()[0].length, 1.0f); }},
        {"a misspelt key", Graph(kParams, TwoStates(good, R"(, "trasitions": [])")), LogLevel::Warning,
         "state 'A': unknown key 'trasitions'; ignored", transitionsOfA(1)},
    };
    // Runs the table: parse quietly, check the single log line, then check what loaded. The trace
    // adds the case name to a failure, since the assertions are shared by all the cases.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of earlier cases out of the count.
        qv::LogCapture log;
        // The quiet flag is global, so it is put back right after Parse and before the first
        // ASSERT, which would leave the test and skip a later restore. Quiet does not keep lines
        // from the capture, or the count of one below could not hold.
        bool quiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        auto controller = AnimatorController::Parse(c.json, "Animators/Case");
        qv::Log::SetQuiet(quiet);
        // The entries are indexed below, so a wrong count must stop the test here. The failure
        // message guards against an empty list, because having no line at all is one of the ways
        // to fail.
        ASSERT_EQ(log.Entries().size(), 1u) << (log.Entries().empty() ? "" : log.Entries()[0].text);
        EXPECT_EQ(log.Entries()[0].level, c.level);
        // The line must name the path given to Parse, so that a reader of the log can find the
        // file.
        EXPECT_NE(log.Entries()[0].text.find("Animator controller 'Animators/Case'"), std::string::npos);
        EXPECT_NE(log.Entries()[0].text.find(c.fragment), std::string::npos) << log.Entries()[0].text;
        // An empty std::function tests as false. The `continue` is needed because calling an empty
        // one throws, and there is no controller to hand over.
        if (!c.check) {
            EXPECT_EQ(controller, nullptr);
            continue;
        }
        // A check dereferences its argument without testing it, so null has to stop the test
        // before the call.
        ASSERT_NE(controller, nullptr);
        c.check(controller.get());
    }
}

// The same contract for clip sets: without a clip list nothing loads, while a bad wrap mode, a
// repeated name or a nameless event leaves one clip in the set.
TEST(AnimDataLoadTest, BadClipSetDataCostsOneLine) {
    struct Case {
        const char* name;
        const char* json;
        const char* fragment;
        std::size_t clips;  // 0: nothing loads
    };
    // The duplicate case lists two clips and expects 1, so the second is dropped. In the wrap and
    // event cases the clip itself stays in spite of its bad entry.
    const Case cases[] = {
        {"no clips", R"({"clips": []})", "no 'clips' list", 0},
        {"unknown wrap mode", R"({"clips": [{"name": "A", "wrap": "bounce"}]})", "'wrap' must be once", 1},
        {"a clip name twice", R"({"clips": [{"name": "A"}, {"name": "A"}]})", "a second clip of that name",
         1},
        {"an event without a name", R"({"clips": [{"name": "A", "events": [{"time": 0.5}]}]})",
         "no 'function'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qv::LogCapture log;
        bool quiet = qv::Log::IsQuiet();
        qv::Log::SetQuiet(true);
        auto set = qv::AnimationClipSet::Parse(c.json, "Animations/Case");
        qv::Log::SetQuiet(quiet);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_NE(log.Entries()[0].text.find(c.fragment), std::string::npos) << log.Entries()[0].text;
        // A null set counts as 0 clips, which lets one number cover both "nothing loaded" and
        // "this many survived".
        EXPECT_EQ(set ? set->Clips().size() : 0u, c.clips);
    }
}

// Points the asset root at the test data for the length of a test, so that Load can be tried with
// real files.
class AnimResourceTest : public qv::test::AnimTestFixture {
  protected:
    void SetUp() override {
        AnimTestFixture::SetUp();
        // The root is shared by the whole process, so the old value has to be read before SetRoot
        // replaces it.
        savedRoot = qv::Resources::Root();
        qv::Resources::SetRoot(std::filesystem::path(QV_TEST_DATA) / "anim");
    }
    // The base class clears the controller and clip-set caches afterwards. Without that, a path
    // loaded from the test root could be answered from the cache in a later test that uses another
    // root.
    void TearDown() override {
        qv::Resources::SetRoot(savedRoot);
        AnimTestFixture::TearDown();
    }
    std::filesystem::path savedRoot;
};

// Covers both sides of the cache: a success returns the same object again, and a failure is
// remembered so that asking again logs nothing new.
TEST_F(AnimResourceTest, ControllersLoadOnceFromTheAssetRootAndFailuresLogOnce) {
    auto first = AnimatorController::Load("Animators/Mini");
    ASSERT_NE(first, nullptr);
    // This compares pointers, so equality means one shared object and not just equal content.
    EXPECT_EQ(AnimatorController::Load("Animators/Mini"), first) << "cached per path";
    // DefaultState is an index into States(), not a name.
    EXPECT_EQ(first->States()[first->DefaultState()].name, "Rest");

    // A missing file, a broken one, a relative path that leaves the root and an absolute path. The
    // third leads back to the same Mini controller that loaded above, so its null comes from the
    // form of the path and not from a missing file.
    const char* bad[] = {"Animators/Missing", "Animators/Broken", "../anim/Animators/Mini", "/etc/passwd"};
    for (const char* path : bad) {
        SCOPED_TRACE(path);
        // Drops the lines of the previous path, so the count of 1 below belongs to this path
        // alone.
        log.Clear();
        EXPECT_EQ(AnimatorController::Load(path), nullptr);
        EXPECT_EQ(AnimatorController::Load(path), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a failure is cached and logs once";
    }
}

// Follows the way a template builds a component: find the type by name, create it detached, set
// its fields from generic values, then attach it.
TEST_F(AnimResourceTest, TemplatesCreateAnimatorsThatLoadTheirControllerInAwake) {
    // The registry lookups below depend on this registration.
    qv::AnimComponents::Register();
    const auto* info = qv::ComponentRegistry::Find("Animator");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(qv::ComponentRegistry::Find("Animation"), nullptr);
    // The component is not on an object yet. Its fields must be filled before AddComponent,
    // because attaching runs Awake, which reads the controller path.
    auto component = info->create();
    const qv::FieldInfo* field = info->fields->Find("controller");
    ASSERT_NE(field, nullptr);
    // The setter works on the address that `fieldObject` derives from the component and returns
    // whether it took the value.
    EXPECT_TRUE(field->set(info->fieldObject(component.get()), std::string("Animators/Mini")));
    EXPECT_TRUE(info->fields->Find("speed")->set(info->fieldObject(component.get()), 0.5));

    // Ownership moves to the rig, so the test goes on with the returned pointer. The state is
    // "Rest" before any frame has run, which shows that the controller was loaded during the
    // attach.
    auto* animator = static_cast<qv::Animator*>(rig->AddComponent(std::move(component)));
    EXPECT_EQ(animator->CurrentStateName(), "Rest");
    EXPECT_FLOAT_EQ(animator->Speed(), 0.5f);
    animator->SetTrigger("Go");
    // One frame is enough for the trigger to be seen and the transition to be taken.
    world->RunFrame(1.0 / 60);
    EXPECT_EQ(animator->CurrentStateName(), "Move");

    // SetClips by path reports failure through its result. "OpenBox" from the first set must still
    // be there after the second call fails.
    auto* clips = rig->AddComponent<qv::Animation>();
    EXPECT_TRUE(clips->SetClips("Animations/Box"));
    EXPECT_FALSE(clips->SetClips("Animations/Nothing"));
    EXPECT_TRUE(clips->HasClip("OpenBox")) << "a failed load keeps the old set";
}

}  // namespace
