/*
 * Runs a match of alternating shots against a computer, a second player on this device or a person
 * in a room. A turn opens in NetworkWait and ends in a scored shot or a timeout; AfterArrival then
 * passes the turn to the other side. BattleInfo carries scores, sets and turn count between these
 * steps, and SetEnd, the shoot-off or a forfeit decides the match through EnterNetworkEnd. In a
 * room each game decides its own player's shots and sends them, and the other replays them.
 * Coroutines hold a Ref to the match, since it can be destroyed while they wait.
 */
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
#include "lobby/PopupDialogController.h"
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
#include "net/NetworkManager.h"
#include "profile/UserInfo.h"
#include "shooting/BulletController.h"
#include "shooting/PlayerManager.h"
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

// Needs a live BattleInfo. Methods that may run without one, such as ShooterOfTurn and
// OnLeaveMatch, call Instance() themselves and test the result.
BattleInfo& Battle() {
    return *BattleInfo::Instance();
}

// Applies the selected bullet again after the gun is back in place; a shooter without a gun or a
// profile only has its position reset.
void RearmShooter(PlayerManager* shooter) {
    if (shooter == nullptr) return;
    shooter->ResetGunGuntrollerPosition();
    if (shooter->equipGunController && shooter->userInfo)
        shooter->equipGunController->ChangeBullet(shooter->userInfo->currentBulletIndex, false);
}

}  // namespace

TurnBasedRules::TurnBasedRules(InGameManager& match) : m_(match) {}

TurnBasedRules::~TurnBasedRules() = default;

// The rival is chosen first, because the profile below and later the stake, the clock and InRoom
// all depend on it. A false result leaves rival_ empty, and InitializeTopInfo then fails as well.
bool TurnBasedRules::SetUpShooters() {
    const GamePlayMode mode = Mode();
    rival_ = DuelRival::For(mode, m_);
    // The turn-based modes need their rival; without one the match goes back to the lobby.
    if (!rival_) return false;
    if (mode == GamePlayMode::OfflineBattle && m_.offlineBattlePlayer2) {
        // The second player of this device takes the rival's place; the room's rival stays out of the way.
        if (m_.rivalPlayer && m_.rivalPlayer.get() != m_.offlineBattlePlayer2.get())
            SetActive(m_.rivalPlayer->node(), false);
        // The rest of the class reaches the second shooter through rivalPlayer alone, so this one
        // assignment makes turns, control and visibility apply to the second player. It has to
        // come before the profile is assigned below.
        m_.rivalPlayer = m_.offlineBattlePlayer2.get();
    }
    if (!Common::rivalUserInfo) Common::rivalUserInfo = std::make_shared<UserInfo>();
    if (PlayerManager* rival = m_.rivalPlayer.get()) {
        // Two players on one device share the player's own profile and with it the equipment. The
        // profile is set before Initilaize so that it is in place when that runs.
        rival->userInfo = rival_->SharesDevice() ? Common::mainUserInfo : Common::rivalUserInfo;
        rival->Initilaize();
    }
    const bool first = Battle().isFirstPlayer;
    if (m_.mainPlayer) SetActive(m_.mainPlayer->node(), first);
    if (m_.rivalPlayer) SetActive(m_.rivalPlayer->node(), !first);
    if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->ResetTimmer(first);
    return true;
}

// Fails when SetUpShooters found no rival. A match on one device is played without a stake, so
// nothing is charged for it.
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
    // The cost goes in as a negative amount, so a price of 500 is passed as -500, while Settle
    // passes the prize as a positive one. The save is started last, after the gold has changed and
    // the price is cleared.
    user->SetUserGold(-game->multiStartNeedPrice, "MultiStake");
    game->multiStartNeedPrice = 0;
    m_.StartMultiResultCloudSave(false);
}

// Readies both shooters and the stage controller, then lets the first turn begin. Outside a room
// that happens here; in a room Update opens it, or the rival's StartWait does.
engine::Routine TurnBasedRules::StartState() {
    const StageData* data = Common::nowStageData.get();
    const int limitBullet = data != nullptr ? data->limitBullet : 0;
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->ResetPlayer(limitBullet);
    if (StageControllerBase* stage = m_.stageController.get()) {
        stage->StartRoutine(stage->ReadyGame());
        // A restart comes through here again, and without the stop two LogicUpdate routines would
        // run side by side.
        stage->StopRoutine(m_.stageControlLogicUpdate);
        m_.stageControlLogicUpdate = stage->StartRoutine(stage->LogicUpdate());
    }
    BattleInfo& battle = Battle();
    battle.isMyTurn = battle.isFirstPlayer;
    // Update will not open a room's first turn until this is set, so it comes after the shooters
    // are reset and isMyTurn is known.
    m_.isInitialize = true;
    if (rival_ && rival_->SharesDevice()) SetActive(m_.exitButton.get(), true);
    m_.apearBonusCount = 0;
    m_.isGameStart = true;
    // The computer and a second player on this device are ready at once; a room waits for its rival.
    if (InRoom()) {
        if (NetworkManager* network = NetworkManager::Instance()) {
            network->isMatchStarted = true;
            network->SetTurn(TurnNumber());
            network->SendLoadingCompelte();
            network->StartRivalWatch();
        }
    } else if (rival_) {
        m_.SetGameState(InGameFlowState::Network_Wait);
    }
    co_return;
}

// Awaits the routine of the given state, so the caller goes on only when that state has played to
// its end. A state that does not belong to these rules is logged and ends at once.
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

// Only the board of the player about to shoot keeps moving: on my turn the rival's board is held
// still and mine is released. Which board is which follows isMyTurn, so this must run after
// AfterArrival has changed it.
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

// Counts 0, 1 and 2 belong to mainPlayer and 0.5 and 1.5 to rivalPlayer. That rule fails in a room
// where the rival began, since the whole counts are then the rival's, and so isMyTurn is used
// there.
PlayerManager* TurnBasedRules::ShooterOfTurn() const {
    const BattleInfo* battle = BattleInfo::Instance();
    if (battle == nullptr) return nullptr;
    // Against the computer and on one device the player shoots on whole turns, the rival in between; in a
    // room the server chose who starts.
    const bool mainShoots = InRoom() ? battle->isMyTurn : battle->IsWholeTurn();
    return mainShoots ? m_.mainPlayer.get() : m_.rivalPlayer.get();
}

// Opens a turn: it resets the stage and the wind, closes a finished set or shoot-off round, shows
// the banner and only then hands over control. The decisions come before the banner so that a
// match that is already over does not announce another turn. After each wait self is tested before
// a member is touched.
engine::Routine TurnBasedRules::NetworkWait() {
    engine::Ref<InGameManager> self(&m_);
    BattleInfo& battle = Battle();
    const bool offline = rival_ && rival_->SharesDevice();
    networkWaitRunning_ = true;
    // Clears the flag on every way out, early returns and the destruction of the coroutine
    // included; a flag left set would block CanForfeitRival for good. The flag is a reference into
    // this object, so it is written only while the match still exists.
    struct Running {
        engine::Ref<InGameManager> match;
        bool& flag;
        ~Running() {
            if (match) flag = false;
        }
    } running{self, networkWaitRunning_};
    if (offline) OfflineBattleStopMoveTarget();
    SetActive(m_.rivalTurnAlertUI.get(), false);
    m_.items_->StageObjectResetPosition();
    ShowGuards(battle.isMyTurn);

    // In a room the rival's game draws the wind of its own turns and sends it; this one draws and sends its
    // own.
    if (!InRoom() || battle.isMyTurn) {
        const glm::vec2 wind = WindAndItems::CreateWindVector(m_.windMinValue, m_.windMaxValue);
        m_.netRivalWind = glm::vec3(wind, 0.0f);
        // Both games fly this turn in the wind as the wire carries it.
        if (InRoom()) m_.netRivalWind = glm::vec3(net::RoundToWire(wind.x), net::RoundToWire(wind.y), 0.0f);
    }
    // Sent after the rounding, so both games hold the same wind. The rival's game opens its side
    // of this turn when the message arrives, so it goes out before the banner wait rather than
    // after it.
    if (InRoom() && battle.isMyTurn) roomRival()->SendStartWait(m_.netRivalWind);
    RearmShooters();
    SetActive(m_.windContainer.get(), false);
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->SetWaitPosition();
    // Only the shooter of this turn is visible from here on; control follows after the banner.
    if (m_.mainPlayer) SetActive(m_.mainPlayer->node(), battle.isMyTurn);
    if (m_.rivalPlayer) SetActive(m_.rivalPlayer->node(), !battle.isMyTurn);

    // Count 0 is the opening turn with no shot behind it. Without this test fmod(0, 2) would also
    // be 0 and a set that was never played would be closed.
    if (battle.turnCount != 0.0f) {
        if (PlayerManager* player = m_.mainPlayer.get()) {
            player->node()->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            player->node()->Rotate(
                glm::vec3(engine::Random::Range(-2.0f, 2.0f), engine::Random::Range(-2.0f, 2.0f), 0.0f));
            player->SetWaitPosition();
        }
        // Each shot adds 0.5, so a set is four shots, two a side, and closes at counts 2, 4 and 6.
        // In a shoot-off the count goes on but no more sets are closed.
        if (std::fmod(battle.turnCount, 2.0f) == 0.0f && !battle.isDeathMatch) {
            bool decided = false;
            co_await SetEnd(decided);
            // When decided is set, SetEnd has already entered the end state, so the turn must not
            // go on.
            if (!self || decided) co_return;
        }
    }

    // Reached when three sets have not decided the match. At count 6 the shoot-off is announced;
    // at 7, 8 and so on both sides have shot once more and their distances are compared. As long
    // as ShootOffDecides returns false, another pair of shots follows.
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
    // The match can end while the banner is up, for example through a lost connection; control and
    // clock must then stay off.
    if (!self || endEntered_) co_return;
    SetActive(m_.playerTurnGroup.get(), false);
    // A quick rival may have fired while the banner was up; its shot is already on its way.
    if (InRoom() && m_.gameFlowState != InGameFlowState::Network_Wait) co_return;
    m_.OnChangeWind(m_.netRivalWind);
    if (m_.stageController) m_.stageController->AllStopMoveTarget(false);

    PlayerManager* shooter = ShooterOfTurn();
    // A rival in a room never takes this device's touches: its game moves its shooter.
    for (PlayerManager* each : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (each != nullptr)
            each->isPlayerControl = each == shooter && (!InRoom() || each == m_.mainPlayer.get());
    SetButtonEnabled(m_.contButton.get(), offline || battle.isMyTurn);
    if (!offline) {
        // Started only now, so the 2.5 seconds of the banner, and the set or shoot-off notice
        // before it, do not come off the shooter's time.
        if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->StartTimmer();
        SetActive(m_.rivalTurnAlertUI.get(), !battle.isMyTurn);
    } else {
        // AllStopMoveTarget(false) above was applied to the boards of both sides, so the waiting
        // side's board has to be held still again.
        OfflineBattleStopMoveTarget();
        SetActive(m_.exitButton.get(), true);
    }
}

// Also resets the turn clock's display for the side about to shoot, even when there is no banner
// node. The sets are counted from 0, so 1 is added for display.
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
    // Gives the round within the set, shared by both shots of a pair. In the second set (setTurn
    // 1) count 2.5 gives 2 + 1 - 2 = 1, and count 3 gives 3 + 1 - 2 = 2.
    const int turnInSet = static_cast<int>(std::floor(battle.turnCount)) + 1 - 2 * battle.setTurn;
    match_ui::SetChildLabelText(
        banner, "TurnLabel",
        battle.isDeathMatch
            ? StringDatabase::GetString("SHOOTOFF")
            : FormatText(StringDatabase::GetString("UI_MultiBattleNowSet"), {battle.setTurn + 1, turnInSet}));
    match_ui::ReplayTweensInChildren(banner);
    SetActive(banner, true);
}

// Shows the result of the finished set, records it and checks whether it settles the match.
// decided is a variable of the awaiting NetworkWait and is written only when the match is settled,
// so the caller must set it to false first.
engine::Routine TurnBasedRules::SetEnd(bool& decided) {
    engine::Ref<InGameManager> self(&m_);
    BattleInfo& battle = Battle();
    const int result = BattleInfo::SetResult(battle.myScore, battle.rivalScore);
    // The result doubles as the index of the effect to show; the others are switched off, so none
    // is left over from an earlier set.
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
        // A drawn set gives a trophy to both sides.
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
    // Cleared only after the banner is gone and result has been worked out, so the next set starts
    // from 0 on both sides, in BattleInfo as well as in the top bar.
    battle.ResetScore();
    if (MultiTurnBaseTopInfoContaier* top = m_.multiTunbaseInfoTop.get()) {
        top->ResetScore(true, 0);
        top->ResetScore(false, 0);
    }
    // The result is stored under the old setTurn, before the increment. The bounds test skips the
    // store if there is no slot for this set.
    if (battle.setTurn < static_cast<int>(battle.turnWinInfo.size()))
        battle.turnWinInfo[static_cast<std::size_t>(battle.setTurn)] = result;
    battle.setTurn += 1;
    // By now setTurn is the number of finished sets, 1 after the first, and turnWinInfo already
    // holds the latest result; both must be up to date for this check.
    if (BattleInfo::SetsDecideMatch(battle.turnWinInfo, battle.setTurn, battle.isMyWin)) {
        decided = true;
        EnterNetworkEnd();
    }
}

// Treats a missed turn as a shot worth 0 and runs the ReachedBullet state as after a real flight.
// In a shoot-off the top bar shows the miss distance. arrivalPending_ holds back a forfeit until
// AfterArrival clears it.
engine::Routine TurnBasedRules::TurnTimeOut() {
    engine::Ref<InGameManager> self(&m_);
    BattleInfo& battle = Battle();
    arrivalPending_ = true;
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

// Called when the turn clock of this device's player runs out; OnTurnTimeOut handles the same
// event on the rival's side.
void TurnBasedRules::OnMultiTurnTimeOut() {
    BattleInfo& battle = Battle();
    // Only this device's player can run out of time; the computer always fires, and one device has no clock.
    if (!rival_ || rival_->SharesDevice() || !battle.isMyTurn || endEntered_) return;
    // Once the player has fired, the state is no longer Network_Wait, so a clock that expires late
    // cannot cancel the shot.
    if (m_.gameFlowState != InGameFlowState::Network_Wait) return;
    if (PlayerManager* player = m_.mainPlayer.get()) {
        player->isTouchDragStart = false;
        player->isPlayerControl = false;
        player->ResetGunGuntrollerPosition();
        player->SetWaitPosition();
    }
    // The shoot-off compares distances, so a turn without a shot needs one too. It is stored
    // before the state changes, because the next whole turn reads it.
    if (battle.isDeathMatch) battle.mainPlayerDMDist = BattleInfo::kMissDistance;
    rival_->SendTurnTimeOut();
    m_.SetGameState(InGameFlowState::Network_TurnTimeOut);
}

// Closes a turn, whether it ended in a shot or a timeout, and passes it to the other side. The
// pending flags are cleared first, which lets Update carry out a forfeit that had to wait.
void TurnBasedRules::AfterArrival() {
    arrivalPending_ = false;
    rivalShotPending_ = false;
    rivalShot_.reset();
    if (endEntered_) return;
    BattleInfo& battle = Battle();
    battle.isMyTurn = !battle.isMyTurn;
    // Half a turn for each shot, so a whole number means that both sides have shot equally often.
    battle.turnCount += 0.5f;
    if (!rival_) return;
    if (InRoom()) {
        NetworkManager* network = NetworkManager::Instance();
        if (network != nullptr) network->SetTurn(TurnNumber());
        // Each side starts only its own turns; the rival's starts with its StartWait.
        if (battle.isMyTurn)
            m_.SetGameState(InGameFlowState::Network_Wait);
        else if (network != nullptr)
            network->StartRivalWatch();
        return;
    }
    m_.SetGameState(InGameFlowState::Network_Wait);
    if (rival_->SharesDevice() && m_.gameFlowState != InGameFlowState::End)
        SetActive(m_.exitButton.get(), true);
}

// total refers to the field in BattleInfo, so the sum is stored there and SetEnd reads it. The
// points go to whoever has the turn, so this must run before AfterArrival changes isMyTurn.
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

// Keeps the computer informed: after the player's shot it gets the points, 0 included, and after
// its own shot -1, so a scoreless shot by the player can be told from no shot. arrivalPending_ is
// set against every kind of rival.
void TurnBasedRules::AfterScored(int addScore) {
    const BattleInfo& battle = Battle();
    arrivalPending_ = true;
    if (rival_ && rival_->IsComputer()) {
        if (!battle.isMyTurn && addScore > 0) rival_->OnRivalScored(addScore);
        if (MultiAIManager* ai = MultiAIManager::Instance())
            ai->mybeforScore = battle.isMyTurn ? addScore : -1;
    }
}

// Control is taken from both shooters here, and the next NetworkWait gives it back to the one
// whose turn it is.
void TurnBasedRules::OnBulletFlying() {
    // Neither side aims while a bullet flies, and the turn clock waits for it.
    if (m_.multiTunbaseInfoTop && (!rival_ || !rival_->SharesDevice())) m_.multiTunbaseInfoTop->PauseTimmer();
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->isPlayerControl = false;
}

// The zoom gauge and the left buttons are served in every turn-based mode; what follows is only
// for a room whose match has not ended. The forfeit test comes last, so a silence noticed in this
// frame can take effect at once.
void TurnBasedRules::Update() {
    m_.display_->UpdateZoomGauge();
    m_.RelayLeftButtons();
    if (!InRoom() || endEntered_) return;
    BattleInfo& battle = Battle();
    NetworkManager* network = NetworkManager::Instance();
    // The first turn: the side that starts opens it once both maps are loaded; the other waits for its
    // StartWait.
    if (!firstTurnStarted_ && battle.isRivalLoadingComplete && m_.isInitialize) {
        // Setting one flag and clearing the other makes this run once. Because isInitialize is
        // part of the test, a rival that loads faster cannot start the turn before StartState has
        // prepared this side.
        firstTurnStarted_ = true;
        battle.isRivalLoadingComplete = false;
        if (battle.isMyTurn) m_.SetGameState(InGameFlowState::Network_Wait);
    }
    // A rival that stays connected but says nothing in its own turn is treated as gone.
    if (!rivalGone_ && !battle.isMyTurn && network != nullptr && network->IsRivalSilent()) {
        engine::Log::Warning("[NetworkManager] the rival has said nothing for too long; it counts as gone");
        rivalGone_ = true;
    }
    // rivalGone_ stays set, so a departure during a flight or a set's count is tried again each
    // frame until CanForfeitRival allows it, or until the pending decision has ended the match.
    if (rivalGone_ && CanForfeitRival()) ForfeitRival();
}

void TurnBasedRules::OnApplicationPause() {
    // Against the computer or on one device there is no room to keep in step: the match pauses with the exit
    // dialog, as the single modes do, and the stake is not forfeited behind the player's back.
    if (!rival_ || endEntered_) return;
    if (InRoom()) {
        // A room does not wait for a paused game: leaving it forfeits, as a lost connection does.
        m_.isMultiPauseLeaveRoom = true;
        if (NetworkManager* network = NetworkManager::Instance()) network->LeaveRoom();
        // Called directly, so the match is closed at once without waiting for the network to
        // report it. If such a report arrives as well, the connectionLost_ and endEntered_ tests
        // stop a second popup.
        OnDisconnected();
        return;
    }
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
    // Leaving the map leaves the room; a forfeit through the exit dialog reaches the rival as our leaving.
    if (InRoom())
        if (NetworkManager* network = NetworkManager::Instance()) network->LeaveRoom();
}

// The one gate into Network_End: the first decision wins and later ones are ignored. Callers must
// have isMyWin right before the call, because NetworkEnd settles the match from it.
void TurnBasedRules::EnterNetworkEnd() {
    if (endEntered_) return;
    endEntered_ = true;
    m_.SetGameState(InGameFlowState::Network_End);
}

// Reports the result and pays the winner. OnDisconnected sets settled_ beforehand, so a match
// without a connection gets no report and no prize. On one device nothing is at stake and the
// method returns early.
void TurnBasedRules::Settle() {
    // Settled once, from the one decision that ended the match.
    if (settled_) return;
    settled_ = true;
    if (!rival_ || rival_->SharesDevice()) return;
    const BattleInfo& battle = Battle();
    // A rival who left counts as beaten, whatever the sets say.
    const bool won = battle.isMyWin || m_.isRivalDisConnected;
    if (InRoom())
        if (NetworkManager* network = NetworkManager::Instance()) network->ReportResult(won);
    if (!won) return;
    UserInfo* user = Common::mainUserInfo.get();
    GameManager* game = GameManager::Instance();
    // Turns the mode into an index into multiPrize: Multi_1 gives 0 and the mode after it 1. A
    // mode outside that range fails the bounds test and earns no multi score, but it can still be
    // paid multiWinPrice.
    const int stake = static_cast<int>(Mode()) - static_cast<int>(GamePlayMode::Multi_1);
    if (user != nullptr && stake >= 0 && stake < static_cast<int>(Common::multiPrize.size()))
        user->SetMultiScore(Common::multiPrize[static_cast<std::size_t>(stake)]);
    if (user != nullptr && game->multiWinPrice > 0) {
        // Kept aside because multiWinPrice is cleared below, while the result panel opened
        // afterwards still has to show the amount.
        prizePaid_ = game->multiWinPrice;
        user->SetUserGold(prizePaid_, "MultiWin");
    }
    game->multiWinPrice = 0;
    MatchSeams::UpdateLeaderBoard(GamePlayMode::Multi_1);
}

// Silences the match, settles it and then shows the result, with a different panel routine for two
// players on one device. The cloud save starts after the result has been shown, and the close
// button appears one second after that.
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
    // Settled before the first wait, so the prize is already in the profile if the match is
    // destroyed while the result is showing.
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

// ---- A person in a room
// --------------------------------------------------------------------------------------

bool TurnBasedRules::InRoom() const {
    return rival_ && rival_->InRoom();
}

// The cast is sound only because InRoom has just confirmed the kind of rival. Outside a room the
// result is null, so callers test InRoom before they use it.
RoomRival* TurnBasedRules::roomRival() const {
    return InRoom() ? static_cast<RoomRival*>(rival_.get()) : nullptr;
}

// Counts single shots instead of half turns: counts 0, 0.5 and 1.5 become 0, 1 and 3. Without a
// BattleInfo it is 0.
int TurnBasedRules::TurnNumber() const {
    const BattleInfo* battle = BattleInfo::Instance();
    return battle != nullptr ? static_cast<int>(std::lround(battle->turnCount * 2.0f)) : 0;
}

// The flags cover a shot from start to finish: rivalShotPending_ from the message until
// AfterArrival, FlyBullet during the flight, arrivalPending_ from the scoring or timeout until
// AfterArrival, and networkWaitRunning_ through the set's count and the banner.
bool TurnBasedRules::CanForfeitRival() const {
    // A departure right after the rival's last shot or during a set's count must not outrun the decision
    // those already carry: the rival may have left because the match was over on its side.
    return !endEntered_ && !networkWaitRunning_ && !arrivalPending_ && !rivalShotPending_ &&
           m_.gameFlowState != InGameFlowState::FlyBullet;
}

// Both flags are set before EnterNetworkEnd: isMyWin gives the result its winner, and
// isRivalDisConnected tells the result panel how the match was won.
void TurnBasedRules::ForfeitRival() {
    if (endEntered_) return;
    BattleInfo& battle = Battle();
    battle.isMyWin = true;
    m_.isRivalDisConnected = true;
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->isPlayerControl = false;
    PopupDialogController::Create(StringDatabase::GetString("SYSTEM_MSG_Error"),
                                  StringDatabase::GetString("SYSTEM_MSG_DisconnectedRival"), PopupType::MB_OK,
                                  m_.node(), "", "");
    EnterNetworkEnd();
}

// Forfeits at once if no decision is pending; otherwise rivalGone_ leaves it to Update to do so
// later.
void TurnBasedRules::OnDisconnectedRival() {
    if (!InRoom() || endEntered_ || m_.multiResultShown_) return;
    rivalGone_ = true;
    if (CanForfeitRival()) ForfeitRival();
}

void TurnBasedRules::OnDisconnected() {
    if (!InRoom() || endEntered_ || m_.multiResultShown_ || connectionLost_) return;
    // Without the room neither side can finish the match: no result, no prize, the stake stays spent.
    connectionLost_ = true;
    // Set by hand instead of through EnterNetworkEnd, which would start Network_End and its result
    // panel. From here on the endEntered_ tests drop later start, shot and timeout messages.
    endEntered_ = true;
    settled_ = true;
    m_.isGamePlaying = false;
    for (PlayerManager* shooter : {m_.mainPlayer.get(), m_.rivalPlayer.get()})
        if (shooter != nullptr) shooter->isPlayerControl = false;
    if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->PauseTimmer();
    PopupDialogController::Create(StringDatabase::GetString("SYSTEM_MSG_Error"),
                                  StringDatabase::GetString("SYSTEM_MSG_ConnectionClosed"), PopupType::MB_OK,
                                  m_.node(), "OnExitButtonConfirm", "");
}

// Opens the rival's turn on this device. The wind is stored first, because NetworkWait draws none
// for a rival's turn in a room and uses this value.
void TurnBasedRules::OnRecvStartWait(const glm::vec3& wind) {
    if (!InRoom() || endEntered_ || Battle().isMyTurn) return;
    m_.netRivalWind = wind;
    // If the rival starts, its message may come before Update has handled the loading flag.
    // Marking the first turn as started keeps Update from opening a turn again later, when
    // isMyTurn may have changed.
    firstTurnStarted_ = true;
    m_.SetGameState(InGameFlowState::Network_Wait);
}

// Followed only in the rival's turn, so a message that arrives late does not move the rival's
// shooter during mine; the cancel and aim messages below keep the same rule.
void TurnBasedRules::OnRecvEquipWeapon() {
    if (PlayerManager* rival = m_.rivalPlayer.get(); rival != nullptr && !Battle().isMyTurn)
        rival->StartRoutine(rival->ForceEquipWeaponDirection());
}

void TurnBasedRules::OnRecvEquipWeaponCancel() {
    if (PlayerManager* rival = m_.rivalPlayer.get(); rival != nullptr && !Battle().isMyTurn)
        rival->ForceEquipWeaponCancelDirection();
}

void TurnBasedRules::OnRecvMoveAim(const glm::vec3& euler) {
    if (PlayerManager* rival = m_.rivalPlayer.get(); rival != nullptr && !Battle().isMyTurn)
        rival->ForcePlayerRotation(euler);
}

glm::vec3 TurnBasedRules::ReplayPoint(const net::Packet_ShootBullet& shot) const {
    const glm::vec3 world(shot.hit.x, shot.hit.y, shot.hit.z);
    Node* stage = m_.stageObject();
    Node* board = stage != nullptr ? stage->Find(kRivalBoard) : nullptr;
    // A shot without points has no spot on a board to carry over, so its world position is used as
    // sent; the same goes for a stage without the rival's board.
    if (shot.point <= 0 || board == nullptr) return world;
    // The boards move on each device in their own time: the rival's hit lands on the same spot of this
    // device's rival board, in the frame the flight replay expects (the rival's range).
    const glm::vec3 onBoard(shot.boardHit.x, shot.boardHit.y, shot.boardHit.z);
    return board->TransformPoint(onBoard) - BulletController::kRivalOffset;
}

// Replays the rival's shot. rivalShotPending_ stays set until AfterArrival, so a second shot in
// the same turn is dropped.
void TurnBasedRules::OnRecvShootBullet(const net::Packet_ShootBullet& shot) {
    BattleInfo& battle = Battle();
    if (!InRoom() || endEntered_ || battle.isMyTurn || rivalShotPending_) return;
    PlayerManager* rival = m_.rivalPlayer.get();
    if (rival == nullptr) return;
    // Stored before ForceShoot starts the flight, because TakeRivalShot hands out these numbers
    // when the shot is settled.
    rivalShot_ = shot;
    rivalShotPending_ = true;
    if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->PauseTimmer();
    SetActive(m_.rivalTurnAlertUI.get(), false);
    rival->ForceShoot(glm::vec3(shot.rot.x, shot.rot.y, shot.rot.z), ReplayPoint(shot));
}

// There is no turn test, so a change counts during either side's turn. The profile is updated
// first and even without a rival shooter; ResetPlayerItem then runs with the new indices in place.
void TurnBasedRules::OnRecvChangeWeapon(const net::Packet_ChangeWeapon& change) {
    UserInfo* rivalInfo = Common::rivalUserInfo.get();
    if (!InRoom() || rivalInfo == nullptr) return;
    rivalInfo->currentRiffleIndex = change.rifleIndex;
    rivalInfo->currentBulletIndex = change.bulletIndex;
    rivalInfo->currentArmIndex = change.armIndex;
    if (PlayerManager* rival = m_.rivalPlayer.get()) rival->ResetPlayerItem();
}

// Entry 1 of playerInfos is the rival's and entry 0 this player's, as in SetEnd.
void TurnBasedRules::OnRecvEmoticonChat(int emoticonIndex) {
    MultiTurnBaseTopInfoContaier* top = m_.multiTunbaseInfoTop.get();
    if (top != nullptr && top->playerInfos.size() > 1)
        if (PlayerInfoContainer* theirs = top->playerInfos[1].get()) theirs->SetEmoticon(emoticonIndex);
}

// The rival's clock ran out. If its shot has already arrived, the shot stands and the timeout is
// ignored. In a shoot-off the rival is given the miss distance, just as OnMultiTurnTimeOut does
// for this side.
void TurnBasedRules::OnTurnTimeOut() {
    BattleInfo& battle = Battle();
    if (!InRoom() || endEntered_ || battle.isMyTurn || rivalShotPending_) return;
    if (battle.isDeathMatch) battle.rivalPlayerDMDist = BattleInfo::kMissDistance;
    m_.SetGameState(InGameFlowState::Network_TurnTimeOut);
}

// Hands out the received points and distance once; a second call, a call in this player's turn or
// one outside a room returns nothing. rivalShotPending_ is left alone, as the turn is still open
// until AfterArrival.
std::optional<MatchModeRules::SettledShot> TurnBasedRules::TakeRivalShot() {
    if (!InRoom() || Battle().isMyTurn || !rivalShot_) return std::nullopt;
    SettledShot settled{rivalShot_->point, rivalShot_->distance};
    rivalShot_.reset();
    return settled;
}

// Sends this player's shot once its points are known, so the rival's game has no need to score it.
// Nothing is sent for the rival's own shots or after the end.
void TurnBasedRules::AfterSettled(int addScore, BulletController* flight) {
    const BattleInfo& battle = Battle();
    if (!InRoom() || !battle.isMyTurn || endEntered_) return;
    // This side's shot is decided here; the rival's game takes these numbers as they are.
    net::Packet_ShootBullet shot;
    const PlayerManager* player = m_.mainPlayer.get();
    const glm::vec3 rot = player != nullptr ? player->shootLastHitRotation : glm::vec3(0.0f);
    shot.rot = {net::RoundToWire(rot.x), net::RoundToWire(rot.y), net::RoundToWire(rot.z)};
    // In a room the flight keeps where it struck, board or not.
    const glm::vec3 hit = flight != nullptr ? flight->lastHitPosition : glm::vec3(0.0f);
    shot.hit = {net::RoundToWire(hit.x), net::RoundToWire(hit.y), net::RoundToWire(hit.z)};
    Node* piece = flight != nullptr ? flight->beforeHitObject.get() : nullptr;
    auto* board = piece != nullptr ? piece->GetComponentInParent<TargetBoardContatiner>() : nullptr;
    if (board != nullptr) {
        // The hit is sent relative to the board as well, so that ReplayPoint on the other device
        // can place it on its own copy, wherever that has moved to. This player's board is the
        // rival board over there.
        const glm::vec3 local = board->node()->InverseTransformPoint(hit);
        shot.boardHit = {net::RoundToWire(local.x), net::RoundToWire(local.y), net::RoundToWire(local.z)};
    }
    // Negative points, which would mean no score, go out as 0, and the receiver then replays the
    // shot to its world position.
    shot.point = std::max(0, addScore);
    // Outside a shoot-off there is no distance to compare, and -1 is sent in its place.
    shot.distance = battle.isDeathMatch ? battle.mainPlayerDMDist : -1.0f;
    roomRival()->SendShot(shot);
}

}  // namespace rr
