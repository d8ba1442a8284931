/*
 * Shows the player's level, gold and next stage, and starts that stage on request. Start makes
 * sure the shared stage table and profile exist before it fills the labels, so the scene also
 * works when it is entered directly. The labels and the play button both take their stage from
 * OfferedStage. PlayStage passes the choice on through the shared session state and then loads the
 * map scene.
 */
#include "match/InterimLobbyController.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/GameDataBase.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"

namespace rr {

void InterimLobbyController::Reflect(engine::TypeBuilder<InterimLobbyController>& t) {
    t.Field("levelLabel", &InterimLobbyController::levelLabel)
        .Field("goldLabel", &InterimLobbyController::goldLabel)
        .Field("stageLabel", &InterimLobbyController::stageLabel)
        .Field("playButtonLabel", &InterimLobbyController::playButtonLabel);
    t.Call("OnPlayStage", &InterimLobbyController::OnPlayStage)
        .Call("UpdateUserInfo", &InterimLobbyController::UpdateUserInfo);
}

void InterimLobbyController::Start() {
    GameDataBase* data = GameDataBase::GetInstance();
    if (data->stageDatase.empty()) {
        // Opened on its own, without the intro.
        Prefs::Initialize();
        data->LoadData();
    }
    // A profile already in memory is kept, so coming back to this scene does not reload it over
    // the session's progress.
    if (!Common::mainUserInfo) {
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->LoadData();
    }
    UpdateUserInfo();
    if (!SoundManager::Instance()->IsPlayBGM()) SoundManager::Instance()->PlayBGM(BGMSound::bgm_lobby);
}

const StageData* InterimLobbyController::OfferedStage() {
    const auto& stages = GameDataBase::GetInstance()->stageDatase;
    if (stages.empty() || !Common::mainUserInfo) return nullptr;
    const int last = stages.rbegin()->first;
    // With a last stage index of 99, a frontier of 100 is cut back to 99. A gap in the table gives
    // null, not the nearest stage.
    const int wanted = std::min(Common::mainUserInfo->currentStageIndex, last);
    auto found = stages.find(wanted);
    return found != stages.end() ? found->second.get() : nullptr;
}

void InterimLobbyController::UpdateUserInfo() {
    const UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    if (levelLabel) levelLabel->SetText("Lv " + std::to_string(user->level));
    if (goldLabel) goldLabel->SetText(FormatInteger(user->gold, "#,##0"));
    const StageData* stage = OfferedStage();
    // Indexes start at zero but the player reads from one: index 4 shows as "5", and no stage
    // shows as "-".
    const std::string number = stage != nullptr ? std::to_string(stage->index + 1) : "-";
    if (stageLabel) stageLabel->SetText(FormatText(StringDatabase::GetString("UI_InGame_Stage"), {number}));
    if (playButtonLabel)
        playButtonLabel->SetText(StringDatabase::GetString("UI_StageInfo_Start") + " " + number);
}

void InterimLobbyController::OnPlayStage() {
    const StageData* offered = OfferedStage();
    if (offered == nullptr) {
        engine::Log::Warning("InterimLobbyController: there is no stage to play");
        return;
    }
    // PlayStage needs the shared pointer, so the stage is looked up again. at() throws on a
    // missing key, so each stage must be stored under its own index.
    PlayStage(engine::Engine::Current(), GameDataBase::GetInstance()->stageDatase.at(offered->index));
}

bool InterimLobbyController::PlayStage(engine::Engine& engine,
                                       const std::shared_ptr<const StageData>& stage) {
    if (!stage) return false;
    // Stage and mode are set before the load, because match code reads them from these shared
    // places.
    Common::nowStageData = stage;
    GameManager::Instance()->gamePlayMode = GamePlayMode::Single_Stage;
    SoundManager::Instance()->StopBGM();
    if (engine.LoadScene(stage->mapSceneName)) return true;
    engine::Log::Error("InterimLobbyController: the map scene " + stage->mapSceneName + " cannot be loaded");
    return false;
}

}  // namespace rr
