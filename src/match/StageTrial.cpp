/*
 * Plays one stage from a fresh profile to its end and reads the outcome off the match. The set-up
 * fills the shared state in Common and GameManager before the scene is loaded, then the bot drives
 * the engine frame by frame until the match reports its end or the frame limit runs out. A set-up
 * step that fails returns the trial with its defaults, so finished stays false.
 */
#include "match/StageTrial.h"

#include <algorithm>
#include <memory>

#include "core/Common.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "match/AimBot.h"
#include "match/InGameManager.h"
#include "match/StageControllerBase.h"
#include "match/StageRewardRules.h"
#include "platform/headless/HeadlessPlatform.h"
#include "profile/UserInfo.h"
#include "shooting/GunBaseController.h"
#include "shooting/PlayerManager.h"

namespace rr {

StageTrial PlayStageTrial(platform::HeadlessPlatform& platform, int index, std::uint32_t seed,
                          const TrialAim& aim, int maxFrames) {
    StageTrial trial;
    trial.index = index;
    trial.seed = seed;
    engine::Engine& engine = platform.engine();
    GameDataBase* data = GameDataBase::GetInstance();
    if (data == nullptr) return trial;
    if (data->stageDatase.empty()) data->LoadData();
    auto& stages = data->stageDatase;
    auto found = stages.find(index);
    if (found == stages.end() || !found->second) return trial;

    // Seeded before the scene loads, so that draws made while it loads repeat for the same seed
    // too; the bot gets the seed separately.
    engine.random().Seed(seed);
    // A fresh profile at this stage's frontier: default rifle and bullet, so only the tutorial is one.
    Common::mainUserInfo = std::make_shared<UserInfo>();
    Common::mainUserInfo->currentStageIndex = index;
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
    Common::nowStageData = found->second;
    if (!engine.LoadScene(found->second->mapSceneName)) return trial;

    AimBot bot(platform, seed);
    bot.aimError = aim.error;
    bot.aimErrorPerUnit = aim.errorPerUnit;
    bot.windLeadShare = aim.windLeadShare;
    double startedAt = -1.0;
    // The limit keeps a match that never ends from looping forever; the default of 60 * 60 * 10 is
    // 36000 frames.
    for (int frame = 0; frame < maxFrames; ++frame) {
        bot.Frame();
        // Fetched anew after each frame, because there may be no match yet; such frames still
        // count towards the limit.
        InGameManager* match = Common::InGmaeManager.get();
        if (match == nullptr) continue;
        // A negative value means not started yet, so only the first frame with isGameStart sets
        // the time.
        if (startedAt < 0.0 && match->isGameStart) startedAt = engine.time().time;
        if (!match->isGamePlaying && match->gameFlowState == InGameFlowState::End) {
            trial.finished = true;
            break;
        }
    }
    InGameManager* match = Common::InGmaeManager.get();
    StageControllerBase* controller = match != nullptr ? match->stageController.get() : nullptr;
    if (controller == nullptr) return trial;
    const StageData& stage = *found->second;
    trial.endState = controller->stageEndState;
    trial.score = controller->currentScore;
    // The score alone is not enough: a failed attempt gets no medal even with a score above
    // score0.
    trial.medal = trial.endState == StageEndState::Success ? StageRewardRules::MedalFor(stage, trial.score)
                                                           : MedalType::Size;
    trial.shots = static_cast<int>(bot.shots().size());
    if (PlayerManager* player = match->mainPlayer.get())
        if (GunBaseController* gun = player->equipGunController.get())
            trial.bulletsLeft = gun->remainBulletCount;
    if (startedAt >= 0.0) trial.secondsUsed = static_cast<float>(engine.time().time - startedAt);
    trial.timedOut = controller->isTimeOut;
    // A limitTime of 0 means the stage has no clock, and a clock that overran by a fraction of a
    // frame is reported as 0.
    trial.clockLeft = stage.limitTime != 0 ? std::max(0.0f, controller->remainTime) : 0.0f;
    return trial;
}

}  // namespace rr
