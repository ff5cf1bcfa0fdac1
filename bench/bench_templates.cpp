// Template costs: parsing + checking a level-sized file, and instantiating it (objects, components,
// fields and references, all Awake calls). Run: build/bench_templates
#include <string>

#include <benchmark/benchmark.h>

#include "engine/assets/Template.h"
#include "engine/assets/TemplateLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "tests/engine/assets/TemplateTestProbe.h"

namespace {

// A level-like file: `pieces` children, each with a probe (several fields, two references) and
// three marked sub-objects.
std::string LevelText(int pieces) {
    // Starts the root object and leaves its children array open; the loop fills it and the return
    // closes it, so zero pieces still gives valid JSON with an empty list.
    std::string s = R"({"name": "Level", "children": [)";
    for (int i = 0; i < pieces; ++i) {
        // The comma goes before every piece but the first, because JSON allows none after the last
        // element.
        if (i)
            s += ",";
        std::string n = std::to_string(i);
        // The index keeps names and ids unique, and each piece refers to itself: piece 3 is "Piece
        // 3" with id "p3" at x = 3, its target is the path "Piece 3/A" and its marker the id
        // "#p3".
        s += R"({"name": "Piece )" + n + R"(", "id": "p)" + n + R"(", "transform": {"position": [)" + n +
             R"(, 0, 0], "rotation": [0, 0, 15]},
  "components": [{"type": "TemplateTestProbe", "fields": {"count": )" +
             n +
             R"(, "speed": 2.5, "label": "piece", "direction": [1, 0, 0], "tint": "#FF8000",
    "target": "Piece )" +
             n + R"(/A", "marker": "#p)" + n + R"(", "markers": ["Piece )" + n + R"(/A", "Piece )" + n +
             R"(/B"]}},
    {"type": "TemplateTestMarker", "fields": {"value": 1}}],
  "children": [{"name": "A", "components": [{"type": "TemplateTestMarker", "fields": {"value": 2}}]},
               {"name": "B", "components": [{"type": "TemplateTestMarker", "fields": {"value": 3}}]},
               {"name": "C"}]})";
    }
    return s + "]}";
}

// Each benchmark calls this itself, since a filter may run either one alone. The library may also
// enter a benchmark function several times while it settles the iteration count, so registration
// has to bear being repeated.
void Setup() {
    qv::Log::SetQuiet(true);
    qv::test::RegisterTemplateTestComponents();
}

void BM_ParseTemplate(benchmark::State& state) {
    Setup();
    const std::string text = LevelText(int(state.range(0)));
    for (auto _ : state) {
        // The result goes out of scope inside the iteration, so releasing the template is timed
        // along with parsing it.
        auto t = qv::TemplateLoader::Parse(text, "bench");
        benchmark::DoNotOptimize(t);
    }
    // The root plus four objects per piece (the piece, A, B and C): 201 for 50 pieces, 2001 for
    // 500.
    state.counters["objects"] = double(1 + 4 * state.range(0));
    state.counters["bytes"] = double(text.size());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_ParseTemplate)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
    Setup();
    auto t = qv::TemplateLoader::Parse(LevelText(int(state.range(0))), "bench");
    qv::World world;
    for (auto _ : state) {
        qv::GameObject* root = t->Instantiate(world);
        // Teardown is left out of the timing but must happen in every iteration, or the world
        // would grow by a whole level each time.
        state.PauseTiming();
        qv::GameObject::Destroy(root);
        world.FlushDestroyed();
        state.ResumeTiming();
    }
    state.counters["objects/s"] = benchmark::Counter(double(t->ObjectCount()) * double(state.iterations()),
                                                     benchmark::Counter::kIsRate);
}
BENCHMARK(BM_InstantiateTemplate)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
