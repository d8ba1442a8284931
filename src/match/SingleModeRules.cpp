/*
 * Drives an attempt with a single shooter, whether a numbered stage, the time race or the mini
 * game. Set-up shows the main player and fills the top display of the mode; StartState then plays
 * the intro, hands over control and starts the stage controller's per-frame loop. While the
 * attempt runs, AddScore feeds the controller's total and the display, AfterArrival returns the
 * flow to Wait, and Update watches for a stage that has run out of targets. The state is held by
 * InGameManager and the stage controller, so these methods keep nothing of their own between
 * calls.
 */
#include "match/SingleModeRules.h"

#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/Format.h"
#include "data/SingleModeData.h"
#include "data/StageData.h"
#include "engine/Log.h"
#include "match/InGameManager.h"
#include "match/MatchDisplay.h"
#include "match/MatchExits.h"
#include "match/MatchFlowHelpers.h"
#include "match/MatchModeRules.h"
#include "match/ShotOutcome.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/StageResults.h"
#include "match/WindAndItems.h"
#include "profile/UserInfo.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"

namespace rr {

using engine::Node;
using match_ui::SetActive;
using namespace match_flow;

// Either player may be absent, and the result is true all the same. The rival's node is switched
// off because these modes have one shooter.
bool SingleModeRules::SetUpShooters() {
    if (m_.mainPlayer) SetActive(m_.mainPlayer->node(), true);
    if (m_.rivalPlayer) SetActive(m_.rivalPlayer->node(), false);
    return true;
}

// Returns true for the three single modes even when their display is missing, and false for any
// other mode. Missing stage data shows a goal and a bullet count of 0.
bool SingleModeRules::InitializeTopInfo(const StageData* data, UserInfo* user) {
    switch (Mode()) {
        case GamePlayMode::Single_Stage:
            if (m_.stageInfoTop) {
                // A rush stage that runs out of time fails whatever its score, so its mission says so.
                const bool rush = data != nullptr && data->isRushMode && data->limitTime > 0;
                m_.stageInfoTop->Initialize(
                    FormatText(StringDatabase::GetString(rush ? "UI_GetPointRush" : "UI_GetPoint"),
                               {data != nullptr ? data->score0 : 0}),
                    data != nullptr ? data->limitBullet : 0);
                SetActive(m_.stageInfoTop->node(), true);
            }
            return true;
        case GamePlayMode::Single_Mode:
            if (m_.singleModeInfoTop) {
                int best = 0;
                if (user != nullptr && Common::singleModeData) {
                    // A negative index becomes a huge value in this cast, so the one bounds test
                    // below covers both ends. An index outside the list leaves the best score at
                    // 0.
                    const auto index = static_cast<std::size_t>(Common::singleModeData->index);
                    if (index < user->singleModeBestScore.size()) best = user->singleModeBestScore[index];
                }
                m_.singleModeInfoTop->Initialize(best);
                SetActive(m_.singleModeInfoTop->node(), true);
            }
            return true;
        case GamePlayMode::Single_Mini:
            if (m_.singleModeInfoTop) {
                m_.singleModeInfoTop->InitializeMini(data != nullptr ? data->limitBullet : 0);
                SetActive(m_.singleModeInfoTop->node(), true);
            }
            return true;
        default:
            return false;
    }
}

// Both branches hold back player control until their waits are over, and set isGameStart last,
// once the controller loop is running. The numbered stage waits for the shooter's StartDirection
// to finish; the other two modes start it alongside the ready and go labels. Other modes do
// nothing here.
engine::Routine SingleModeRules::StartState() {
    const StageData* data = Common::nowStageData.get();
    const int limitBullet = data != nullptr ? data->limitBullet : 0;
    const bool timed = data != nullptr && data->limitTime > 0;
    const GamePlayMode mode = Mode();
    if (mode == GamePlayMode::Single_Stage) {
        if (m_.mainPlayer) m_.mainPlayer->ResetPlayer(limitBullet);
        if (Node* banner = m_.startGroup.get()) {
            // The stage index counts from zero and the banner from one, so index 4 is shown as 5.
            if (auto* label = banner->GetComponentInChildren<ui::Label>(true))
                label->SetText(FormatText(StringDatabase::GetString("UI_InGame_Stage"),
                                          {(data != nullptr ? data->index : 0) + 1}));
            match_ui::ReplayTweensInChildren(banner);
            SetActive(banner, true);
        }
        if (PlayerManager* player = m_.mainPlayer.get()) co_await player->StartDirection();
        m_.OnChangeWind(glm::vec3(0.0f));
        co_await engine::WaitSeconds(1.4);
        const bool tutorial = IsTutorialStage();
        if (tutorial) SetActive(m_.tutorial_1_EquipRifle_Desc.get(), true);
        // The controller is fetched after the waits and not before them, so the pointer is fresh
        // when its routines start.
        StageControllerBase* stage = m_.stageController.get();
        if (stage != nullptr) stage->StartRoutine(stage->ReadyGame());
        if (m_.mainPlayer) m_.mainPlayer->isPlayerControl = true;
        SetButtonEnabled(m_.contButton.get(), true);
        if (stage != nullptr) {
            // The previous loop is stopped before a new one takes over the handle. Two LogicUpdate
            // loops on one controller would take each frame's time off the clock twice.
            stage->StopRoutine(m_.stageControlLogicUpdate);
            m_.stageControlLogicUpdate = stage->StartRoutine(stage->LogicUpdate());
        }
        SetActive(m_.startGroup.get(), false);
        SetActive(m_.exitButton.get(), true);
        if (timed) SetActive(m_.inGameTimmerObject.get(), true);
        // This has to follow the lines above, because it hides the exit button that was just
        // switched on.
        if (tutorial) {
            for (Node* hidden : {m_.exitButton.get(), m_.changeWeaponButton.get(),
                                 m_.disableWindUseItemButton.get(), m_.zoomUseItemButton.get()})
                SetActive(hidden, false);
        }
        m_.apearBonusCount = 0;
        m_.isGameStart = true;
    } else if (mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini) {
        if (PlayerManager* player = m_.mainPlayer.get()) {
            player->ResetPlayer(limitBullet);
            player->StartRoutine(player->StartDirection());
        }
        SetActive(m_.readyLabel.get(), true);
        match_ui::ReplayTweensInChildren(m_.readyLabel.get());
        co_await engine::WaitSeconds(1.7);
        SetActive(m_.goLabel.get(), true);
        match_ui::ReplayTweensInChildren(m_.goLabel.get());
        if (m_.mainPlayer) m_.mainPlayer->isPlayerControl = true;
        SetButtonEnabled(m_.contButton.get(), true);
        m_.OnChangeWind(glm::vec3(0.0f));
        StageControllerBase* stage = m_.stageController.get();
        if (stage != nullptr) {
            stage->StartRoutine(stage->ReadyGame());
            stage->StopRoutine(m_.stageControlLogicUpdate);
            m_.stageControlLogicUpdate = stage->StartRoutine(stage->LogicUpdate());
        }
        SetActive(m_.exitButton.get(), true);
        if (timed) SetActive(m_.inGameTimmerObject.get(), true);
        m_.apearBonusCount = 0;
        m_.isGameStart = true;
    }
}

engine::Routine SingleModeRules::RunState(InGameFlowState state) {
    // The turn-based states belong to the two-player modes.
    engine::Log::Warning("InGameManager: state " + std::string(EnumName(state)) + " is not played here");
    // co_return makes this a coroutine, so the caller gets a routine that ends without waiting.
    co_return;
}

void SingleModeRules::AfterArrival() {
    // An attempt that ended while the hit was shown stays ended: the next shot is prepared only while it is
    // still being played.
    if (m_.isGamePlaying && m_.gameFlowState != InGameFlowState::End) {
        m_.SetGameState(InGameFlowState::Wait);
        // The state is read again because the change to Wait can leave the flow at End, and then
        // the exit button must not come back.
        if (m_.gameFlowState != InGameFlowState::End) SetActive(m_.exitButton.get(), true);
    }
}

// The two displays expect different numbers. After shots of 30 and 20, the stage display is passed
// 20 and adds it itself, while the single-mode display is passed the new total of 50. The
// controller's score must therefore be raised first.
void SingleModeRules::AddScore(int addScore) {
    StageControllerBase* stage = m_.stageController.get();
    if (stage == nullptr) return;
    const GamePlayMode mode = Mode();
    if (mode == GamePlayMode::Single_Stage) {
        stage->currentScore += addScore;
        if (m_.stageInfoTop) m_.stageInfoTop->AddScore(addScore);
    } else if (mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini) {
        stage->currentScore += addScore;
        if (m_.singleModeInfoTop) m_.singleModeInfoTop->AddScore(stage->currentScore);
    }
}

void SingleModeRules::Update() {
    m_.display_->UpdateZoomGauge();
    m_.display_->UpdateStageTime();
    m_.RelayLeftButtons();
    StageControllerBase* stage = m_.stageController.get();
    // CheckEndGame stands last in the chain because it stores the outcome as well as returning it.
    // It must not run once an outcome exists, when no bullets are left, or when the flow has
    // already ended.
    if (stage != nullptr && stage->isCheckNoTarget && stage->stageEndState == StageEndState::NotYet &&
        BulletsLeftOf(m_.mainPlayer.get()) > 0 && m_.gameFlowState != InGameFlowState::End &&
        stage->CheckEndGame(false))
        m_.SetGameState(InGameFlowState::End);
}

void SingleModeRules::LateUpdate() {
    // After the shooter and the state routines have had their say for this frame.
    m_.display_->KeepOneTutorialHint();
}

// A pause takes the same path as the exit button, then hides the scope time display and puts the
// shooter back in the waiting position.
void SingleModeRules::OnApplicationPause() {
    m_.OnExitButton();
    if (m_.remainScopeTimeGameZoomUI) SetActive(m_.remainScopeTimeGameZoomUI->node(), false);
    if (m_.mainPlayer) m_.mainPlayer->SetWaitPosition();
}

}  // namespace rr
