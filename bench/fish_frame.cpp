// One frame of the main scene with every fish zone switched on — every-frame handlers, physics
// steps, trigger reports, routines; headless, nothing drawn — at 250 fish, the shipped counts (493),
// 1 000 and 3 000 fish, against a bare Box2D world that steps the same bodies (a copy of the scene's world:
// same count, shapes, filters, body types and joints), moves the fish as their patrols do and steps
// as often as the frame loop does. The difference is what the game and the engine add per frame.
#include <string>
#include <utility>
#include <vector>

#include "BareWorld.h"
#include "FishScene.h"
#include "RatioReporter.h"

namespace {

void MainSceneFrame(benchmark::State& state, int total) {
    FishScene scene(total);
    for (auto _ : state) scene.Frame();
    state.counters["fish"] = static_cast<double>(scene.fish());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.fish()));
}

void BareBox2DFrame(benchmark::State& state, int total) {
    FishScene scene(total);
    BareWorld bare(scene.world());
    for (auto _ : state) bare.Frame();
    state.counters["fish"] = static_cast<double>(scene.fish());
    state.counters["bodies"] = static_cast<double>(bare.bodies());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(scene.fish()));
}

}  // namespace

int main(int argc, char** argv) {
    // 0: the shipped counts (493 fish).
    const std::pair<const char*, int> counts[] = {{"250", 250}, {"shipped", 0}, {"1000", 1000}, {"3000", 3000}};
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [name, total] : counts) {
        const std::string engine = std::string("MainSceneFrame/") + name;
        const std::string bare = std::string("BareBox2DFrame/") + name;
        // The machine may be shared: the median of five runs is what is compared.
        for (auto* registered : {benchmark::RegisterBenchmark(engine.c_str(), MainSceneFrame, total),
                                 benchmark::RegisterBenchmark(bare.c_str(), BareBox2DFrame, total)})
            registered->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
        pairs.emplace_back(engine, bare);
    }
    return RunWithRatios(argc, argv, std::move(pairs));
}
