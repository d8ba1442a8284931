#include "app/Demo.h"

#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "ui/UiComponents.h"
#include "audio/AudioComponents.h"
#include "core/CoreComponents.h"
#include "data/DataComponents.h"
#include "lobby/LobbyComponents.h"
#include "profile/ProfileComponents.h"
#include "text/TextComponents.h"
#include "platform/headless/HeadlessPlatform.h"

namespace rr::app {
namespace {

using engine::Component;
using engine::Routine;
using engine::TypeBuilder;
using engine::WaitSeconds;

// Turns its node at a steady rate.
class DemoSpinner : public Component {
public:
    float degreesPerSecond = 90.0f;
    static void Reflect(TypeBuilder<DemoSpinner>& t) { t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond); }
    void Update() override { node()->Rotate(glm::vec3(0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f)); }
};

// Tells, once a second of game time, where the target stands.
class DemoReporter : public Component {
public:
    engine::Ref<engine::Node> target;
    int reports = 3;
    static void Reflect(TypeBuilder<DemoReporter>& t) {
        t.Field("target", &DemoReporter::target).Field("reports", &DemoReporter::reports);
        t.Call("OnDemoEnd", &DemoReporter::OnDemoEnd);
    }
    void Start() override {
        std::printf("demo: scene \"%s\" started with %d root nodes\n", engine::Engine::Current().activeSceneName().c_str(),
                    static_cast<int>(engine::Engine::Current().roots().size()));
        StartRoutine(Report());
    }
    Routine Report() {
        for (int i = 1; i <= reports; ++i) {
            co_await WaitSeconds(1.0);
            if (engine::Node* t = target.get()) {
                glm::vec3 e = t->eulerAngles();
                std::printf("demo: t=%.2fs frame %lld: %s turned to %.1f degrees\n", engine::Time::time(),
                            static_cast<long long>(engine::Time::frameCount()), t->name().c_str(), e.y);
            }
        }
        Invoke("OnDemoEnd", 0.5f);
    }
    void OnDemoEnd() {
        std::printf("demo: finished at t=%.2fs\n", engine::Time::time());
        finished = true;
    }
    bool finished = false;
};

}  // namespace

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    ui::RegisterUiComponents();
    RegisterCoreComponents();
    RegisterTextComponents();
    RegisterDataComponents();
    RegisterProfileComponents();
    RegisterAudioComponents();
    RegisterLobbyComponents();
    engine::RegisterComponent<DemoSpinner>("DemoSpinner");
    engine::RegisterComponent<DemoReporter>("DemoReporter");
}

bool StartFirstScene(engine::Engine& engine, const Options&) {
    if (!engine.LoadScene("Demo")) {
        std::fprintf(stderr, "riflerange: the demo scene cannot be loaded\n");
        return false;
    }
    return true;
}

int RunDemo(const Options& options) {
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    if (!StartFirstScene(engine, options)) return 1;
    auto* reporter = engine.FindObjectOfType<DemoReporter>();
    int limit = options.frames > 0 ? options.frames : 60 * 10;
    bool done = platform.RunUntil([&] { return reporter != nullptr && reporter->finished; }, limit);
    std::printf("demo: %lld frames, %.2f s of game time%s\n", static_cast<long long>(engine.time().frameCount),
                engine.time().time, done ? "" : " (stopped at the frame limit)");
    return 0;
}

}  // namespace rr::app
