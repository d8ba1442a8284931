/*
 * Takes the player out of the current attempt: to the lobby, into a retry, on to the next stage,
 * or a step back with the back key. Each way out first decides whether an advert comes before it,
 * and the advert's callback then carries on with the real step. A retry or a next stage on the
 * same map swaps the stage inside the running scene, while the lobby and other maps load a new
 * one. isGoMainLobby and leavingForScene_ keep two departures from overlapping, so a failed load
 * must clear whichever of them it has set.
 */
#include "match/MatchExits.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "audio/SoundManager.h"
#include "core/Common.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "data/ArmData.h"
#include "data/BulletData.h"
#include "data/GameDataBase.h"
#include "data/RifleData.h"
#include "data/SingleModeData.h"
#include "data/StageData.h"
#include "engine/Engine.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "lobby/MoveOpenMenuManager.h"
#include "lobby/PopupDialogController.h"
#include "match/InGameManager.h"
#include "match/MatchDisplay.h"
#include "match/MatchFlowHelpers.h"
#include "match/MatchModeRules.h"
#include "match/MatchSeams.h"
#include "match/MatchUi.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/ShotOutcome.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/StageResults.h"
#include "match/StageRewardRules.h"
#include "match/WindAndItems.h"
#include "platform/services/Advertising.h"
#include "profile/Prefs.h"
#include "profile/UserInfo.h"
#include "shooting/BulletController.h"
#include "shooting/GunBaseController.h"
#include "shooting/PlayerManager.h"
#include "shooting/ShootingRules.h"
#include "text/StringDatabase.h"
#include "ui/Anchor.h"
#include "ui/Button.h"
#include "ui/Grid.h"
#include "ui/Label.h"
#include "ui/Slider.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace rr {

using engine::Node;
using match_ui::SetActive;
using namespace match_flow;

bool MatchExits::InterstitialCountReached() const {
    // With a limit of 3, a count of 2 gives false and 3 gives true. The count is only read here;
    // it is not reset.
    return GameManager::Instance()->showedInterstitialAdCount >=
           GameDataBase::GetInstance()->interstitialAdGameCount;
}

void MatchExits::SilenceAudioListener() {
    if (m_.mainPlayer && m_.mainPlayer->audioListener) m_.mainPlayer->audioListener->SetActive(false);
}

void MatchExits::RestoreAudioListener() {
    Node* listener = m_.mainPlayer ? m_.mainPlayer->audioListener.get() : nullptr;
    // The player's sound setting is respected: with effects switched off, the listener stays
    // silent after the advert. A setting that was never stored counts as on.
    if (listener != nullptr && !listener->activeSelf() && Prefs::GetBoolean(PrefsKeys::SettingSFX, true))
        listener->SetActive(true);
}

// Shows the loading panel and mutes the sound, then runs the given step when the advert reports
// back. That step has to undo both, as Restart and NextStage do at their start.
void MatchExits::ShowInterstitialThen(void (MatchExits::*then)()) {
    m_.SetLoading(true);
    SilenceAudioListener();
    // This object belongs to the match, so the callback holds a handle to the match and reaches
    // the exits through it. If the match is gone by then, nothing is called.
    engine::Ref<InGameManager> self(&m_);
    platform::Advertising::Get().ShowInterstitial([self, then] {
        if (InGameManager* match = self.get()) (match->exits_.get()->*then)();
    });
}

void MatchExits::OnExitButton() {
    // The dialog's handle doubles as the "already asking" mark, so a second press does not open a
    // second dialog.
    if (m_.exitDialogObject || !m_.isGamePlaying || m_.isGoMainLobby) return;
    PopupDialogController* dialog = PopupDialogController::Create(
        StringDatabase::GetString("UI_DialogTitleExit"), StringDatabase::GetString("UI_EndGameGoToLobby"),
        PopupType::MB_OKCancle, m_.node(), "OnExitButtonConfirm", "OnExitButtonCancel");
    m_.exitDialogObject = dialog != nullptr ? dialog->node() : nullptr;
    // Over the equipment view the match is already held; the dialog only asks.
    if (!m_.IsEquipmentViewOpen()) PauseForExitDialog();
}

void MatchExits::PauseForExitDialog() {
    // Cancelling gives back only what the pause took: during a flight or the hit wait there is no control.
    controlBeforeExitPause_ = m_.mainPlayer && m_.mainPlayer->isPlayerControl;
    if (m_.mainPlayer) m_.mainPlayer->isPlayerControl = false;
    engine::Time::SetTimeScale(0.0f);
    if (m_.stageController) m_.stageController->AllStopMoveTarget(true);
    // Tells OnExitButtonCancel that there is a pause to undo. It stays false when the dialog was
    // opened over the equipment view.
    exitPaused_ = true;
}

void MatchExits::OnExitButtonCancel() {
    // Without a pause of its own, cancelling leaves time, targets and control alone, so a match
    // held by the equipment view stays held. This also makes the call harmless when no dialog is
    // open.
    if (exitPaused_) {
        exitPaused_ = false;
        // Control comes back only if the player had it before the pause and the match is still
        // running.
        if (m_.mainPlayer) m_.mainPlayer->isPlayerControl = controlBeforeExitPause_ && m_.isGamePlaying;
        engine::Time::SetTimeScale(1.0f);
        if (m_.stageController) m_.stageController->AllStopMoveTarget(false);
    }
    // Dropping the handle allows the exit button to ask again.
    m_.exitDialogObject.reset();
}

void MatchExits::OnMoveLobby() {
    if (m_.isGoMainLobby) return;  // one departure is enough
    m_.isGoMainLobby = true;
    if (m_.rules_) m_.rules_->OnLeaveMatch();
    m_.SetLoading(true);
    const GamePlayMode mode = Mode();
    // A stage match shows the advert only when the count is reached and the player has either seen
    // the review prompt or got to stage index 5. With the count reached, index 4 and no prompt,
    // the player leaves directly.
    const bool due =
        InterstitialCountReached() &&
        (ReviewPromptShown() || (Common::mainUserInfo && Common::mainUserInfo->currentStageIndex >= 5));
    // These modes show the advert on every exit, whatever the count says.
    const bool always = mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini ||
                        mode == GamePlayMode::OfflineBattle;
    if (always || due)
        m_.StartRoutine(LeaveThroughInterstitial());
    else
        GoMoveLobby();
}

engine::Routine MatchExits::LeaveThroughInterstitial() {
    SilenceAudioListener();
    co_await engine::WaitSeconds(0.1);
    engine::Ref<InGameManager> self(&m_);
    platform::Advertising::Get().ShowInterstitial([self] {
        // The callback goes through the handle, so it does nothing if the match was destroyed
        // while the advert was up.
        if (self) self->GoMoveLobby();
    });
}

void MatchExits::GoMoveLobby() {
    // Stops a second scene load, for example when the callback comes twice or the next map is
    // already loading.
    if (leavingForScene_) return;
    leavingForScene_ = true;
    m_.StartRoutine(LoadLobby());
}

engine::Routine MatchExits::LoadLobby() {
    engine::AsyncOperation* load = engine::Engine::Current().LoadSceneAsync("1_Lobby");
    if (load == nullptr || load->failed()) {
        engine::Log::Error("InGameManager: the lobby scene cannot be loaded");
        // Both flags and the loading panel are undone, because otherwise every later attempt to
        // leave would be turned away.
        leavingForScene_ = false;
        m_.isGoMainLobby = false;
        m_.SetLoading(false);
        co_return;
    }
    // The lobby is loaded in the background with activation held back. The loop waits for 0.9 and
    // not for 1, and only then lets the new scene take over.
    load->allowSceneActivation = false;
    while (load->progress() < 0.9f)
        co_await engine::NextFrame();
    load->allowSceneActivation = true;
}

void MatchExits::OnRestart() {
    const GamePlayMode mode = Mode();
    const bool failed = mode == GamePlayMode::Single_Stage && m_.stageController &&
                        m_.stageController->stageEndState == StageEndState::Fail;
    const bool reviewed = ReviewPromptShown();
    // A failed stage needs only the earlier review prompt to bring the advert; a cleared one also
    // needs the count. The two single modes show it on every retry.
    const bool throughAdvert = (failed && reviewed) || mode == GamePlayMode::Single_Mode ||
                               mode == GamePlayMode::Single_Mini || (InterstitialCountReached() && reviewed);
    if (throughAdvert)
        ShowInterstitialThen(&MatchExits::Restart);
    else
        Restart();
}

// Replaces the stage inside the running scene with a fresh copy for Common::nowStageData.
// NextStage uses it too, after changing that data, so it must not assume that the stage is the
// same as before.
void MatchExits::Restart() {
    RestoreAudioListener();
    m_.SetLoading(false);
    std::shared_ptr<const StageData> stage = Common::nowStageData;
    if (!stage) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    engine::Engine& engine = engine::Engine::Current();
    const std::string path = "Prefabs/StageLevelData/" + stage->stagePrefName;
    // Only a different stage's template is unloaded. On a plain retry the names match and the
    // loaded template is used again.
    if (!m_.beforeStagePrefName.empty() && m_.beforeStagePrefName != stage->stagePrefName)
        engine.resources().Unload("Prefabs/StageLevelData/" + m_.beforeStagePrefName);
    const Node* stageTemplate = engine.resources().LoadPrefab(path);
    if (stageTemplate == nullptr) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    Node* fresh = engine.Instantiate(*stageTemplate);
    auto* controller = fresh->GetComponent<StageControllerBase>();
    // The new copy is checked before the old stage is destroyed below, so a template without a
    // controller costs only the copy and the current controller stays in place.
    if (controller == nullptr) {
        engine::Log::Error("Stage template " + stage->stagePrefName + " has no stage controller");
        engine.Destroy(fresh);
        return;
    }
    if (StageControllerBase* old = m_.stageController.get()) {
        // The logic routine is stopped through the old controller that runs it, before its node is
        // destroyed. The stored routine is cleared further down, so it cannot be mistaken for one
        // of the new stage.
        old->StopRoutine(m_.stageControlLogicUpdate);
        engine.Destroy(old->node());
    }
    // The bonus target, the zoomed objects and the zoom item's use in this turn belong to the old
    // stage and must not carry over.
    m_.bonusTargetObject.reset();
    m_.items_->zoomedObjects_.clear();
    m_.isUsedZoomItemInTurn = false;
    m_.stageController = controller;
    controller->isTimeOut = false;
    controller->stageEndState = StageEndState::NotYet;
    controller->stageData = stage;
    m_.stageControlLogicUpdate = {};
    if (IsTutorialStage()) SetActive(fresh->Find("TutorialPointSphere"), false);
    for (Node* panel :
         {m_.stageSuccessResultGroup.get(), m_.stageFailResultGroup.get(), m_.rushResultGroup.get()})
        SetActive(panel, false);
    SetActive(m_.levelupGroup.get(), false);
    if (PlayerManager* player = m_.mainPlayer.get()) {
        // The player starts turned by up to one degree either way on each axis, so attempts do not
        // all begin with the same aim.
        player->node()->SetRotation(glm::quat(
            glm::radians(glm::vec3(engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                                   engine::Random::Range(-1.0f, 1.0f)))));
        player->ResetPlayerItem();
        player->SetWaitPosition();
    }
    // Set-up starts only now, when the new controller, its data and the player are in place.
    // Moving this up would let it run on the old stage.
    m_.SetGameState(InGameFlowState::Initilaize);
    m_.beforeStagePrefName = stage->stagePrefName;
}

void MatchExits::OnNextStage() {
    if (InterstitialCountReached() && ReviewPromptShown())
        ShowInterstitialThen(&MatchExits::NextStage);
    else
        NextStage();
}

void MatchExits::NextStage() {
    RestoreAudioListener();
    m_.SetLoading(false);
    std::shared_ptr<const StageData> current = Common::nowStageData;
    if (!current) return;
    const auto& stages = GameDataBase::GetInstance()->stageDatase;
    // The next stage is the one stored under the following index: after 4 comes key 5. A gap ends
    // the search and leaves the current stage as it is.
    auto found = stages.find(current->index + 1);
    if (found == stages.end() || !found->second) {
        engine::Log::Warning("InGameManager: there is no stage after " + std::to_string(current->index));
        return;
    }
    std::shared_ptr<const StageData> next = found->second;
    // On the same map only the stage is swapped, through Restart. A different map needs a scene
    // load, so the loading panel goes up again.
    if (next->mapSceneName != current->mapSceneName) {
        m_.SetLoading(true);
        m_.StartRoutine(LoadNextMap(next));
        return;
    }
    Common::nowStageData = next;
    Restart();
}

engine::Routine MatchExits::LoadNextMap(std::shared_ptr<const StageData> next) {
    if (leavingForScene_) co_return;
    engine::AsyncOperation* load = engine::Engine::Current().LoadSceneAsync(next->mapSceneName);
    if (load == nullptr || load->failed()) {
        engine::Log::Error("InGameManager: the map scene " + next->mapSceneName + " cannot be loaded");
        m_.SetLoading(false);
        co_return;
    }
    // Set only once the load has really started, so that a failure above leaves the way out open
    // for another try.
    leavingForScene_ = true;
    load->allowSceneActivation = false;
    while (load->progress() < 0.9f)
        co_await engine::NextFrame();
    // The stage data changes just before activation. Until then the old match is still running its
    // frames and has to see its own stage.
    Common::nowStageData = next;
    load->allowSceneActivation = true;
    SoundManager::Instance()->StopBGM();
}

// Each press deals with one layer only, from the top down: loading panels block the key, then come
// dialogs, the shop, the equipment view, results and last the question whether to leave. The order
// matters, as a dialog can lie over the equipment view and must be answered first.
void MatchExits::HandleBackKey() {
    if (!engine::Engine::Current().input().backKeyDown()) return;
    if ((m_.loadingTopPanel && m_.loadingTopPanel->activeInHierarchy()) ||
        (m_.loadingPanel && m_.loadingPanel->activeInHierarchy()))
        return;
    if (auto* popup = engine::Engine::Current().FindObjectOfType<PopupDialogController>()) {
        popup->AndroidBackKey();
        return;
    }
    if (m_.IsChargeShopOpen()) {
        SoundManager::Instance()->PlaySFX("sys_back_button");
        engine::Engine::Current().Destroy(m_.chargeShop_.get());
        m_.chargeShop_.reset();
        // Closing the shop gives control back only while an attempt is running, not over a result.
        if (m_.mainPlayer && m_.isGamePlaying) m_.mainPlayer->isPlayerControl = true;
        return;
    }
    if (m_.IsEquipmentViewOpen()) {
        SoundManager::Instance()->PlaySFX("sys_back_button");
        m_.CloseEquipmentView();
        return;
    }
    // Against the computer (or a room) the back key only closes the shown result.
    if (ShootingRules::IsOnlineMode(Mode())) {
        if (m_.multiResultShown()) {
            SoundManager::Instance()->PlaySFX("sys_back_button");
            m_.OnResultConfirm();
        }
        return;
    }
    // The mode's rules can switch off everything below, both confirming a result and asking to
    // leave.
    if (m_.rules_ && !m_.rules_->BackKeyAsksToExit()) return;
    if (m_.isGoMainLobby) return;
    for (Node* panel :
         {m_.stageSuccessResultGroup.get(), m_.stageFailResultGroup.get(), m_.rushResultGroup.get()}) {
        Node* buttons = panel != nullptr ? panel->Find("Buttons") : nullptr;
        // A result can be confirmed only once its buttons are visible, so the key cannot skip a
        // panel that is still building up.
        if (buttons != nullptr && buttons->activeInHierarchy()) {
            // Lifts a pause left by the exit dialog before the result is confirmed; otherwise the
            // time scale would stay at zero.
            OnExitButtonCancel();
            m_.OnResultConfirm();
            SoundManager::Instance()->PlaySFX("sys_back_button");
            return;
        }
    }
    if (!m_.exitDialogObject && m_.isGamePlaying) {
        SoundManager::Instance()->PlaySFX("sys_back_button");
        OnExitButton();
    }
}

}  // namespace rr
