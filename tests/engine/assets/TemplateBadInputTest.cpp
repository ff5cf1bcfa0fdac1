// Bad input: each fault costs exactly one log line naming the file and the object, and only the
// faulty item is lost; file-level faults load nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "TemplateTestFixture.h"
#include "engine/core/LogCapture.h"

namespace qv::test {
namespace {

using TemplateBadInputTest = TemplateTestFixture;

// An object with a marker of value 7 sits next to every fault: it must survive.
std::string WithSurvivor(const std::string& faultyChild) {
    // The child is pasted in as it is, so it must be one complete JSON value, though not
    // necessarily an object: one case passes a bare text. The survivor comes first in the list and
    // the faulty item follows it.
    return R"({"name": "Root", "children": [
        {"name": "Survivor", "components": [{"type": "TemplateTestMarker", "fields": {"value": 7}}]},
        )" +
           faultyChild + "]}";
}

// Takes the inside of the fields object, without its braces: "count": 2.5 becomes a probe
// component with that single field, on an object named Faulty.
std::string ProbeWith(const std::string& fields) {
    return R"({"name": "Faulty", "components": [{"type": "TemplateTestProbe", "fields": {)" + fields + "}}]}";
}

// Accepts a null root and then returns false. The value 7 shows that the survivor's fields were
// applied, and the activity check shows that the fault did not leave the tree switched off.
bool SurvivorLoaded(GameObject* root) {
    GameObject* s = root ? root->Find("Survivor") : nullptr;
    auto* m = s ? s->GetComponent<TemplateTestMarker>() : nullptr;
    return m && m->value == 7 && m->GetGameObject().ActiveInHierarchy();
}

TEST_F(TemplateBadInputTest, FaultsInsideAFileCostOneLineAndTheRestLoads) {
    // A row gives the faulty child and the two things its log line must contain: the path of the
    // object and a part of the message. The path starts at the template's root, named Root by
    // WithSurvivor.
    struct Case {
        const char* what;
        std::string child;     // the faulty object, next to the survivor
        const char* fragment;  // part of the one expected line, after "Template 'Bad', object '...'"
        const char* object;    // object path the line must name
    };
    // Several values sit just past a limit: 4294967296 is 2^32, and layer 32 is one above the
    // highest, 31. The limits differ by kind: a float may reach 1e9 but a vector component only
    // 1e6, so 2e6 is refused in a direction. An object without a usable name is reported under
    // another one: the bare text under its parent, Root, and a nested template without a name
    // under that template's own root name, Ladder.
    const Case cases[] = {
        {"unknown component", R"({"name": "Faulty", "components": [{"type": "NoSuchType"}]})",
         "unknown component type 'NoSuchType'", "Root/Faulty"},
        {"component without type", R"({"name": "Faulty", "components": [{"fields": {}}]})", "no \"type\"",
         "Root/Faulty"},
        {"unknown field", ProbeWith(R"("cuont": 3)"), "component 'TemplateTestProbe' has no field 'cuont'",
         "Root/Faulty"},
        {"text for an int", ProbeWith(R"("count": "three")"),
         "field 'TemplateTestProbe.count': expected an integer, got the text \"three\"", "Root/Faulty"},
        {"fraction for an int", ProbeWith(R"("count": 2.5)"), "expected an integer", "Root/Faulty"},
        {"int beyond 32 bits", ProbeWith(R"("count": 4294967296)"), "within 32 bits", "Root/Faulty"},
        {"number for a bool", ProbeWith(R"("flag": 1)"), "expected true or false", "Root/Faulty"},
        {"unknown enum name", ProbeWith(R"("mode": "Fly")"), "one of ProbeMode (Idle, Run, Jump)",
         "Root/Faulty"},
        {"enum number not a member", ProbeWith(R"("mode": 3)"), "one of ProbeMode", "Root/Faulty"},
        {"short vector", ProbeWith(R"("direction": [1, 2])"), "expected [x, y, z]", "Root/Faulty"},
        {"absurd vector", ProbeWith(R"("direction": [0, 2e6, 0])"), "within ±1e+06", "Root/Faulty"},
        {"absurd float", ProbeWith(R"("speed": 1e12)"), "within ±1e+09", "Root/Faulty"},
        {"absurd float in a list", ProbeWith(R"("floats": [1, -5e20])"), "got the number -5e+20 in it",
         "Root/Faulty"},
        {"bad colour text", ProbeWith(R"("tint": "#12345")"), "expected a colour", "Root/Faulty"},
        {"mixed list", ProbeWith(R"("words": ["a", 2])"), "expected a list of texts", "Root/Faulty"},
        {"number for a reference", ProbeWith(R"("target": 3)"), "expected a reference", "Root/Faulty"},
        {"unresolved id", ProbeWith(R"("target": "#nobody")"), "reference '#nobody' does not resolve",
         "Root/Faulty"},
        {"unresolved path", ProbeWith(R"("markers": ["Survivor", "Nobody"])"),
         "reference 'Nobody' does not resolve", "Root/Faulty"},
        {"absurd position", R"({"name": "Faulty", "transform": {"position": [1e7, 0, 0]}})",
         "transform position must be [x, y, z] of finite numbers within ±1e+06", "Root/Faulty"},
        {"absurd rotation", R"({"name": "Faulty", "transform": {"rotation": [0, 0, -3e6]}})",
         "transform rotation", "Root/Faulty"},
        {"text scale", R"({"name": "Faulty", "transform": {"scale": "big"}})", "transform scale",
         "Root/Faulty"},
        {"layer out of range", R"({"name": "Faulty", "layer": 32})", "\"layer\" must be an integer 0..31",
         "Root/Faulty"},
        {"typo in a key", R"({"name": "Faulty", "chlidren": []})", "unknown key \"chlidren\"", "Root/Faulty"},
        {"object that is not an object", R"("just a text")", "must be a JSON object", "Root"},
        {"nested template missing", R"({"template": "Prefabs/Pieces/NoSuchPiece", "name": "Ghost"})",
         "nested template 'Prefabs/Pieces/NoSuchPiece' not found", "Root/Ghost"},
        {"nested template outside the root",
         R"({"template": "../templates/Prefabs/Pieces/Ladder", "name": "Ghost"})",
         "is refused (outside the asset root)", "Root/Ghost"},
        {"nested scene", R"({"template": "Scenes/Loading", "name": "Ghost"})", "is a scene, not a template",
         "Root/Ghost"},
        {"override of a missing object", R"({"template": "Prefabs/Pieces/Ladder", "overrides":
             {"Nope/TemplateTestMarker": {"value": 1}}})",
         "override 'Nope/TemplateTestMarker': nested template 'Prefabs/Pieces/Ladder' has no object 'Nope'",
         "Root/Ladder"},
        {"override of a missing component", R"({"template": "Prefabs/Pieces/Ladder", "overrides":
             {"Top/TemplateTestProbe": {"count": 1}}})",
         "object 'Top' has no component 'TemplateTestProbe'", "Root/Ladder"},
        {"override of an unknown field", R"({"template": "Prefabs/Pieces/Ladder", "overrides":
             {"Top/TemplateTestMarker": {"valeu": 1}}})",
         "override 'Top/TemplateTestMarker': component 'TemplateTestMarker' has no field 'valeu'",
         "Root/Ladder"},
        {"overrides without a template", R"({"name": "Faulty", "overrides": {}})", "only applies",
         "Root/Faulty"},
    };
    for (const Case& c : cases) {
        // Adds the row's label to any failure message inside the loop. A failing ASSERT ends the
        // whole test, so the rows after it do not run.
        SCOPED_TRACE(c.what);
        // A new capture for every row, so the count of one covers this row's fault and nothing
        // from the rows before. It is open during both Parse and Instantiate, so a second line
        // from either step would fail the test.
        LogCapture log;
        // Parse has to succeed even for a faulty child, since these faults cost one item and not
        // the template.
        auto tmpl = TemplateLoader::Parse(WithSurvivor(c.child), "Bad");
        ASSERT_NE(tmpl, nullptr);
        // The trees of earlier rows stay in the world, all with the same names. That does no harm
        // because the survivor is looked up below this root and not through the world.
        GameObject* root = tmpl->Instantiate(*world);
        ASSERT_EQ(log.Entries().size(), 1u);
        const std::string& line = log.Entries().front().text;
        // The closing quote is part of the searched text, so a line about Root/Faulty does not
        // pass for one about Root.
        EXPECT_NE(line.find(std::string("Template 'Bad', object '") + c.object + "'"), std::string::npos)
            << line;
        EXPECT_NE(line.find(c.fragment), std::string::npos) << line;
        EXPECT_TRUE(SurvivorLoaded(root));
    }
}

// Faults in files: a whole file that cannot load gives one error line and nothing; a nested
// template that includes itself loses only that inclusion.
TEST_F(TemplateBadInputTest, FaultsOfFiles) {
    // Unlike the table above, these rows name templates to be loaded through the asset root, and
    // the flag tells whether a tree is expected at all.
    struct Case {
        const char* what;
        const char* path;
        bool loads;  // true: the rest of the file (with its survivor) loads
        const char* fragment;
    };
    // In the cycle through another file, CycleA includes CycleB, which includes CycleA again. The
    // fault is therefore logged for CycleB, where the chain closes, with the whole chain in the
    // message. The object "Back to A" is lost, while CycleA itself still loads with its survivor.
    // The path in the duplicate key message, children/name, carries no list index.
    const Case cases[] = {
        {"missing file", "Prefabs/Bad/NoSuchFile", false, "Template 'Prefabs/Bad/NoSuchFile' not found"},
        {"name outside the asset root", "../templates/Prefabs/Pieces/Ladder", false,
         "refused resource name (outside the asset root)"},
        {"absolute name", "/etc/passwd", false, "refused resource name"},
        {"malformed JSON", "Prefabs/Bad/Malformed", false,
         "Template 'Prefabs/Bad/Malformed': malformed JSON, nothing loaded: parse error at line 3"},
        {"duplicate key", "Prefabs/Bad/Duplicate", false, "duplicate key \"name\" at children/name"},
        {"number overflow", "Prefabs/Bad/Overflow", false, "malformed JSON, nothing loaded: number overflow"},
        {"includes itself", "Prefabs/Bad/Self", true,
         "Template 'Prefabs/Bad/Self', object 'Self/Again': nested template 'Prefabs/Bad/Self' includes "
         "itself "
         "(Prefabs/Bad/Self -> Prefabs/Bad/Self)"},
        {"includes itself through another", "Prefabs/Bad/CycleA", true,
         "Template 'Prefabs/Bad/CycleB', object 'CycleB/Back to A': nested template 'Prefabs/Bad/CycleA' "
         "includes "
         "itself (Prefabs/Bad/CycleA -> Prefabs/Bad/CycleB -> Prefabs/Bad/CycleA)"},
        {"includes a missing file", "Prefabs/Bad/IncludesMissing", true,
         "Template 'Prefabs/Bad/IncludesMissing', object 'IncludesMissing/Ghost': nested template "
         "'Prefabs/Pieces/NoSuchPiece' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Loaded templates are kept in a cache shared by all callers. Emptying it makes every row
        // start from the files, whatever earlier rows or tests have loaded.
        TemplateLoader::ClearCache();
        LogCapture log;
        GameObject* root = TemplateLoader::Instantiate(*world, c.path);
        ASSERT_EQ(log.Entries().size(), 1u);
        // The level is checked here as well, which the test of faults inside a file does not do.
        EXPECT_EQ(log.Entries().front().level, LogLevel::Error);
        EXPECT_NE(log.Entries().front().text.find(c.fragment), std::string::npos)
            << log.Entries().front().text;
        // The two sides must agree both ways: a file-level fault returns null, and a lost
        // inclusion still returns a tree.
        EXPECT_EQ(root != nullptr, c.loads);
        if (c.loads) {
            EXPECT_TRUE(SurvivorLoaded(root));
        }
    }
}

TEST_F(TemplateBadInputTest, MalformedTextAndOversizedFiles) {
    // These texts go straight to Parse, so no file is involved and the name in the log line is the
    // one passed in, Text.
    struct Case {
        const char* what;
        std::string text;
        const char* fragment;
    };
    // The brackets of the deep case are balanced, 300 of either kind, so the depth limit of 200 is
    // what refuses it and not a syntax error. A duplicate key counts as a fault inside nested
    // objects too, and it costs the whole text rather than the one value.
    const Case cases[] = {
        {"empty", "", "parse error at line 1"},
        {"truncated", R"({"name": "Root", "children": [)", "parse error"},
        {"ill-formed UTF-8", "{\"name\": \"\xff\"}", "ill-formed UTF-8"},
        {"top level not an object", "[1, 2]", "the top level must be a JSON object"},
        {"too deep", std::string(300, '[') + std::string(300, ']'), "nested deeper than 200 levels"},
        {"duplicate in a nested object",
         R"({"name": "A", "transform": {"position": [0,0,0], "position": [1,1,1]}})",
         "duplicate key \"position\" at transform/position"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Null is the whole result: unlike a fault in a single item, a fault in the text itself
        // leaves no partial template.
        EXPECT_EQ(TemplateLoader::Parse(c.text, "Text"), nullptr);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries().front().level, LogLevel::Error);
        EXPECT_NE(log.Entries().front().text.find("Template 'Text'"), std::string::npos);
        EXPECT_NE(log.Entries().front().text.find(c.fragment), std::string::npos)
            << log.Entries().front().text;
    }

    // A file over the limit is refused unread.
    const auto dir = std::filesystem::temp_directory_path() / ("qv_tpl_big_" + std::to_string(::getpid()));
    // The process id in the directory name keeps test processes running at the same time out of
    // each other's files.
    std::filesystem::create_directories(dir / "Prefabs");
    {
        // The block closes the stream, which writes out what is still buffered. Without it the
        // loader could find a shorter file that is under the limit.
        std::ofstream out(dir / "Prefabs" / "Big.json", std::ios::binary);
        // The padding alone is as long as the limit, so the JSON around it takes the file over.
        // The text is well formed, which leaves the size as the reason for the refusal.
        out << R"({"name": "Big", "// pad": ")" << std::string(TemplateLoader::kMaxFileBytes, ' ') << "\"}";
    }
    // Has to come before Load, because template names are resolved against this root.
    Resources::SetRoot(dir);
    LogCapture log;
    EXPECT_EQ(TemplateLoader::Load("Prefabs/Big"), nullptr);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_NE(log.Entries().front().text.find("Template 'Prefabs/Big': file too large"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qv::test
