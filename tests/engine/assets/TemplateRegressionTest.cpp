// Inputs that once crashed or misbehaved (found by fuzz/fuzz_template.cpp): each must load or be
// refused with a log line, instantiate, and run a frame without harm (the sanitizer build checks
// the "without harm").
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TemplateTestFixture.h"
#include "engine/core/LogCapture.h"

namespace qv::test {
namespace {

using TemplateRegressionTest = TemplateTestFixture;

TEST_F(TemplateRegressionTest, EveryKeptInputLoadsOrIsRefusedAloud) {
    const auto dir = std::filesystem::path(QV_TEST_DATA) / "template_regressions";
    int inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (!entry.is_regular_file() || entry.path().filename().string().front() == '.')
            continue;
        ++inputs;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        LogCapture log;
        auto tmpl = TemplateLoader::Parse(bytes.str(), entry.path().filename().string());
        if (!tmpl) {
            EXPECT_GE(log.Count(LogLevel::Error), 1) << "a refusal is never silent";
            continue;
        }
        World w;
        std::vector<GameObject*> roots = tmpl->InstantiateRoots(w);
        EXPECT_EQ(int(roots.size()),
                  int(std::count_if(tmpl->Objects().begin(), tmpl->Objects().end(),
                                    [](const TemplateObject& o) { return o.parent < 0; })));
        w.RunFrame(1.0 / 60.0);
    }
    EXPECT_GT(inputs, 0) << "the folder holds the seed inputs at least";
}

}  // namespace
}  // namespace qv::test
