// The template format: objects, transforms, layers, activation, every field kind, and the rule
// that Awake sees all fields and references already set.
#include <cmath>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "TemplateTestFixture.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/LogCapture.h"

namespace qv::test {
namespace {

using TemplateFormatTest = TemplateTestFixture;

// Compares component by component with a tolerance of 1e-4, since rotations and scales leave small
// rounding errors.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

TEST_F(TemplateFormatTest, ObjectsTransformsLayersAndActivation) {
    LogCapture log;
    GameObject* root = TemplateLoader::Instantiate(*world, "Prefabs/Pieces/Ladder");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(log.Entries().size(), 0u) << log.Entries().front().text;

    EXPECT_EQ(root->Name(), "Ladder");
    EXPECT_EQ(root->Layer(), 3);
    EXPECT_TRUE(Near(root->GetTransform().LocalPosition(), {1, 2, 0}));
    EXPECT_TRUE(Near(root->GetTransform().LocalScale(), {2, 2, 2}));
    EXPECT_TRUE(Near(root->GetTransform().LocalEulerAngles(), {0, 90, 0}));
    // The child's world position goes through the parent's rotation and scale.
    GameObject* top = root->Find("Top");
    ASSERT_NE(top, nullptr);
    // The root stands at (1, 2, 0) with scale 2 and is turned by 90 degrees about Y. That turn
    // leaves a vertical offset alone, so a local height of 5 becomes 10, and 2 + 10 gives 12.
    EXPECT_TRUE(Near(top->GetTransform().Position(), {1, 12, 0}));
    ASSERT_NE(root->Find("Rungs/Rung 2"), nullptr);
    EXPECT_EQ(root->GetTransform().GetChild(0)->GetGameObject().Name(), "Rungs");  // file order

    GameObject* every = TemplateLoader::Instantiate(*world, "Prefabs/Items/Everything");
    ASSERT_NE(every, nullptr);
    GameObject* sleeping = every->Find("Sleeping");
    ASSERT_NE(sleeping, nullptr);
    EXPECT_FALSE(sleeping->ActiveSelf());
    EXPECT_EQ(sleeping->Layer(), 31);
    auto* off = every->Find("Switched off")->GetComponent<TemplateTestMarker>();
    ASSERT_NE(off, nullptr);
    EXPECT_FALSE(off->Enabled());
    // Inactive objects do not wake; a disabled component wakes but is not enabled.
    auto has = [](const std::string& entry) {
        // Matches a whole entry, made of the hook's name, a colon and the object's name.
        return std::find(HookLog().begin(), HookLog().end(), entry) != HookLog().end();
    };
    EXPECT_FALSE(has("Awake:Sleeping"));
    EXPECT_TRUE(has("Awake:Switched off"));
    EXPECT_FALSE(has("OnEnable:Switched off"));
    EXPECT_TRUE(has("OnEnable:Special"));
}

TEST_F(TemplateFormatTest, EveryFieldKind) {
    GameObject* root = TemplateLoader::Instantiate(*world, "Prefabs/Items/Everything");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<TemplateTestProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, -12);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "all kinds");
    EXPECT_EQ(p->note, std::optional<std::string>("a note"));
    EXPECT_EQ(p->mode, ProbeMode::Jump);
    EXPECT_TRUE(Near(p->direction, {0, 1, 0.5f}));
    // The expected channels are bytes divided by 255: 128 gives about 0.502 and 64, the alpha,
    // about 0.251. The tolerance is tighter than in Near because no transform is involved.
    EXPECT_TRUE(
        glm::all(glm::epsilonEqual(p->tint, glm::vec4(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f), 1e-6f)));
    EXPECT_EQ(p->ints, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p->floats, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(p->words, (std::vector<std::string>{"a", "b"}));
    // Fatal, because the next check reads the second element.
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_TRUE(Near(p->points[1], {1, 2, 3}));
    EXPECT_EQ(p->target.Get(), root);  // "." is the template's root
    // A reference of the marker type takes a component of a derived type.
    ASSERT_TRUE(p->marker);
    EXPECT_EQ(p->marker->value, 3);
    EXPECT_TRUE(p->markers.empty());
}

// The alternative spellings each field kind accepts.
TEST_F(TemplateFormatTest, ValueSpellings) {
    // A row sets one field of the probe to one piece of JSON, and its check looks at the probe
    // after loading.
    struct Case {
        const char* field;
        const char* json;
        std::function<bool(const TemplateTestProbe&)> check;
    };
    // The number 5 and the text "5" both select Jump, the member with that value. 4.0 is accepted
    // for an integer because it is whole, whereas 2.5 is refused in the tests of bad input. A
    // colour of three numbers gets alpha 1. A null in a list of references is left out, so [null,
    // "Marked"] gives one entry and not two.
    const Case cases[] = {
        {"mode", "\"Run\"", [](auto& p) { return p.mode == ProbeMode::Run; }},
        {"mode", "5", [](auto& p) { return p.mode == ProbeMode::Jump; }},
        {"mode", "\"5\"", [](auto& p) { return p.mode == ProbeMode::Jump; }},
        {"count", "4.0", [](auto& p) { return p.count == 4; }},
        {"speed", "3", [](auto& p) { return p.speed == 3.0f; }},
        {"note", "null", [](auto& p) { return !p.note.has_value(); }},
        {"tint", "[0.1, 0.2, 0.3]", [](auto& p) { return p.tint == glm::vec4(0.1f, 0.2f, 0.3f, 1.0f); }},
        {"tint", "[0.1, 0.2, 0.3, 0.4]", [](auto& p) { return p.tint == glm::vec4(0.1f, 0.2f, 0.3f, 0.4f); }},
        {"tint", "\"#00ff00\"", [](auto& p) { return p.tint == glm::vec4(0, 1, 0, 1); }},
        {"target", "null", [](auto& p) { return !p.target; }},
        {"markers", "[null, \"Marked\"]",
         [](auto& p) { return p.markers.size() == 1 && p.markers[0]->value == 8; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.json);
        // The row's field and value are pasted into the probe's fields, for example "mode": 5. The
        // child Marked, with value 8, is there for the markers row to refer to.
        std::string text =
            std::string(R"({"name": "Root", "components": [{"type": "TemplateTestProbe", "fields": {")") +
            c.field + "\": " + c.json +
            R"(}}], "children": [{"name": "Marked", "components": [{"type": "TemplateTestMarker",
                           "fields": {"value": 8}}]}]})";
        LogCapture log;
        auto tmpl = TemplateLoader::Parse(text, "inline");
        ASSERT_NE(tmpl, nullptr);
        GameObject* root = tmpl->Instantiate(*world);
        ASSERT_NE(root, nullptr);
        // An accepted spelling must also be silent, so a value that is taken with a warning fails
        // here.
        EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;
        EXPECT_TRUE(c.check(*root->GetComponent<TemplateTestProbe>()));
    }
}

TEST_F(TemplateFormatTest, AwakeSeesFieldsAndReferencesInCreationOrder) {
    GameObject* root = TemplateLoader::Instantiate(*world, "Prefabs/Pieces/Ladder");
    ASSERT_NE(root, nullptr);
    auto* p = root->GetComponent<TemplateTestProbe>();
    ASSERT_TRUE(p->awoken);
    // The probe stored these while its Awake ran. Reading its ordinary fields now would not show
    // whether they were set in time.
    EXPECT_EQ(p->awakeCount, 3);
    EXPECT_EQ(p->awakeTarget, "Top");
    EXPECT_EQ(p->awakeMarker, 10);
    EXPECT_EQ(p->awakeMarkers, (std::vector<int>{1, 2}));
    // Nothing woke while the tree was half built: every Awake comes after the last object was
    // made, in creation order, each followed by its OnEnable.
    const std::vector<std::string> expected = {"Awake:Ladder",    "OnEnable:Ladder", "Awake:Rung 1",
                                               "OnEnable:Rung 1", "Awake:Rung 2",    "OnEnable:Rung 2",
                                               "Awake:Top",       "OnEnable:Top"};
    // The order is depth first, with a parent before its children. The object Rungs exists between
    // Ladder and Rung 1 but has no entry in the log.
    EXPECT_EQ(HookLog(), expected);
}

// A component that instantiates a template from its Awake: the new objects wake inside that
// call (as a direct instantiation does), and the caller's own OnEnable still follows its Awake.
TEST_F(TemplateFormatTest, InstantiateFromAwake) {
    // The spawner and its sibling are both built before anything wakes, so the sibling is still
    // waiting while the spawner creates a ladder.
    auto tmpl = TemplateLoader::Parse(R"({"name": "Pool", "components": [
        {"type": "TemplateTestSpawner", "fields": {"spawn": "Prefabs/Pieces/Ladder"}}],
        "children": [{"name": "Sibling", "components": [{"type": "TemplateTestMarker"}]}]})",
                                      "Pool");
    ASSERT_NE(tmpl, nullptr);
    GameObject* root = tmpl->Instantiate(*world);
    ASSERT_NE(root, nullptr);
    auto* spawner = root->GetComponent<TemplateTestSpawner>();
    ASSERT_TRUE(spawner->spawned);
    EXPECT_EQ(spawner->spawned->Parent(), root);
    // The ladder's entries all fall between Awake:Pool and AwakeEnd:Pool. The sibling, though it
    // was made earlier, follows after the pool's OnEnable, so the inner instantiation must neither
    // wake the outer objects that are waiting nor lose them.
    const std::vector<std::string> expected = {
        "Awake:Pool",    "Awake:Ladder",    "OnEnable:Ladder", "Awake:Rung 1", "OnEnable:Rung 1",
        "Awake:Rung 2",  "OnEnable:Rung 2", "Awake:Top",       "OnEnable:Top", "AwakeEnd:Pool",
        "OnEnable:Pool", "Awake:Sibling",   "OnEnable:Sibling"};
    EXPECT_EQ(HookLog(), expected);
}

TEST_F(TemplateFormatTest, CacheAndIndependentInstances) {
    auto a = TemplateLoader::Load("Prefabs/Pieces/Ladder");
    // The name with its extension leads to the same cache entry as the name without.
    auto b = TemplateLoader::Load("Prefabs/Pieces/Ladder.json");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b) << "one file, one cached template";
    // The count includes the root: Ladder, Rungs, Rung 1, Rung 2 and Top.
    EXPECT_EQ(a->ObjectCount(), 5);

    GameObject* parent = world->CreateObject("Holder");
    GameObject* one = a->Instantiate(*world, parent);
    GameObject* two = a->Instantiate(*world, parent);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->Parent(), parent);
    EXPECT_NE(one, two);
    // Each instance's references point into that instance.
    EXPECT_EQ(one->GetComponent<TemplateTestProbe>()->target.Get(), one->Find("Top"));
    EXPECT_EQ(two->GetComponent<TemplateTestProbe>()->target.Get(), two->Find("Top"));

    TemplateLoader::ClearCache();
    // A different pointer shows that the template was built anew and not taken from the cache.
    EXPECT_NE(TemplateLoader::Load("Prefabs/Pieces/Ladder"), a);
    EXPECT_TRUE(TemplateLoader::Exists("Prefabs/Pieces/Ladder"));
    EXPECT_FALSE(TemplateLoader::Exists("Prefabs/Pieces/NoSuchPiece"));
    // The plain name exists, as checked above, so it is the step out of the asset root that makes
    // this one fail.
    EXPECT_FALSE(TemplateLoader::Exists("../templates/Prefabs/Pieces/Ladder"));
}

}  // namespace
}  // namespace qv::test

namespace other {
// Same type name as the test marker, another C++ type.
class TemplateTestMarker : public qv::Component {
    // The macro gets the same name as the other marker, which is what makes the two clash in the
    // registry.
    QV_COMPONENT(TemplateTestMarker)
};
}  // namespace other

namespace qv::test {
namespace {

TEST_F(TemplateFormatTest, RegistryByName) {
    // The type is already known at this point, and a repeat for the same C++ type counts as
    // success.
    EXPECT_TRUE(ComponentRegistry::Register<TemplateTestMarker>()) << "registering again is harmless";
    {
        LogCapture log;
        // The same name for a different C++ type is refused with an error, and the entry that was
        // there is kept.
        EXPECT_FALSE(ComponentRegistry::Register<other::TemplateTestMarker>());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "'TemplateTestMarker' is already registered"));
    }
    const ComponentTypeInfo* info = ComponentRegistry::Find("TemplateTestProbe");
    ASSERT_NE(info, nullptr);
    // Compares addresses: the registry refers to the type's one field table and holds no copy of
    // it.
    EXPECT_EQ(info->fields, &FieldTable::Of<TemplateTestProbe>());
    auto made = ComponentRegistry::Create("TemplateTestMarker");
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->TypeName(), "TemplateTestMarker");
    // Both marker classes use the same type name, so the name check above cannot tell them apart;
    // the cast can.
    EXPECT_NE(dynamic_cast<TemplateTestMarker*>(made.get()), nullptr) << "the first registration stays";
    LogCapture log;
    EXPECT_EQ(ComponentRegistry::Create("NoSuchType"), nullptr);
    // An unknown name gives null and a warning, whereas the name clash above is logged as an
    // error.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    auto names = ComponentRegistry::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "TemplateTestProbe"), names.end());
}

}  // namespace
}  // namespace qv::test
