// libFuzzer target: arbitrary bytes as a level template, with every component type of the game
// registered and the shipped pieces, items and dressing reachable as nested templates. The level is
// instantiated into a World with physics and runs two frames (the level wakes, the ranking builds
// its navigation mesh, triggers and obstacles step once).
//   build: CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DQV_FUZZ=ON -DQV_SANITIZE=ON
//          -DQV_TESTS=OFF -DQV_BENCH=OFF && cmake --build build-fuzz --target fuzz_level
//   run:   build-fuzz/fuzz_level -dict=fuzz/fuzz_template.dict -max_len=8192 corpus-level/
//   assets/Prefabs/Levels
// Keep every crashing input under tests/data/level_regressions/, with a test that replays it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/GameApp.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qv::Log::SetQuiet(true);
    qv::Resources::SetRoot(std::filesystem::path(__FILE__).parent_path().parent_path() / "assets");
    quorvex::GameApp::RegisterComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto level = qv::TemplateLoader::Parse(text, "Prefabs/Levels/fuzz");
    if (!level)
        return 0;
    qv::World world;
    qv::PhysicsWorld physics(world);
    level->InstantiateRoots(world);
    if (!level->IsScene())
        level->Instantiate(world);
    world.RunFrame(1.0 / 60.0);
    world.RunFrame(1.0 / 60.0);
    return 0;
}
