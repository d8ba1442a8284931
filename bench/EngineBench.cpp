#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/Engine.h"
#include "engine/Physics.h"

namespace {

using rr::engine::Engine;
using rr::engine::Node;

// The least a per-frame behaviour can do, so the frame's own cost shows.
class Ticker : public rr::engine::Component {
  public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

void BM_FrameWithThousandUpdatingNodes(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < 1000; ++i)
        engine.CreateNode("Node" + std::to_string(i))->AddComponent<Ticker>();
    engine.Step(1.0f / 60.0f);  // Starts out of the way
    for (auto _ : state)
        engine.Step(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWithThousandUpdatingNodes)->Unit(benchmark::kMicrosecond);

// A range of 100 round boards of five nested rings each (500 disc colliders) spread over the lanes and the
// depth of the range, turned and scaled a little, and 10,000 shots from the firing line toward them.
void BM_RaycastAgainstFiveHundredColliders(benchmark::State& state) {
    Engine engine;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> lane(-15.0f, 15.0f), height(0.5f, 3.0f), depth(10.0f, 60.0f);
    std::uniform_real_distribution<float> turn(-20.0f, 20.0f), size(0.8f, 1.5f);
    for (int b = 0; b < 100; ++b) {
        Node* board = engine.CreateNode("Board");
        board->SetPosition({lane(random), height(random), depth(random)});
        board->SetEulerAngles({turn(random), turn(random), turn(random)});
        float s = size(random);
        board->SetLocalScale({s, s, s});
        for (int ring = 0; ring < 5; ++ring) {
            Node* piece = engine.CreateNode(std::to_string(10 - ring), board);
            piece->AddComponent<rr::engine::DiscCollider>()->radius = 0.2f * static_cast<float>(ring + 1);
        }
    }
    const int kRays = 10000;
    std::vector<glm::vec3> directions;
    std::uniform_real_distribution<float> aimX(-0.3f, 0.3f), aimY(-0.05f, 0.08f);
    for (int i = 0; i < kRays; ++i)
        directions.push_back(glm::normalize(glm::vec3(aimX(random), aimY(random), 1.0f)));
    const glm::vec3 muzzle(0.0f, 1.5f, 0.0f);

    int hits = 0;
    for (auto _ : state) {
        for (const glm::vec3& direction : directions) {
            auto hit = rr::engine::Physics::Raycast(muzzle, direction, 100.0f);
            if (hit) ++hits;
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetItemsProcessed(state.iterations() * kRays);
    state.counters["colliders"] =
        static_cast<double>(engine.Service<rr::engine::PhysicsWorld>().colliderCount());
    state.counters["hit_fraction"] =
        static_cast<double>(hits) /
        static_cast<double>(state.iterations() * static_cast<std::int64_t>(kRays));
    // Seconds per ray (shown with an SI prefix: 10u = 10 microseconds).
    state.counters["per_ray"] =
        benchmark::Counter(static_cast<double>(kRays),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RaycastAgainstFiveHundredColliders)->Unit(benchmark::kMillisecond);

}  // namespace
