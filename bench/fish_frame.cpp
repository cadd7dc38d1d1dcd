// One frame of the main scene with every fish zone switched on — every-frame handlers, physics
// steps, trigger reports, routines; headless, nothing drawn — at 250 fish, the shipped counts (493),
// 1 000 and 3 000 fish, against a bare Box2D world that steps the same bodies (a copy of the scene's world:
// same count, shapes, filters, body types and joints), moves the fish as their patrols do and steps
// as often as the frame loop does. The difference is what the game and the engine add per frame.
#include <box2d/box2d.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "SceneBuilder.h"
#include "fish/FishScript.h"
#include "fish/FishZone.h"
#include "fish/FishZoneActivator.h"
#include "platform/PhysicsWorld.h"
#include "platform/Runtime.h"
#include "platform/Time.h"

namespace {

constexpr double kFrameTime = 1.0 / 60.0;

// The real game, every zone on and filled; `total` > 0 spreads that many fish over the zones.
class FishScene {
public:
    explicit FishScene(int total) : runtime_(Options()) {
        BuildMainScene(runtime_.scene());
        std::vector<FishZone*>& zones = FishZoneActivator::instance->listOfZones;
        if (total > 0) Spread(zones, total);
        FishZoneActivator::instance->ActivateZones(-1.0e6f);
        for (int i = 0; i < 3; ++i) runtime_.Frame();
        for (FishZone* zone : zones) fish_ += zone->Spawned.size();
    }

    void Frame() { runtime_.Frame(); }
    size_t fish() const { return fish_; }
    b2World& world() { return Engine::PhysicsWorld::Of(runtime_.scene()).world(); }

private:
    static Engine::RuntimeOptions Options() {
        Engine::RuntimeOptions options;
        options.frameTime = kFrameTime;
        return options;
    }
    // Keeps each zone's share of the shipped counts, one rare fish in ten.
    static void Spread(std::vector<FishZone*>& zones, int total) {
        int shipped = 0;
        for (FishZone* zone : zones) shipped += zone->fishNumber + zone->fishRareNumber;
        int left = total;
        for (size_t i = 0; i < zones.size(); ++i) {
            FishZone& zone = *zones[i];
            const int share = i + 1 == zones.size()
                                  ? left
                                  : static_cast<int>(std::lround(static_cast<double>(total) *
                                                                 (zone.fishNumber + zone.fishRareNumber) / shipped));
            zone.fishRareNumber = share / 10;
            zone.fishNumber = share - zone.fishRareNumber;
            left -= share;
        }
    }

    Engine::Runtime runtime_;
    size_t fish_ = 0;
};

// A copy of a Box2D world made with nothing but Box2D, stepped by hand.
class BareWorld {
public:
    explicit BareWorld(b2World& from) : world_(from.GetGravity()) {
        std::vector<std::pair<b2Body*, b2Body*>> copies;
        for (b2Body* body = from.GetBodyList(); body; body = body->GetNext()) {
            b2BodyDef def;
            def.type = body->GetType();
            def.position = body->GetPosition();
            def.angle = body->GetAngle();
            def.fixedRotation = body->IsFixedRotation();
            def.gravityScale = body->GetGravityScale();
            def.allowSleep = body->IsSleepingAllowed();
            def.linearDamping = body->GetLinearDamping();
            def.angularDamping = body->GetAngularDamping();
            b2Body* copy = world_.CreateBody(&def);
            bool fish = false;
            for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fixture;
                fixture.shape = f->GetShape();
                fixture.isSensor = f->IsSensor();
                fixture.filter = f->GetFilterData();
                fixture.density = f->GetDensity();
                copy->CreateFixture(&fixture);
                fish = fish || (f->GetFilterData().categoryBits & 0x0002) != 0;
            }
            b2MassData mass;
            body->GetMassData(&mass);
            if (def.type == b2_dynamicBody) copy->SetMassData(&mass);
            copies.emplace_back(body, copy);
            if (fish) swimmers_.push_back({copy, (swimmers_.size() % 2 ? 2.0f : -2.0f)});
        }
        auto copyOf = [&copies](b2Body* original) {
            for (auto& [from, to] : copies)
                if (from == original) return to;
            return static_cast<b2Body*>(nullptr);
        };
        for (b2Joint* joint = from.GetJointList(); joint; joint = joint->GetNext()) {
            if (joint->GetType() != e_revoluteJoint) continue;
            auto* hinge = static_cast<b2RevoluteJoint*>(joint);
            b2RevoluteJointDef def;
            def.bodyA = copyOf(hinge->GetBodyA());
            def.bodyB = copyOf(hinge->GetBodyB());
            def.localAnchorA = hinge->GetLocalAnchorA();
            def.localAnchorB = hinge->GetLocalAnchorB();
            def.referenceAngle = hinge->GetReferenceAngle();
            def.collideConnected = hinge->GetCollideConnected();
            world_.CreateJoint(&def);
        }
    }

    // What one frame asks of physics: every fish put where its patrol took it, then the steps the
    // frame's time is worth.
    void Frame() {
        const float dt = static_cast<float>(kFrameTime);
        for (Swimmer& s : swimmers_) {
            b2Vec2 p = s.body->GetPosition();
            p.x += s.speed * dt;
            if (std::fabs(p.x) > FishScript::kTurnX) s.speed = -s.speed;
            s.body->SetTransform(p, s.body->GetAngle());
            s.body->SetAwake(true);
        }
        accumulator_ += kFrameTime;
        while (accumulator_ >= Engine::Time::kFixedDeltaTime - 1e-9) {
            accumulator_ -= Engine::Time::kFixedDeltaTime;
            world_.Step(Engine::Time::kFixedDeltaTime, 8, 3);
        }
    }
    size_t bodies() const { return static_cast<size_t>(world_.GetBodyCount()); }

private:
    struct Swimmer {
        b2Body* body;
        float speed;
    };
    b2World world_;
    std::vector<Swimmer> swimmers_;
    double accumulator_ = 0.0;
};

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
