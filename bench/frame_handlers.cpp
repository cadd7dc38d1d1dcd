// One frame of 10 000 components that each define an every-frame handler, run by the real frame
// loop (headless, nothing drawn), against a plain loop of virtual calls over the same 10 000
// components. The difference is what the engine adds per frame.
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "platform/runtime/Runtime.h"
#include "platform/scene/Time.h"

namespace {

constexpr int kCount = 10000;

class Spinner : public Engine::Component {
public:
    void Update() override { angle += speed * Engine::Time::deltaTime(); }
    float angle = 0.0f;
    float speed = 1.0f;
};

// A component without handlers of its own, sitting next to each spinner as real objects have.
class Marker : public Engine::Component {};

struct World {
    World() : runtime(Engine::RuntimeOptions{}) {
        for (int i = 0; i < kCount; ++i) {
            Engine::GameObject* object = runtime.scene().CreateObject("spinner");
            spinners.push_back(object->AddComponent<Spinner>());
            object->AddComponent<Marker>();
        }
        runtime.Frame();  // everything has started
    }
    Engine::Runtime runtime;
    std::vector<Engine::Component*> spinners;
};

World& TheWorld() {
    static World world;
    return world;
}

void EngineFrame(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) world.runtime.Frame();
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);

void PlainVirtualLoop(benchmark::State& state) {
    World& world = TheWorld();
    for (auto _ : state) {
        for (Engine::Component* c : world.spinners) c->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {{"EngineFrame", "PlainVirtualLoop"}}); }
