/*
 * Dresses one list button either as a time race, from its record and the player's progress, or as
 * the mini game, and passes its touches on to a listener. SetButton and SetMiniGameButton are the
 * two alternative ways to fill it; the first keeps the record and the second drops it. Widget
 * references are tested before use, so a button lacking some of them still works.
 */
#include "lobby/SingleModeButtonController.h"

#include <utility>

#include "core/Common.h"
#include "core/Format.h"
#include "data/SingleModeData.h"
#include "engine/TypeRegistry.h"
#include "lobby/LobbyUi.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextureWidget.h"

namespace rr {

// The race record is not registered, because SetButton supplies it at run time.
void SingleModeButtonController::Reflect(engine::TypeBuilder<SingleModeButtonController>& t) {
    t.Field("eventListener", &SingleModeButtonController::eventListener)
        .Field("touchedEventFuncName", &SingleModeButtonController::touchedEventFuncName)
        .Field("modeNameLabel", &SingleModeButtonController::modeNameLabel)
        .Field("bestScoreLabel", &SingleModeButtonController::bestScoreLabel)
        .Field("limitStageLabel", &SingleModeButtonController::limitStageLabel)
        .Field("lockButton", &SingleModeButtonController::lockButton)
        .Field("bgTexture", &SingleModeButtonController::bgTexture)
        .Field("button", &SingleModeButtonController::button);
    t.Call("OnTouchedButton", &SingleModeButtonController::OnTouchedButton);
}

void SingleModeButtonController::SetButton(std::shared_ptr<const SingleModeData> data) {
    singleModeData = std::move(data);
    // Null data clears the stored record but leaves the widgets showing what they had.
    if (!singleModeData) return;
    const SingleModeData& race = *singleModeData;
    const UserInfo* user = Common::mainUserInfo.get();
    // Without a profile the frontier is 0, so only races with a limit stage of 0 or less are open.
    const int frontier = user != nullptr ? user->currentStageIndex : 0;
    if (limitStageLabel)
        limitStageLabel->SetText(FormatText(StringDatabase::GetString("UI_InGame_Stage"), {race.limitStage}));
    // Reaching the limit stage is enough: limit 10 is locked at frontier 9 and open at 10.
    const bool open = race.limitStage <= frontier;
    lobby_ui::SetActive(lockButton.get(), !open);
    if (button) button->SetIsEnabled(open);
    if (modeNameLabel)
        modeNameLabel->SetText(StringDatabase::GetString("UI_SingleMode_" + std::to_string(race.index)));
    // The score stays 0 when there is no profile or its score array does not reach this race's
    // index.
    int best = 0;
    if (user != nullptr && race.index >= 0 &&
        static_cast<std::size_t>(race.index) < user->singleModeBestScore.size())
        best = user->singleModeBestScore[static_cast<std::size_t>(race.index)];
    if (bestScoreLabel) bestScoreLabel->SetText(std::to_string(best));
    if (bgTexture) bgTexture->SetTexturePath("Graphics/Texture/" + race.stagePrefName);
}

void SingleModeButtonController::SetMiniGameButton() {
    singleModeData.reset();
    lobby_ui::SetActive(lockButton.get(), false);
    if (button) button->SetIsEnabled(true);
    if (modeNameLabel) modeNameLabel->SetText("MINIGAME");
    if (bestScoreLabel) lobby_ui::SetActive(bestScoreLabel->node(), false);
    // The title has no field of its own, so it is looked up by node name and hidden along with the
    // score.
    if (engine::Node* best = node()->Find("BestScoreTitle")) lobby_ui::SetActive(best, false);
    if (bgTexture) bgTexture->SetTexturePath("Graphics/Texture/Stage_MiniGame_0");
}

void SingleModeButtonController::OnTouchedButton() {
    engine::Node* listener = eventListener.get();
    if (listener == nullptr || touchedEventFuncName.empty()) return;
    engine::SendMessage(listener, touchedEventFuncName, engine::CallArg(node()));
}

}  // namespace rr
