// Frames per second of the desktop window on a busy stage: the aim bot plays while every frame is drawn
// at 540 x 960 into a hidden window and presented. Run under a display; on Xvfb this measures Mesa's software
// renderer. A window that only clears and presents is measured beside it as the renderer's ceiling; `make
// bench` runs them on two cores and on all.
#ifdef RR_HAVE_SDL
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "audio/AudioComponents.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "lobby/LobbyComponents.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingComponents.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"

namespace {

// Seven boards standing and moving on the desert range: one of the fullest stages of the data file.
constexpr int kBusyStageIndex = 293;

// A hidden window and a fresh engine over a temporary data folder, with stage `index` loaded.
class WindowedStage {
  public:
    explicit WindowedStage(int index) {
        std::string pattern = (std::filesystem::temp_directory_path() / "riflerange-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        rr::engine::Paths::SetDataDir(dir_);
        rr::engine::Log::SetPrintLevel(3);
        rr::RegisterGameComponents();
        rr::platform::SdlWindow::Options options;
        options.visible = false;
        if (!window_.Open(options, error_) || !renderer_.Initialise(error_)) return;
        SDL_GL_SetSwapInterval(0);
        engine_ = std::make_unique<rr::engine::Engine>();
        engine_->input().SetScreenSize(window_.drawableWidth(), window_.drawableHeight());
        platform_ = std::make_unique<rr::platform::HeadlessPlatform>(*engine_);
        bot_ = std::make_unique<rr::AimBot>(*platform_);
        rr::Prefs::Initialize();
        rr::GameDataBase::GetInstance()->LoadData();
        rr::Common::mainUserInfo = std::make_shared<rr::UserInfo>();
        rr::Common::mainUserInfo->currentStageIndex = index;
        rr::GameManager::Instance()->gamePlayMode = rr::GamePlayMode::Single_Stage;
        auto& stages = rr::GameDataBase::GetInstance()->stageDatase;
        auto found = stages.find(index);
        if (found == stages.end()) {
            error_ = "no stage " + std::to_string(index);
            return;
        }
        rr::Common::nowStageData = found->second;
        if (!engine_->LoadScene(found->second->mapSceneName)) error_ = "the map scene did not load";
    }
    ~WindowedStage() {
        bot_.reset();
        platform_.reset();
        engine_.reset();
        rr::Common::mainUserInfo.reset();
        rr::Common::nowStageData.reset();
        rr::Common::InGmaeManager.reset();
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    const std::string& error() const { return error_; }
    // One frame as the window shows it: the bot's touches, the game's frame, the drawing, presented.
    void Frame(bool step = true) {
        if (step) bot_->Frame();
        renderer_.Render(*engine_, window_.drawableWidth(), window_.drawableHeight());
        Present();
    }
    void Present() {
        window_.SwapBuffers();
        glFinish();
    }
    bool Started() const {
        rr::InGameManager* match = rr::Common::InGmaeManager.get();
        return match != nullptr && match->isGameStart;
    }
    const rr::platform::GlRenderer& renderer() const { return renderer_; }
    rr::platform::GlRenderer& renderer() { return renderer_; }
    rr::AimBot& bot() { return *bot_; }
    // Steps the game (no drawing) until `done`, at most `frames` frames.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            bot_->Frame();
            if (done()) return true;
        }
        return false;
    }
    std::string Label() const {
        const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        return std::to_string(window_.drawableWidth()) + "x" + std::to_string(window_.drawableHeight()) +
               " on " + (name != nullptr ? name : "?");
    }

  private:
    std::filesystem::path dir_;
    std::string error_;
    rr::platform::SdlWindow window_;
    rr::platform::GlRenderer renderer_;
    std::unique_ptr<rr::engine::Engine> engine_;
    std::unique_ptr<rr::platform::HeadlessPlatform> platform_;
    std::unique_ptr<rr::AimBot> bot_;
};

// Each frame's wall time, for the median and the worst beside the mean the harness gives.
class FrameClock {
  public:
    void Start() { start_ = std::chrono::steady_clock::now(); }
    void Stop() {
        times_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
    }
    void Report(benchmark::State& state) {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        state.counters["median_ms"] = times_[times_.size() / 2];
        state.counters["worst_ms"] = times_.back();
    }

  private:
    std::chrono::steady_clock::time_point start_;
    std::vector<double> times_;
};

// This process's resident memory now, in MiB (the renderer's pictures, Mesa's drawing states, fonts); it
// includes whatever benchmarks run before in the same process left behind, so read it on a filtered run.
double ResidentMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0.0;
}

void Report(benchmark::State& state, const WindowedStage& stage, FrameClock& clock) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshes"] = stage.renderer().stats().meshes;
    state.counters["resident_MiB"] = ResidentMiB();
    clock.Report(state);
    state.SetLabel(stage.Label());
}

// The stage being played: aiming through the scope, bullets in flight, boards reacting, popups.
void BM_RenderBusyStagePlayed(benchmark::State& state) {
    WindowedStage stage(kBusyStageIndex);
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    for (int i = 0; i < 600 && !stage.Started(); ++i)
        stage.Frame();
    FrameClock clock;
    for (auto _ : state) {
        clock.Start();
        stage.Frame();
        clock.Stop();
    }
    Report(state, stage, clock);
}
BENCHMARK(BM_RenderBusyStagePlayed)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

// Drawing alone, the game standing still: what the renderer costs without the frame's logic.
void BM_RenderBusyStageStill(benchmark::State& state) {
    WindowedStage stage(kBusyStageIndex);
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    for (int i = 0; i < 600 && !stage.Started(); ++i)
        stage.Frame();
    FrameClock clock;
    for (auto _ : state) {
        clock.Start();
        stage.Frame(false);
        clock.Stop();
    }
    Report(state, stage, clock);
}
BENCHMARK(BM_RenderBusyStageStill)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ceiling on this machine and renderer: the same window cleared and presented, nothing drawn.
void BM_RenderClearAndSwapReference(benchmark::State& state) {
    WindowedStage stage(kBusyStageIndex);
    if (!stage.error().empty()) {
        state.SkipWithError(stage.error().c_str());
        return;
    }
    FrameClock clock;
    for (auto _ : state) {
        clock.Start();
        glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        stage.Present();
        clock.Stop();
    }
    Report(state, stage, clock);
}
BENCHMARK(BM_RenderClearAndSwapReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// From nothing to the busy stage's first frame on screen: window, GL context, shaders, the data tables,
// the map scene and its pictures, and that frame drawn.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        auto stage = std::make_unique<WindowedStage>(kBusyStageIndex);
        if (!stage->error().empty()) {
            state.SkipWithError(stage->error().c_str());
            return;
        }
        stage->Frame(false);
        state.PauseTiming();
        stage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Where a frame's shading goes: every draw of one frame counted by an occlusion query (the fragments that
// passed the depth test), summed by what drew them and printed dearest first, for a frame in play, one
// through the scope and the result screen. The counters give each frame's total in screens.
void PrintDrawCosts(const char* frame, rr::platform::GlRenderer& renderer, int width, int height,
                    benchmark::State& state, const char* counter) {
    std::map<std::string, std::pair<long long, int>> byWhat;
    long long total = 0;
    for (const auto& cost : renderer.drawCosts()) {
        auto& entry = byWhat[cost.what];
        entry.first += cost.fragments;
        entry.second += 1;
        total += cost.fragments;
    }
    std::vector<std::pair<std::string, std::pair<long long, int>>> sorted(byWhat.begin(), byWhat.end());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    const double screen = static_cast<double>(width) * height;
    std::printf("== %s: %lld fragments (%.2f screens) in %zu draws\n", frame, total,
                static_cast<double>(total) / screen, renderer.drawCosts().size());
    for (std::size_t i = 0; i < sorted.size() && i < 40; ++i)
        std::printf("%10lld %5.2f %3d  %s\n", sorted[i].second.first,
                    static_cast<double>(sorted[i].second.first) / screen, sorted[i].second.second,
                    sorted[i].first.c_str());
    state.counters[counter] = static_cast<double>(total) / screen;
}

void BM_RenderFragmentsPerDraw(benchmark::State& state) {
    for (auto _ : state) {
        WindowedStage stage(kBusyStageIndex);
        if (!stage.error().empty()) {
            state.SkipWithError(stage.error().c_str());
            return;
        }
        const int width = 540, height = 960;
        auto match = [] { return rr::Common::InGmaeManager.get(); };
        auto scoped = [&] {
            rr::PlayerManager* player = match() != nullptr ? match()->mainPlayer.get() : nullptr;
            return player != nullptr && player->playerState == rr::PlayerActionState::FireReady &&
                   player->playerCamera && player->playerCamera->fieldOfView <= 30.0f;
        };
        auto flying = [&] {
            return match() != nullptr && match()->gameFlowState == rr::InGameFlowState::FlyBullet;
        };
        auto counted = [&](const char* name, const char* counter) {
            stage.renderer().SetCountFragments(true);
            stage.Frame(false);
            stage.renderer().SetCountFragments(false);
            PrintDrawCosts(name, stage.renderer(), width, height, state, counter);
        };
        stage.bot().aimError = 0.01f;
        stage.Frame(false);
        if (!stage.RunUntil([&] { return stage.Started(); }, 60 * 20)) {
            state.SkipWithError("the match did not start");
            return;
        }
        stage.RunUntil([] { return false; }, 30);
        counted("at rest", "rest_screens");
        stage.RunUntil(scoped, 60 * 30);
        stage.RunUntil([] { return false; }, 20);
        counted("through the scope", "scope_screens");
        stage.RunUntil(flying, 60 * 30);
        stage.RunUntil([] { return false; }, 12);
        counted("following the bullet", "flight_screens");
        stage.bot().PlayToEnd(60 * 240);
        stage.RunUntil([] { return false; }, 90);
        counted("the result", "result_screens");
    }
}
BENCHMARK(BM_RenderFragmentsPerDraw)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
#endif
