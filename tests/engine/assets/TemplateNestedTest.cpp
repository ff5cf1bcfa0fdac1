// References within a template and nested templates with overrides.
#include "TemplateTestFixture.h"
#include "engine/core/LogCapture.h"

namespace qv::test {
namespace {

using TemplateNestedTest = TemplateTestFixture;

int MarkerValue(GameObject* o) {
    auto* m = o ? o->GetComponent<TemplateTestMarker>() : nullptr;
    return m ? m->value : -1;
}

TEST_F(TemplateNestedTest, NestedInstancesWithOverrides) {
    LogCapture log;
    GameObject* level = TemplateLoader::Instantiate(*world, "Prefabs/Levels/level_test");
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(log.Entries().empty()) << log.Entries().front().text;

    GameObject* a = level->Find("Ladder A");
    GameObject* b = level->Find("Ladder B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The including object's transform keys replace the nested root's; the others stay.
    EXPECT_EQ(a->GetTransform().LocalPosition(), glm::vec3(10, 0, 0));
    EXPECT_EQ(a->GetTransform().LocalScale(), glm::vec3(2, 2, 2));
    EXPECT_EQ(b->GetTransform().LocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_EQ(a->Layer(), 3);

    auto* pa = a->GetComponent<TemplateTestProbe>();
    auto* pb = b->GetComponent<TemplateTestProbe>();
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    // Untouched instance: its own references stay inside itself.
    EXPECT_EQ(pa->count, 3);
    EXPECT_EQ(pa->target.Get(), a->Find("Top"));
    EXPECT_EQ(MarkerValue(a->Find("Top")), 10);
    EXPECT_EQ(MarkerValue(a->Find("Rungs/Rung 1")), 1);
    ASSERT_EQ(pa->markers.size(), 2u);
    EXPECT_EQ(pa->markers[0].Get(), a->Find("Rungs/Rung 1")->GetComponent<TemplateTestMarker>());

    // Overridden instance: plain values, a reference into the including file, and the fields
    // that were not overridden keep the nested template's values and references.
    EXPECT_EQ(pb->count, 7);
    EXPECT_EQ(pb->label, "ladder");
    EXPECT_EQ(pb->target.Get(), b->Find("Top"));
    ASSERT_TRUE(pb->marker);
    EXPECT_EQ(pb->marker->value, 42);
    EXPECT_EQ(pb->awakeMarker, 42) << "an override reference is set before Awake too";
    EXPECT_EQ(MarkerValue(b->Find("Top")), 99);
    EXPECT_EQ(MarkerValue(b->Find("Rungs/Rung 1")), 11);
    EXPECT_EQ(pb->awakeMarkers, (std::vector<int>{11, 2}));

    // Additions to an instance: a component on its root and a child.
    EXPECT_EQ(MarkerValue(b), 5);
    EXPECT_NE(b->Find("Extra"), nullptr);
    EXPECT_EQ(a->Find("Extra"), nullptr);

    // The including file reaches into instances by path and names instances by id.
    auto* lp = level->GetComponent<TemplateTestProbe>();
    EXPECT_EQ(lp->target.Get(), b);
    EXPECT_EQ(lp->marker->value, 99);
    EXPECT_EQ(lp->awakeMarkers, (std::vector<int>{1, 11, 42}));
}

// Reference forms and what a failing one costs: one line, and the field keeps its value.
TEST_F(TemplateNestedTest, ReferenceForms) {
    struct Case {
        const char* ref;
        const char* expectedTarget;  // object name, or "" for no reference and a log line
    };
    const Case cases[] = {
        {"\"#kid\"", "Kid"},  {"\"Kid\"", "Kid"},  {"\"Kid/Grandkid\"", "Grandkid"},
        {"\".\"", "Root"},    {"\"#nobody\"", ""}, {"\"Kid/Nobody\"", ""},
        {"\"Root/Kid\"", ""},  // paths start below the root
        {"\"\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        std::string text =
            std::string(R"({"name": "Root", "components": [{"type": "TemplateTestProbe",
            "fields": {"target": )") +
            c.ref + R"(}}], "children": [{"name": "Kid", "id": "kid", "children": [{"name": "Grandkid"}]}]})";
        LogCapture log;
        auto tmpl = TemplateLoader::Parse(text, "Refs");
        ASSERT_NE(tmpl, nullptr);
        GameObject* root = tmpl->Instantiate(*world);
        ASSERT_NE(root, nullptr);
        auto* p = root->GetComponent<TemplateTestProbe>();
        if (*c.expectedTarget) {
            ASSERT_TRUE(p->target);
            EXPECT_EQ(p->target->Name(), c.expectedTarget);
            EXPECT_TRUE(log.Entries().empty());
        } else {
            EXPECT_FALSE(p->target);
            ASSERT_EQ(log.Entries().size(), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Warning,
                                     "Template 'Refs', object 'Root': field "
                                     "'TemplateTestProbe.target': reference"));
            EXPECT_TRUE(log.Contains("does not resolve"));
        }
    }
}

TEST_F(TemplateNestedTest, ComponentReferenceToObjectWithoutTheComponentIsLoggedOncePerTemplate) {
    auto tmpl = TemplateLoader::Parse(R"({"name": "Root", "components": [{"type": "TemplateTestProbe",
        "fields": {"marker": "Plain", "markers": ["Plain", "Marked"]}}],
        "children": [{"name": "Plain"}, {"name": "Marked", "components": [{"type": "TemplateTestMarker"}]}]})",
                                      "CompRef");
    ASSERT_NE(tmpl, nullptr);
    LogCapture log;
    for (int i = 0; i < 3; ++i) {
        GameObject* root = tmpl->Instantiate(*world);
        ASSERT_NE(root, nullptr);
        auto* p = root->GetComponent<TemplateTestProbe>();
        EXPECT_FALSE(p->marker);
        ASSERT_EQ(p->markers.size(), 1u) << "the good entry of the list stays";
        EXPECT_EQ(p->markers[0]->GetGameObject().Name(), "Marked");
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "one line per faulty field, not per instance";
    EXPECT_TRUE(
        log.Contains("Template 'CompRef', object 'Root': field 'TemplateTestProbe.marker': reference "
                     "'Plain' names object 'Plain', which has no TemplateTestMarker component"));
}

TEST_F(TemplateNestedTest, SceneFileIsNotATemplate) {
    LogCapture log;
    EXPECT_EQ(TemplateLoader::Instantiate(*world, "Scenes/Game"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Template 'Scenes/Game' is a scene"));
}

}  // namespace
}  // namespace qv::test
