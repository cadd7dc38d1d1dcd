// One frame of 10 000 components that each define an every-frame handler, run by the scene,
// against a plain loop of virtual calls over 10 000 heap objects doing the same work.
#include <memory>
#include <vector>

#include "RatioReporter.h"
#include "platform/Scene.h"
#include "platform/Time.h"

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

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainSpinner : PlainBase {
    void Update() override { angle += speed * Engine::Time::deltaTime(); }
    float angle = 0.0f;
    float speed = 1.0f;
};

void SceneFrame(benchmark::State& state) {
    Engine::Scene scene;
    Engine::Scene::SetCurrent(&scene);
    for (int i = 0; i < kCount; ++i) {
        Engine::GameObject* object = scene.CreateObject("spinner");
        object->AddComponent<Spinner>();
        object->AddComponent<Marker>();
    }
    scene.RunStarts();
    for (auto _ : state) {
        scene.RunUpdate();
        scene.RunRoutines();
        scene.RunLateUpdate();
        scene.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
    Engine::Scene::SetCurrent(nullptr);
}
BENCHMARK(SceneFrame)->Unit(benchmark::kMicrosecond);

void PlainVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < kCount; ++i) objects.push_back(std::make_unique<PlainSpinner>());
    for (auto _ : state) {
        for (auto& object : objects) object->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunWithRatios(argc, argv, {{"SceneFrame", "PlainVirtualLoop"}}); }
