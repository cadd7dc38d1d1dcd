// Tearing down a scene whose objects each run a routine (as every fish of the game once did), in
// scenes of 1 000 and of 8 000 routines, 8 000 routines torn down per iteration either way. A teardown
// linear in routines costs the same per routine at both sizes (ratio 1); one that scans every routine
// for each stopped component costs eight times as much per routine in the larger scene.
#include <memory>

#include "RatioReporter.h"
#include "platform/scene/Routine.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Scene.h"

namespace {

constexpr int kRoutinesPerIteration = 8000;

class Waiter : public Engine::Component {
public:
    void Start() override { StartRoutine(Wait()); }

private:
    static Engine::Routine Wait() {
        while (true) co_await Engine::WaitForSeconds{60.0};
    }
};

void Teardown(benchmark::State& state, int perScene) {
    for (auto _ : state) {
        for (int scene = 0; scene < kRoutinesPerIteration / perScene; ++scene) {
            state.PauseTiming();
            auto runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeOptions{});
            for (int i = 0; i < perScene; ++i) runtime->scene().CreateObject("waiter")->AddComponent<Waiter>();
            runtime->Frame();
            state.ResumeTiming();
            runtime.reset();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRoutinesPerIteration);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("Teardown/8000", Teardown, 8000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Teardown/1000", Teardown, 1000)->Unit(benchmark::kMillisecond);
    return RunWithRatios(argc, argv, {{"Teardown/8000", "Teardown/1000"}});
}
