/*
 * Plays the game without a window and holds the set-up for starting a stage or the first scene.
 * RunDemo picks a runner by the autoplay word: a single stage is played here by the aim bot, other
 * known words go to runners of their own, and the rest run the Demo scene. Component types are
 * registered before a scene is loaded, because scene files name them. PlayStage starts its stage
 * through StartStage and then reads the stage and the match back from Common. In the Demo scene a
 * DemoReporter prints its lines and raises a flag, which RunDemo polls to know when to stop.
 */
#include "app/Demo.h"
#include "app/BootAutoplay.h"
#include "app/DuelAutoplay.h"
#include "app/LobbyAutoplay.h"
#include "app/ShopAutoplay.h"
#include "app/StagesAutoplay.h"

#include "app/DataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/AudioComponents.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "core/GameManager.h"
#include "data/DataComponents.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/EngineComponents.h"
#include "engine/Paths.h"
#include "lobby/LobbyComponents.h"
#include "lobby/MainLobbyController.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/MatchComponents.h"
#include "match/StageControllerBase.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/Prefs.h"
#include "profile/ProfileComponents.h"
#include "profile/UserInfo.h"
#include "shooting/ShootingComponents.h"
#include "text/TextComponents.h"
#include "ui/UiComponents.h"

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
    static void Reflect(TypeBuilder<DemoSpinner>& t) {
        t.Field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
    }
    void Update() override {
        // Scaling by the frame's time keeps the rate the same at any frame length: 90 degrees per
        // second over a frame of 1/60 s is 1.5 degrees.
        node()->Rotate(glm::vec3(0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f));
    }
};

// Tells, once a second of game time, where the target stands.
class DemoReporter : public Component {
  public:
    engine::Ref<engine::Node> target;
    int reports = 3;
    static void Reflect(TypeBuilder<DemoReporter>& t) {
        t.Field("target", &DemoReporter::target).Field("reports", &DemoReporter::reports);
        // Invoke in Report asks for the method by this string, so the two spellings must stay the
        // same.
        t.Call("OnDemoEnd", &DemoReporter::OnDemoEnd);
    }
    void Start() override {
        std::printf("demo: scene \"%s\" started with %d root nodes\n",
                    engine::Engine::Current().activeSceneName().c_str(),
                    static_cast<int>(engine::Engine::Current().roots().size()));
        StartRoutine(Report());
    }
    Routine Report() {
        for (int i = 1; i <= reports; ++i) {
            co_await WaitSeconds(1.0);
            // Looked up anew each second; when there is no target the line is left out, but the
            // second still counts as a report.
            if (engine::Node* t = target.get()) {
                glm::vec3 e = t->eulerAngles();
                std::printf("demo: t=%.2fs frame %lld: %s turned to %.1f degrees\n", engine::Time::time(),
                            static_cast<long long>(engine::Time::frameCount()), t->name().c_str(), e.y);
            }
        }
        // With 3 reports the end comes about 3.5 s after the start: three waits of 1 s and this
        // half second.
        Invoke("OnDemoEnd", 0.5f);
    }
    void OnDemoEnd() {
        std::printf("demo: finished at t=%.2fs\n", engine::Time::time());
        finished = true;
    }
    // RunDemo reads this after the scene is loaded; it is not reflected, so it starts out false.
    bool finished = false;
};

}  // namespace

void RegisterAllComponents() {
    RegisterGameComponents();
    engine::RegisterComponent<DemoSpinner>("DemoSpinner");
    engine::RegisterComponent<DemoReporter>("DemoReporter");
}

bool StartStage(engine::Engine& engine, int stageNumber) {
    Prefs::Initialize();
    GameDataBase* data = GameDataBase::GetInstance();
    // The tables are read only when they are still empty, so starting a further stage does not
    // read them again.
    if (data->stageDatase.empty()) data->LoadData();
    // Records are keyed from 0 while the player counts from 1: stage 1 is key 0. A request for
    // stage 0 looks for key -1 and ends in the message below.
    auto record = data->stageDatase.find(stageNumber - 1);
    if (record == data->stageDatase.end() || !record->second) {
        std::fprintf(stderr, "riflerange: there is no stage %d (the stages are 1 to %d)\n", stageNumber,
                     static_cast<int>(data->stageDatase.size()));
        return false;
    }
    // A profile already in memory is kept, with whatever it has gained in this session; it is
    // loaded only when there is none.
    if (!Common::mainUserInfo) {
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->LoadData();
    }
    if (!MainLobbyController::PlayStageDirectly(engine, record->second)) {
        std::fprintf(stderr, "riflerange: the map scene \"%s\" of stage %d cannot be loaded\n",
                     record->second->mapSceneName.c_str(), stageNumber);
        return false;
    }
    return true;
}

bool StartFirstScene(engine::Engine& engine, const Options&) {
    // The lobby opens on the player's own frontier; the profile is read there.
    if (engine.LoadScene("1_Lobby")) return true;
    // The Demo scene stands in when the lobby cannot be loaded; the message comes only when both
    // fail.
    if (!engine.LoadScene("Demo")) {
        std::fprintf(stderr, "riflerange: the demo scene cannot be loaded\n");
        return false;
    }
    return true;
}

namespace {

const char* EndStateName(StageEndState state) {
    switch (state) {
        case StageEndState::Success:
            return "Success";
        case StageEndState::Fail:
            return "Fail";
        default:
            return "NotYet";
    }
}

// Plays one stage with the aim bot, printing each shot and the end.
int PlayStage(const Options& options, int stageNumber) {
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    if (!StartStage(engine, stageNumber)) return 1;
    // Tells at once what was found while the data was loaded; the call after the match picks up
    // what came in during play.
    PrintStoreNotices(engine);
    // The bot gets the same seed as the engine's random numbers, so one option varies both.
    AimBot bot(platform, options.seed);
    bot.aimError = 0.01f;
    int shotNumber = 0;
    std::printf("stage %d: %s on %s\n", stageNumber, Common::nowStageData->stagePrefName.c_str(),
                Common::nowStageData->mapSceneName.c_str());
    bot.onShot = [&](const AimBot::Shot& shot) {
        ++shotNumber;
        std::printf("shot %d: wind (%.2f, %.2f) points %d%s running score %d\n", shotNumber, shot.wind.x,
                    shot.wind.y, shot.points,
                    shot.bonus > 0 ? (" bonus " + std::to_string(shot.bonus)).c_str() : "", shot.score);
    };
    // 60 * 60 * 10 is 36,000 frames, ten minutes of game time at 60 frames a second.
    const int limit = options.frames > 0 ? options.frames : 60 * 60 * 10;
    const bool ended = bot.PlayToEnd(limit);
    InGameManager* match = Common::InGmaeManager.get();
    // The match manager exists only once the map scene has set it up, so both it and its
    // controller are checked before the result is read.
    if (match == nullptr || !match->stageController) {
        std::printf("end: the stage did not start\n");
        return 1;
    }
    const StageData& stage = *Common::nowStageData;
    // score0 is printed twice because it is both the pass mark and the bronze mark.
    std::printf(
        "end: %s with %d points (pass %d, bronze/silver/gold %d/%d/%d) after %d shots, %.1f s of game "
        "time%s\n",
        EndStateName(match->stageController->stageEndState), match->stageController->currentScore,
        stage.score0, stage.score0, stage.score1, stage.score2, shotNumber, engine.time().time,
        ended ? "" : " (stopped at the frame limit)");
    PrintStoreNotices(engine);
    // Unsaved progress comes before the result of the play: the run then returns kExitNotSaved
    // even if the stage was played to its end.
    if (int status = SaveStatus(engine)) return status;
    // Tells whether the stage came to an end, not whether it was passed: a stage that ends in Fail
    // also gives 0.
    return ended ? 0 : 1;
}

}  // namespace

int RunDemo(const Options& options) {
    if (options.autoplay == "stage") {
        int number = 1;
        // atoi gives 0 for text that is not a number, and StartStage refuses stage 0.
        if (!options.autoplayArgs.empty()) number = std::atoi(options.autoplayArgs.front().c_str());
        return PlayStage(options, number);
    }
    if (options.autoplay == "demo") return PlayStage(options, 1);
    if (options.autoplay == "stages") return PlayStages(options);
    if (options.autoplay == "boot") return RunBootAutoplay(options);
    if (options.autoplay == "lobby") return PlayLobby(options);
    if (options.autoplay == "shop") return PlayShop(options);
    if (options.autoplay == "duel-ai" || options.autoplay == "offline-battle") return PlayDuel(options);
    if (options.autoplay == "duel-online") return PlayOnlineDuel(options);
    RegisterAllComponents();
    engine::Engine engine;
    engine.random().Seed(options.seed);
    platform::HeadlessPlatform platform(engine);
    if (!engine.LoadScene("Demo")) return 1;
    auto* reporter = engine.FindObjectOfType<DemoReporter>();
    int limit = options.frames > 0 ? options.frames : 60 * 10;
    // Without a reporter in the scene the condition never holds, and the run goes on to the frame
    // limit.
    bool done = platform.RunUntil([&] { return reporter != nullptr && reporter->finished; }, limit);
    std::printf("demo: %lld frames, %.2f s of game time%s\n",
                static_cast<long long>(engine.time().frameCount), engine.time().time,
                done ? "" : " (stopped at the frame limit)");
    return 0;
}

}  // namespace rr::app
