// libFuzzer target: arbitrary bytes through the template parser, the compiler (nested templates
// come from the test fixtures, so inclusion, overrides and cycles get exercised) and
// instantiation into a fresh World, which then runs a frame.
//   build: CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz-tpl -G Ninja -DQV_FUZZ=ON -DQV_SANITIZE=ON
//          -DQV_TESTS=OFF -DQV_BENCH=OFF && cmake --build build-fuzz-tpl --target fuzz_template
//   run:   build-fuzz-tpl/fuzz_template -dict=fuzz/fuzz_template.dict corpus/ tests/data/templates/...
// Keep every crashing input under tests/data/template_regressions/ (TemplateRegressionTest).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/assets/TemplateTestProbe.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::Log::SetQuiet(true);
    qv::Resources::SetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "tests" / "data" /
                           "templates");
    qv::test::RegisterTemplateTestComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto tmpl = qv::TemplateLoader::Parse(text, "fuzz");
    if (!tmpl)
        return 0;
    qv::World world;
    tmpl->InstantiateRoots(world);
    if (!tmpl->IsScene())
        tmpl->Instantiate(world);
    world.RunFrame(1.0 / 60.0);
    return 0;
}
