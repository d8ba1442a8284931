// The match in motion: one frame of a busy stage, and how fast a whole stage simulates headless.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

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
#include "engine/Physics.h"
#include "lobby/LobbyComponents.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "shooting/BulletController.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingComponents.h"
#include "shooting/TargetBoardContatiner.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"

namespace {

// The wall time a single frame may take at 60 frames a second; BM_BusyStageFrame measures its
// frames against it.
constexpr double kFrameBudget = 1.0 / 60.0;

// A fresh engine over a temporary data folder with the shipped data, playing stage `index` of the data file.
class StageRun {
  public:
    // Puts the process-wide state in place step by step: the data folder before the engine, the
    // engine before the platform that refers to it, and the stage data before the scene is loaded.
    // A stage missing from the data, or a scene that does not load, leaves loaded_ false, so
    // callers must test loaded() before they play.
    explicit StageRun(int index) {
        std::string pattern = (std::filesystem::temp_directory_path() / "riflerange-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer; dir_ is then taken from what it returns.
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        rr::engine::Paths::SetDataDir(dir_);
        rr::engine::Log::SetPrintLevel(3);
        rr::RegisterGameComponents();
        engine_ = std::make_unique<rr::engine::Engine>();
        platform_ = std::make_unique<rr::platform::HeadlessPlatform>(*engine_);
        rr::Prefs::Initialize();
        rr::GameDataBase::GetInstance()->LoadData();
        rr::Common::mainUserInfo = std::make_shared<rr::UserInfo>();
        rr::Common::mainUserInfo->currentStageIndex = index;
        rr::GameManager::Instance()->gamePlayMode = rr::GamePlayMode::Single_Stage;
        auto& stages = rr::GameDataBase::GetInstance()->stageDatase;
        if (auto found = stages.find(index); found != stages.end()) {
            rr::Common::nowStageData = found->second;
            loaded_ = engine_->LoadScene(found->second->mapSceneName);
        }
    }
    // Tears down in the reverse order of construction: the platform refers to the engine and goes
    // first, then the shared profile and stage data, which outlive this object unless cleared
    // here. The folder goes last, once the engine is gone.
    ~StageRun() {
        platform_.reset();
        engine_.reset();
        rr::Common::mainUserInfo.reset();
        rr::Common::nowStageData.reset();
        // With an error code, remove_all reports a failed removal instead of throwing out of the
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    bool loaded() const { return loaded_; }
    rr::engine::Engine& engine() { return *engine_; }
    rr::platform::HeadlessPlatform& platform() { return *platform_; }
    rr::InGameManager* match() { return rr::Common::InGmaeManager.get(); }

  private:
    std::filesystem::path dir_;
    std::unique_ptr<rr::engine::Engine> engine_;
    std::unique_ptr<rr::platform::HeadlessPlatform> platform_;
    bool loaded_ = false;
};

// Twenty boards moving on paths across the range, and a bullet that flies on (fired over the boards, it
// never meets a collider): the heaviest steady frame of a stage.
void BM_BusyStageFrame(benchmark::State& state) {
    StageRun run(1);
    // The match pointer can still be null, so the condition tests it before it reads isGameStart.
    if (!run.loaded() ||
        !run.platform().RunUntil([&] { return run.match() && run.match()->isGameStart; }, 600)) {
        state.SkipWithError("the stage did not start");
        return;
    }
    rr::InGameManager* match = run.match();
    rr::engine::Node* stage = match->stageObject();
    const rr::engine::Node* board = nullptr;
    // Only the first container found is wanted, as the pattern for the copies below.
    for (rr::TargetBoardContatiner* container : stage->GetComponentsInChildren<rr::TargetBoardContatiner>()) {
        board = container->node();
        break;
    }
    if (board == nullptr) {
        state.SkipWithError("the stage has no board");
        return;
    }
    // The copies form a diagonal: x goes from -4.0 to 3.6 in steps of 0.4 and z from 8 to 27 in
    // steps of 1, so no two boards share a place.
    for (int i = 0; i < 20; ++i) {
        rr::engine::Node* copy = run.engine().Instantiate(*board, stage);
        copy->SetPosition(
            glm::vec3(-4.0f + 0.4f * static_cast<float>(i), 0.0f, 8.0f + static_cast<float>(i)));
        auto* container = copy->GetComponent<rr::TargetBoardContatiner>();
        rr::engine::Node* path = run.engine().CreateNode("Path", copy);
        // The path's ends lie two units to either side of the copy, so the first board, at x -4,
        // has its ends at -6 and -2.
        run.engine().CreateNode("A", path)->SetPosition(copy->position() + glm::vec3(-2.0f, 0.0f, 0.0f));
        run.engine().CreateNode("B", path)->SetPosition(copy->position() + glm::vec3(2.0f, 0.0f, 0.0f));
        container->objectPivot = copy->childCount() > 0 ? copy->child(0) : copy;
        container->pathContainer = path;
        container->moveSpeed = 1.5f;
        container->loopType = rr::engine::LoopType::pingPong;
        container->ResetMovePotision();
        container->StopMoveTarget(false);
    }
    rr::engine::Node* bulletNode = run.engine().CreateNode("BenchBullet");
    bulletNode->SetPosition(glm::vec3(0.0f, 1.5f, 0.5f));
    bulletNode->AddComponent<rr::engine::Rigidbody>();
    auto* bullet = bulletNode->AddComponent<rr::BulletController>();
    // This bullet is built by hand, so it borrows the follow camera that the match's player
    // already has.
    bullet->bulletFollowCamera = match->mainPlayer->bulletFollowCamera;
    bullet->ShotBullet(glm::vec3(0.0f, 20.0f, 22.0f), 0.0f, glm::vec3(1.0f, 0.0f, 0.0f), false,
                       glm::vec3(0.0f));
    for (auto _ : state) {
        run.platform().Frame();
        // Frames after a landing would be lighter and pull the mean down, so the run is given up
        // as an error instead.
        if (!bullet->isFlyBullet) {
            state.SkipWithError("the bullet landed");
            break;
        }
    }
    // The inverted rate is measured time divided by the budget of all the frames: 600 frames have
    // a budget of 10 seconds, so 1.2 seconds spent on them gives 0.12, or 12% of each frame's
    // share.
    state.counters["frame_fraction"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudget,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BusyStageFrame)->Unit(benchmark::kMicrosecond);

// A whole stage played by the aim bot, from the loaded scene to the result.
void BM_WholeStageHeadless(benchmark::State& state) {
    double simulated = 0.0;
    for (auto _ : state) {
        // Loading the stage and building the bot stay off the clock; only the play itself is
        // timed.
        state.PauseTiming();
        auto run = std::make_unique<StageRun>(static_cast<int>(state.range(0)));
        rr::AimBot bot(run->platform());
        state.ResumeTiming();
        // Only the difference from this reading is counted, so the engine's clock need not stand
        // at zero here.
        const double before = run->engine().time().time;
        // The limit of 60 * 600 is 36,000 frames, ten minutes of play at 60 a second, so a stage
        // that never ends cannot hang the benchmark.
        if (!run->loaded() || !bot.PlayToEnd(60 * 600)) {
            state.SkipWithError("the stage did not finish");
            break;
        }
        simulated += run->engine().time().time - before;
        state.PauseTiming();
        // Resetting here keeps the teardown off the clock and clears the shared state before the
        // next pass builds its own StageRun.
        run.reset();
        state.ResumeTiming();
    }
    // Game seconds per second of wall time: 90 simulated seconds played in half a second give 180.
    state.counters["sim_s_per_wall_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
// The argument is the stage index given to StageRun. UseRealTime makes the rate above divide by
// wall time rather than processor time.
BENCHMARK(BM_WholeStageHeadless)->Arg(1)->Arg(40)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
