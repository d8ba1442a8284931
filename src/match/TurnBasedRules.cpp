#include "match/TurnBasedRules.h"

#include <cmath>
#include <string>

#include "audio/SoundManager.h"
#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/Format.h"
#include "core/MultiAIManager.h"
#include "data/StageData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "match/DuelRival.h"
#include "match/InGameManager.h"
#include "match/MatchDisplay.h"
#include "match/MatchFlowHelpers.h"
#include "match/MatchSeams.h"
#include "match/MultiResultController.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/PlayerInfoContainer.h"
#include "match/ShotOutcome.h"
#include "match/StageControllerBase.h"
#include "match/WindAndItems.h"
#include "profile/UserInfo.h"
#include "shooting/TargetBoardContatiner.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr {

using engine::Node;
using match_ui::SetActive;
using namespace match_flow;

namespace {

constexpr const char* kMyBoard = "NormalCircleTarget_My";
constexpr const char* kRivalBoard = "NormalCircleTarget_Rival";

BattleInfo& Battle() {
    return *BattleInfo::Instance();
}

void RearmShooter(PlayerManager* shooter) {
    if (shooter == nullptr) return;
    shooter->ResetGunGuntrollerPosition();
    if (shooter->equipGunController && shooter->userInfo)
        shooter->equipGunController->ChangeBullet(shooter->userInfo->currentBulletIndex, false);
}

}  // namespace

TurnBasedRules::TurnBasedRules(InGameManager& match) : m_(match) {}

TurnBasedRules::~TurnBasedRules() = default;

bool TurnBasedRules::SetUpShooters() {
    const GamePlayMode mode = Mode();
    rival_ = DuelRival::For(mode, m_);
    // The turn-based modes need their rival; without one the match goes back to the lobby.
    if (!rival_) return false;
    if (mode == GamePlayMode::OfflineBattle && m_.offlineBattlePlayer2) {
        // The second player of this device takes the rival's place; the room's rival stays out of the way.
        if (m_.rivalPlayer && m_.rivalPlayer.get() != m_.offlineBattlePlayer2.get())
            SetActive(m_.rivalPlayer->node(), false);
        m_.rivalPlayer = m_.offlineBattlePlayer2.get();
    }
    if (!Common::rivalUserInfo) Common::rivalUserInfo = std::make_shared<UserInfo>();
    if (PlayerManager* rival = m_.rivalPlayer.get()) {
        rival->userInfo = rival_->SharesDevice() ? Common::mainUserInfo : Common::rivalUserInfo;
        rival->Initilaize();
    }
    const bool first = Battle().isFirstPlayer;
    if (m_.mainPlayer) SetActive(m_.mainPlayer->node(), first);
    if (m_.rivalPlayer) SetActive(m_.rivalPlayer->node(), !first);
    if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->ResetTimmer(first);
    return true;
}

bool TurnBasedRules::InitializeTopInfo(const StageData*, UserInfo*) {
    if (!rival_) return false;
    if (MultiTurnBaseTopInfoContaier* top = m_.multiTunbaseInfoTop.get()) {
        top->Initialize();
        SetActive(top->node(), true);
    }
    if (!rival_->SharesDevice()) TakeStake();
    return true;
}

void TurnBasedRules::TakeStake() {
    // Taken once per match, at its set-up: a restart or a second Initilaize must not charge again.
    GameManager* game = GameManager::Instance();
    UserInfo* user = Common::mainUserInfo.get();
    if (stakeTaken_ || user == nullptr || game->multiStartNeedPrice <= 0) return;
    stakeTaken_ = true;
    user->SetUserGold(-game->multiStartNeedPrice, "MultiStake");
    game->multiStartNeedPrice = 0;
    m_.StartMultiResultCloudSave(false);
}

engine::Routine TurnBasedRules::StartState() {
    const StageData* data = Common::nowStageData.get();
    const int limitBullet = data != nullptr ? data->limitBullet : 0;
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->ResetPlayer(limitBullet);
    if (StageControllerBase* stage = m_.stageController.get()) {
        stage->StartRoutine(stage->ReadyGame());
        stage->StopRoutine(m_.stageControlLogicUpdate);
        m_.stageControlLogicUpdate = stage->StartRoutine(stage->LogicUpdate());
    }
    BattleInfo& battle = Battle();
    battle.isMyTurn = battle.isFirstPlayer;
    m_.isInitialize = true;
    if (rival_ && rival_->SharesDevice()) SetActive(m_.exitButton.get(), true);
    m_.apearBonusCount = 0;
    m_.isGameStart = true;
    // The computer and a second player on this device are ready at once; a room waits for its rival.
    if (rival_) m_.SetGameState(InGameFlowState::Network_Wait);
    co_return;
}

engine::Routine TurnBasedRules::RunState(InGameFlowState state) {
    switch (state) {
        case InGameFlowState::Network_Wait:
            co_await NetworkWait();
            break;
        case InGameFlowState::Network_TurnTimeOut:
            co_await TurnTimeOut();
            break;
        case InGameFlowState::Network_End:
            co_await NetworkEnd();
            break;
        default:
            engine::Log::Warning("InGameManager: state " + std::string(EnumName(state)) +
                                 " is not played here");
            break;
    }
}

void TurnBasedRules::ShowGuards(bool myTurn) {
    Node* stage = m_.stageObject();
    if (stage == nullptr) return;
    // Each guard stops shots at the board of the player who is not shooting.
    SetActive(stage->Find(std::string(kMyBoard) + "/BlockGuard"), !myTurn);
    SetActive(stage->Find(std::string(kRivalBoard) + "/BlockGuard"), myTurn);
}

void TurnBasedRules::OfflineBattleStopMoveTarget() {
    Node* stage = m_.stageObject();
    if (stage == nullptr) return;
    const bool myTurn = Battle().isMyTurn;
    Node* standing = stage->Find(myTurn ? kRivalBoard : kMyBoard);
    Node* moving = stage->Find(myTurn ? kMyBoard : kRivalBoard);
    if (standing != nullptr) {
        match_ui::ReplayTweens(standing);
        if (auto* board = standing->GetComponent<TargetBoardContatiner>()) board->StopMoveTarget(true);
    }
    if (moving != nullptr)
        if (auto* board = moving->GetComponent<TargetBoardContatiner>()) board->StopMoveTarget(false);
}

void TurnBasedRules::RearmShooters() {
    RearmShooter(m_.mainPlayer.get());
    RearmShooter(m_.rivalPlayer.get());
}

PlayerManager* TurnBasedRules::ShooterOfTurn() const {
    const BattleInfo* battle = BattleInfo::Instance();
    if (battle == nullptr) return nullptr;
    // Against the computer and on one device the player shoots on whole turns, the rival in between.
    const bool mainShoots = battle->IsWholeTurn();
    return mainShoots ? m_.mainPlayer.get() : m_.rivalPlayer.get();
}

engine::Routine TurnBasedRules::NetworkWait() {
    engine::Ref<InGameManager> self(&m_);
    BattleInfo& battle = Battle();
    const bool offline = rival_ && rival_->SharesDevice();
    if (offline) OfflineBattleStopMoveTarget();
    SetActive(m_.rivalTurnAlertUI.get(), false);
    m_.items_->StageObjectResetPosition();
    ShowGuards(battle.isMyTurn);

    const glm::vec2 wind = WindAndItems::CreateWindVector(m_.windMinValue, m_.windMaxValue);
    m_.netRivalWind = glm::vec3(wind, 0.0f);
    RearmShooters();
    SetActive(m_.windContainer.get(), false);
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->SetWaitPosition();
    if (m_.mainPlayer) SetActive(m_.mainPlayer->node(), battle.isMyTurn);
    if (m_.rivalPlayer) SetActive(m_.rivalPlayer->node(), !battle.isMyTurn);

    if (battle.turnCount != 0.0f) {
        if (PlayerManager* player = m_.mainPlayer.get()) {
            player->node()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            player->node()->Rotate(
                glm::vec3(engine::Random::Range(-2.0f, 2.0f), engine::Random::Range(-2.0f, 2.0f), 0.0f));
            player->SetWaitPosition();
        }
        if (std::fmod(battle.turnCount, 2.0f) == 0.0f && !battle.isDeathMatch) {
            bool decided = false;
            co_await SetEnd(decided);
            if (!self || decided) co_return;
        }
    }

    if (battle.setTurn > 2 && battle.IsWholeTurn()) {
        if (!battle.isDeathMatch) {
            battle.isDeathMatch = true;
            if (MultiTurnBaseTopInfoContaier* top = m_.multiTunbaseInfoTop.get()) {
                top->ResetShootOfValue(true);
                top->ResetShootOfValue(false);
            }
            m_.shot_->ShowPopup("Prefabs/UI/ShootOffNoticePopup", {});
            co_await engine::WaitSeconds(4.0);
            if (!self) co_return;
        } else if (BattleInfo::ShootOffDecides(battle.mainPlayerDMDist, battle.rivalPlayerDMDist,
                                               battle.isMyWin)) {
            EnterNetworkEnd();
            co_return;
        }
    }

    ShowTurnBanner(battle);
    co_await engine::WaitSeconds(2.5);
    if (!self || endEntered_) co_return;
    SetActive(m_.playerTurnGroup.get(), false);
    m_.OnChangeWind(m_.netRivalWind);
    if (m_.stageController) m_.stageController->AllStopMoveTarget(false);

    PlayerManager* shooter = ShooterOfTurn();
    for (PlayerManager* each : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (each != nullptr) each->isPlayerControl = each == shooter;
    SetButtonEnabled(m_.contButton.get(), offline || battle.isMyTurn);
    if (!offline) {
        if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->StartTimmer();
        SetActive(m_.rivalTurnAlertUI.get(), !battle.isMyTurn);
    } else {
        OfflineBattleStopMoveTarget();
        SetActive(m_.exitButton.get(), true);
    }
}

void TurnBasedRules::ShowTurnBanner(BattleInfo& battle) {
    if (MultiTurnBaseTopInfoContaier* top = m_.multiTunbaseInfoTop.get()) {
        top->ResetTimmer(battle.isMyTurn);
        const bool offline = rival_ && rival_->SharesDevice();
        ui::Label* setLabel = offline ? top->offlineBattleSetLabel.get() : top->setLabel.get();
        if (setLabel != nullptr)
            setLabel->SetText(
                FormatText(StringDatabase::GetString("UI_MultiBattleSet"), {battle.setTurn + 1}));
    }
    Node* banner = m_.playerTurnGroup.get();
    if (banner == nullptr) return;
    match_ui::SetChildLabelText(banner, "NameLabel",
                                battle.isMyTurn ? battle.playerID : battle.rivalPlayerID);
    if (auto* sprite = banner->GetComponentInChildren<ui::Sprite>(true))
        sprite->color = battle.isMyTurn ? glm::vec4(0.0f, 223.0f / 255.0f, 1.0f, 210.0f / 255.0f)
                                        : glm::vec4(1.0f, 0.0f, 80.0f / 255.0f, 210.0f / 255.0f);
    const int turnInSet = static_cast<int>(std::floor(battle.turnCount)) + 1 - 2 * battle.setTurn;
    match_ui::SetChildLabelText(
        banner, "TurnLabel",
        battle.isDeathMatch
            ? StringDatabase::GetString("SHOOTOFF")
            : FormatText(StringDatabase::GetString("UI_MultiBattleNowSet"), {battle.setTurn + 1, turnInSet}));
    match_ui::ReplayTweensInChildren(banner);
    SetActive(banner, true);
}

engine::Routine TurnBasedRules::SetEnd(bool& decided) {
    engine::Ref<InGameManager> self(&m_);
    BattleInfo& battle = Battle();
    const int result = BattleInfo::SetResult(battle.myScore, battle.rivalScore);
    for (std::size_t i = 0; i < m_.player_WinEffectObject.size(); ++i)
        SetActive(m_.player_WinEffectObject[i].get(), static_cast<int>(i) == result);
    Node* banner = m_.setWinnerGroup.get();
    match_ui::SetChildLabelText(
        banner, "TurnLabel",
        FormatText(StringDatabase::GetString("UI_MultiBattleSet"), {battle.setTurn + 1}));
    match_ui::SetChildLabelText(banner, "Player1Name", battle.playerID);
    match_ui::SetChildLabelText(banner, "Player2Name", battle.rivalPlayerID);
    match_ui::SetChildLabelText(banner, "Player1ScoreLabel", std::to_string(battle.myScore));
    match_ui::SetChildLabelText(banner, "Player2ScoreLabel", std::to_string(battle.rivalScore));
    match_ui::ReplayTweensInChildren(banner);
    SetActive(banner, true);
    SoundManager::Instance()->PlaySFX("std_clearstage");
    SetActive(m_.confettiEffect.get(), result == BattleInfo::kSetWonByMe);
    co_await engine::WaitSeconds(1.0);
    if (!self) co_return;

    if (MultiTurnBaseTopInfoContaier* top = m_.multiTunbaseInfoTop.get()) {
        const bool drawn = result == BattleInfo::kSetDrawn;
        if (top->playerInfos.size() > 1) {
            if (PlayerInfoContainer* mine = top->playerInfos[0].get())
                mine->SetWinTrophy(drawn || result == BattleInfo::kSetWonByMe);
            if (PlayerInfoContainer* theirs = top->playerInfos[1].get())
                theirs->SetWinTrophy(drawn || result == BattleInfo::kSetWonByRival);
        }
    }
    SoundManager::Instance()->PlaySFX("std_ingame_ui_impact", 0.5f);
    co_await engine::WaitSeconds(1.5);
    if (!self) co_return;

    SetActive(banner, false);
    battle.ResetScore();
    if (MultiTurnBaseTopInfoContaier* top = m_.multiTunbaseInfoTop.get()) {
        top->ResetScore(true, 0);
        top->ResetScore(false, 0);
    }
    if (battle.setTurn < static_cast<int>(battle.turnWinInfo.size()))
        battle.turnWinInfo[static_cast<std::size_t>(battle.setTurn)] = result;
    battle.setTurn += 1;
    if (BattleInfo::SetsDecideMatch(battle.turnWinInfo, battle.setTurn, battle.isMyWin)) {
        decided = true;
        EnterNetworkEnd();
    }
}

engine::Routine TurnBasedRules::TurnTimeOut() {
    engine::Ref<InGameManager> self(&m_);
    BattleInfo& battle = Battle();
    if (m_.warringAlertUI) SetActive(m_.warringAlertUI->node(), false);
    if (m_.remainScopeTimeGameZoomUI) SetActive(m_.remainScopeTimeGameZoomUI->node(), false);
    if (battle.isDeathMatch && m_.multiTunbaseInfoTop)
        m_.multiTunbaseInfoTop->SetShootOffValue(battle.isMyTurn, BattleInfo::kMissDistance);
    m_.AddScore(0);
    match_ui::ReplayTweensInChildren(m_.multiTurnTimeOut.get());
    SetActive(m_.multiTurnTimeOut.get(), true);
    co_await m_.RunState(InGameFlowState::ReachedBullet);
    if (!self) co_return;
    SetActive(m_.multiTurnTimeOut.get(), false);
}

void TurnBasedRules::OnMultiTurnTimeOut() {
    BattleInfo& battle = Battle();
    // Only this device's player can run out of time; the computer always fires, and one device has no clock.
    if (!rival_ || rival_->SharesDevice() || !battle.isMyTurn || endEntered_) return;
    if (m_.gameFlowState != InGameFlowState::Network_Wait) return;
    if (PlayerManager* player = m_.mainPlayer.get()) {
        player->isTouchDragStart = false;
        player->isPlayerControl = false;
        player->ResetGunGuntrollerPosition();
        player->SetWaitPosition();
    }
    if (battle.isDeathMatch) battle.mainPlayerDMDist = BattleInfo::kMissDistance;
    rival_->SendTurnTimeOut();
    m_.SetGameState(InGameFlowState::Network_TurnTimeOut);
}

void TurnBasedRules::AfterArrival() {
    if (endEntered_) return;
    BattleInfo& battle = Battle();
    battle.isMyTurn = !battle.isMyTurn;
    battle.turnCount += 0.5f;
    if (!rival_) return;
    m_.SetGameState(InGameFlowState::Network_Wait);
    if (rival_->SharesDevice() && m_.gameFlowState != InGameFlowState::End)
        SetActive(m_.exitButton.get(), true);
}

void TurnBasedRules::AddScore(int addScore) {
    BattleInfo& battle = Battle();
    int& total = battle.isMyTurn ? battle.myScore : battle.rivalScore;
    total += addScore;
    if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->ResetScore(battle.isMyTurn, total);
}

bool TurnBasedRules::IsShootOff() const {
    const BattleInfo* battle = BattleInfo::Instance();
    return battle != nullptr && battle->isDeathMatch;
}

void TurnBasedRules::AfterScored(int addScore) {
    const BattleInfo& battle = Battle();
    if (rival_ && rival_->IsComputer()) {
        if (!battle.isMyTurn && addScore > 0) rival_->OnRivalScored(addScore);
        if (MultiAIManager* ai = MultiAIManager::Instance())
            ai->mybeforScore = battle.isMyTurn ? addScore : -1;
    }
}

void TurnBasedRules::OnBulletFlying() {
    // Neither side aims while a bullet flies, and the turn clock waits for it.
    if (m_.multiTunbaseInfoTop && (!rival_ || !rival_->SharesDevice())) m_.multiTunbaseInfoTop->PauseTimmer();
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->isPlayerControl = false;
}

void TurnBasedRules::Update() {
    m_.display_->UpdateZoomGauge();
    m_.RelayLeftButtons();
}

void TurnBasedRules::OnApplicationPause() {
    // Against the computer or on one device there is no room to keep in step: the match pauses with the exit
    // dialog, as the single modes do, and the stake is not forfeited behind the player's back.
    if (!rival_ || endEntered_) return;
    m_.OnExitButton();
    if (m_.remainScopeTimeGameZoomUI) SetActive(m_.remainScopeTimeGameZoomUI->node(), false);
}

bool TurnBasedRules::BackKeyAsksToExit() const {
    return Mode() == GamePlayMode::OfflineBattle;
}

void TurnBasedRules::OnLeaveMatch() {
    // A computer or same-device match leaves nothing behind that a later match against a person would read
    // as its rival having loaded.
    if (BattleInfo* battle = BattleInfo::Instance()) battle->isRivalLoadingComplete = false;
    if (MultiAIManager* ai = MultiAIManager::Instance()) ai->Reset();
}

void TurnBasedRules::EnterNetworkEnd() {
    if (endEntered_) return;
    endEntered_ = true;
    m_.SetGameState(InGameFlowState::Network_End);
}

void TurnBasedRules::Settle() {
    // Settled once, from the one decision that ended the match.
    if (settled_) return;
    settled_ = true;
    if (!rival_ || rival_->SharesDevice()) return;
    const BattleInfo& battle = Battle();
    const bool won = battle.isMyWin || m_.isRivalDisConnected;
    if (!won) return;
    UserInfo* user = Common::mainUserInfo.get();
    GameManager* game = GameManager::Instance();
    const int stake = static_cast<int>(Mode()) - static_cast<int>(GamePlayMode::Multi_1);
    if (user != nullptr && stake >= 0 && stake < static_cast<int>(Common::multiPrize.size()))
        user->SetMultiScore(Common::multiPrize[static_cast<std::size_t>(stake)]);
    if (user != nullptr && game->multiWinPrice > 0) {
        prizePaid_ = game->multiWinPrice;
        user->SetUserGold(prizePaid_, "MultiWin");
    }
    game->multiWinPrice = 0;
    MatchSeams::UpdateLeaderBoard(GamePlayMode::Multi_1);
}

engine::Routine TurnBasedRules::NetworkEnd() {
    engine::Ref<InGameManager> self(&m_);
    m_.isGamePlaying = false;
    m_.SetTimeTickSound(false);
    m_.SetHeartHeatSound(false);
    m_.CloseEquipmentView();
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->isPlayerControl = false;
    if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->PauseTimmer();
    SetActive(m_.rivalTurnAlertUI.get(), false);
    SetActive(m_.playerTurnGroup.get(), false);
    SetActive(m_.exitButton.get(), false);
    const BattleInfo& battle = Battle();
    Settle();
    MultiResultController* result = m_.OpenMultiResult();
    const bool offline = rival_ && rival_->SharesDevice();
    if (result != nullptr) {
        result->prize = prizePaid_;
        if (offline)
            co_await result->ShowResultOfflineBattle(battle.isMyWin, battle.turnWinInfo);
        else
            co_await result->ShowResult(battle.isMyWin, battle.turnWinInfo, m_.isRivalDisConnected);
        if (!self) co_return;
    }
    if (!offline) {
        co_await engine::WaitSeconds(0.5);
        if (!self) co_return;
        m_.StartMultiResultCloudSave(true);
    }
    co_await engine::WaitSeconds(1.0);
    if (!self) co_return;
    if (result != nullptr) SetActive(result->CloseButton.get(), true);
    m_.multiResultShown_ = true;
}

}  // namespace rr
