/*
 * Settles a finished attempt: it shows the result panel, pays gold and experience, and offers a
 * continue or a bonus for watching a video. ShowStageResult picks the time race, clear or fail
 * path. A continue, paid with cash or by video, ends in ContinueStage, which swaps in a fresh copy
 * of the stage and keeps the score. Popups, cloud saves and the advertising service answer later,
 * so each flow is cut into steps that share their state through fields of InGameManager, above all
 * isAdContinue and rewardVideoPrice.
 */
#include "match/StageResults.h"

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
#include "match/MatchExits.h"
#include "match/MatchFlowHelpers.h"
#include "match/MatchModeRules.h"
#include "match/MatchSeams.h"
#include "match/MatchUi.h"
#include "match/MultiTurnBaseTopInfoContaier.h"
#include "match/ShotOutcome.h"
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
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

void StageResults::SubscribeRewardEvents() {
    // Existing tokens mean the handlers are already in place. Subscribing twice would run them
    // twice for one video and pay the reward twice.
    if (!rewardTokens_.empty()) return;
    using Event = platform::Advertising::RewardEvent;
    auto& ads = platform::Advertising::Get();
    // The callbacks hold a Ref to the match and test it before use, since an advertising event can
    // arrive after the match is gone.
    engine::Ref<InGameManager> self(&m_);
    rewardTokens_.push_back(ads.Subscribe(Event::Reward, [self] {
        if (self) self->onReward();
    }));
    rewardTokens_.push_back(ads.Subscribe(Event::Closed, [self] {
        if (self) self->onRewardClosed();
    }));
    rewardTokens_.push_back(ads.Subscribe(Event::FailedToShow, [self] {
        if (self) self->onRewardAdFailedToShow();
    }));
}

void StageResults::UnsubscribeRewardEvents() {
    // Does nothing once the engine has been torn down. Clearing the tokens afterwards lets
    // SubscribeRewardEvents register again.
    if (rewardTokens_.empty() || !engine::Engine::HasCurrent()) return;
    auto& ads = platform::Advertising::Get();
    for (std::uint64_t token : rewardTokens_)
        ads.Unsubscribe(token);
    rewardTokens_.clear();
}

// The payout depends on the medal just won; the stored medal is accepted but not used. Without a
// stage the reward is 0.
int StageResults::GetRewardGold(MedalType, MedalType nowMedal) const {
    const StageData* stage = Common::nowStageData.get();
    return stage != nullptr ? StageRewardRules::RewardGoldFor(*stage, nowMedal) : 0;
}

// A numbered stage counts as cleared only with a controller whose outcome is Success. A missing
// controller or an undecided outcome leads to the fail panel.
void StageResults::ShowStageResult() {
    const GamePlayMode mode = Mode();
    if (mode == GamePlayMode::Single_Mode || mode == GamePlayMode::Single_Mini)
        ShowTimeRaceResult();
    else if (m_.stageController && m_.stageController->stageEndState == StageEndState::Success)
        m_.StartRoutine(StageClearResult());
    else
        ShowStageFailResult();
}

// Settles the time race and the mini game in one go, without waits. Both are paid a prize by
// score, but the best score and the leaderboard concern the time race alone.
void StageResults::ShowTimeRaceResult() {
    Node* panel = m_.rushResultGroup.get();
    UserInfo* user = Common::mainUserInfo.get();
    const int score = m_.stageController ? m_.stageController->currentScore : 0;
    SoundManager::Instance()->PlaySFX("std_clearstage");
    SetActive(panel, true);
    SetChildActive(panel, "Buttons", false);
    match_ui::SetChildLabelText(panel, "ScoreLabel", Thousands(score));
    if (Mode() == GamePlayMode::Single_Mini) {
        SetChildActive(panel, "BestScore", false);
        SetChildActive(panel, "NewRecordMark", false);
    } else {
        // Points into the profile's own list, so the write further down changes the stored record.
        // It stays null without a profile or with an index outside the list.
        int* best = nullptr;
        if (user != nullptr && Common::singleModeData) {
            const auto index = static_cast<std::size_t>(Common::singleModeData->index);
            if (index < user->singleModeBestScore.size()) best = &user->singleModeBestScore[index];
        }
        const int stored = best != nullptr ? *best : 0;
        SetChildActive(panel, "BestScore", true);
        match_ui::SetChildLabelText(panel, "BestScore", FormatInteger(stored, "#,###"));
        // A stored 0 means no record yet, so the first run is marked as a record whatever its
        // score. After that the score must be higher: with 300 stored, 300 shows no mark and 450
        // does.
        if (stored == 0 || stored < score) {
            SetChildActive(panel, "NewRecordMark", true);
            match_ui::ReplayTweens(ChildOf(panel, "NewRecordMark"));
            if (best != nullptr) *best = score;
            match_ui::SetChildLabelText(panel, "BestScore", FormatInteger(score, "#,###"));
        } else {
            SetChildActive(panel, "NewRecordMark", false);
        }
        MatchSeams::UpdateLeaderBoard(GamePlayMode::Single_Mode);
    }
    const int prize = StageRewardRules::TimeRacePrize(score);
    match_ui::SetChildLabelText(panel, "PrizeLabel", Thousands(prize));
    if (user != nullptr) user->SetUserGold(prize, "TimeRaceReward");  // saves the new best too
    SetChildActive(panel, "Buttons", true);
}

// Fills the bar with the share of experience needed for the next level: 30 of 120 gives 0.25. The
// highest level shows a full bar, and so does a need of 0, which also avoids dividing by zero.
void StageResults::ShowExpBar(int level, int exp) {
    Node* group = ChildOf(m_.stageSuccessResultGroup.get(), "UserInfoGroup");
    GameDataBase* data = GameDataBase::GetInstance();
    if (data->IsMaxLevel(level)) {
        match_ui::SetChildLabelText(group, "Progress Bar/ProgressLabel", "MAX");
        SetBar(group, 1.0f);
        return;
    }
    const float have = data->DisplayExp(level, exp);
    const float need = data->DisplayNextExp(level);
    match_ui::SetChildLabelText(group, "Progress Bar/ProgressLabel",
                                FormatText("{0}/{1}", {static_cast<int>(have), static_cast<int>(need)}));
    SetBar(group, need > 0.0f ? have / need : 1.0f);
}

// Plays the clear panel as a routine. Stage progress, medal and gold are settled before the first
// wait; experience is added to the profile after the count-up has been shown. The match can go
// away during a wait, so self is tested after each one before m_ or this is touched.
engine::Routine StageResults::StageClearResult() {
    resultRunning_ = true;
    engine::Ref<InGameManager> self(&m_);
    Node* panel = m_.stageSuccessResultGroup.get();
    Node* group = ChildOf(panel, "UserInfoGroup");
    UserInfo* user = Common::mainUserInfo.get();
    // Holding a shared copy keeps the stage record alive through the waits below, even if the
    // session moves on to another stage.
    std::shared_ptr<const StageData> stage = Common::nowStageData;
    GameDataBase* data = GameDataBase::GetInstance();
    if (user == nullptr || !stage || !m_.stageController) {
        engine::Log::Error("InGameManager: no profile or stage to settle the clear");
        resultRunning_ = false;
        co_return;
    }
    const int score = m_.stageController->currentScore;

    // These two values belong to the animation and run ahead of the profile, which still has the
    // old level and experience until the count-up is over.
    int displayedLevel = user->level;
    float beforeExp = data->DisplayExp(user->level, user->expValue);
    SetActive(m_.UnlockNewItem.get(), false);
    SetChildActive(panel, "Buttons", false);

    // Only the frontier stage opens the next one and pays experience; a replay pays gold alone.
    bool isGetRewradEXP = false;
    // With stage index 7 as the frontier, clearing 7 moves it to 8 and pays experience, while
    // clearing 3 again does neither.
    if (user->currentStageIndex == stage->index) {
        user->currentStageIndex += 1;
        isGetRewradEXP = true;
    }
    // Remembers that this was a first clear, because isGetRewradEXP is switched off below for a
    // player at the highest level. Such a player still sees the experience group, but no count-up.
    const bool paysExp = isGetRewradEXP;

    const MedalType medal = StageRewardRules::MedalFor(*stage, score);
    const auto medalIndex = static_cast<std::size_t>(stage->index);
    // MedalType::Size stands for no medal, here also for a stage beyond the end of the list.
    const MedalType stored =
        medalIndex < user->currentMedalTypes.size() ? user->currentMedalTypes[medalIndex] : MedalType::Size;
    const int gold = GetRewardGold(stored, medal);

    if (stage->index < Common::showStageClearBonusCoinRewardButton) {
        SetActive(m_.stageClearBonusCoinRewardButton.get(), false);
    } else {
        // rewardVideoPrice first holds the full multiplied amount. With 100 gold and a factor of 2
        // it is 200, and onReward takes off the 100 already paid, leaving 100 extra.
        m_.stageClearCoin = gold;
        m_.rewardVideoPrice = gold * Common::stageClearBonusCoinReward;
        SetActive(m_.stageClearBonusCoinRewardButton.get(), true);
        if (m_.stageClearBonusCoinReward)
            m_.stageClearBonusCoinReward->SetText(
                std::string(1, 'x').append(std::to_string(Common::stageClearBonusCoinReward)));
    }
    // A replay can raise the stored medal but not lower it.
    if (medalIndex < user->currentMedalTypes.size() &&
        (stored == MedalType::Size || StageRewardRules::RanksAbove(medal, stored)))
        user->currentMedalTypes[medalIndex] = medal;

    user->SetUserGold(gold, "StageClearReward");
    SoundManager::Instance()->PlaySFX("std_clearstage");
    match_ui::SetChildLabelText(panel, "ScoreLabel", Thousands(score));
    if (Node* medalNode = ChildOf(panel, "MedalSprite")) {
        SetActive(medalNode, medal != MedalType::Size);
        if (auto* sprite = medalNode->GetComponent<ui::Sprite>();
            sprite != nullptr && medal != MedalType::Size)
            sprite->SetSpriteName(std::string(EnumName(medal)));
    }
    match_ui::SetChildLabelText(panel, "PrizeLabel", Thousands(gold));
    SetChildActive(panel, "MedalSprite/WinRay", medal == MedalType::GoldMedal);
    SetActive(panel, true);

    if (isGetRewradEXP) {
        match_ui::SetChildLabelText(group, "Value", std::to_string(user->level));
        if (data->IsMaxLevel(user->level)) isGetRewradEXP = false;
        ShowExpBar(user->level, user->expValue);
    }
    SetActive(group, paysExp);

    if (medal == MedalType::GoldMedal) {
        SoundManager::Instance()->PlaySFX("std_ingame_goldmedal");
        match_ui::ReplayTweens(ChildOf(panel, "MedalSprite"));
        co_await engine::WaitSeconds(1.8);
        if (!self) co_return;
    }

    const int rewardExp = stage->rewardExp;
    if (isGetRewradEXP) {
        const float rate = StageRewardRules::CountUpRate(rewardExp);
        float currentRewardEXP = 0.0f;
        // Each frame adds the rate times the frame time: at a rate of 50, a frame of 0.02 s adds
        // 1. The last step may overshoot the reward, which affects the display alone, since the
        // profile is given the exact rewardExp later.
        while (currentRewardEXP < static_cast<float>(rewardExp)) {
            co_await engine::NextFrame();
            if (!self) co_return;
            const float step = rate * engine::Time::deltaTime();
            beforeExp += step;
            currentRewardEXP += step;
            SoundManager::Instance()->PlaySFX("sys_gageprogress");
            match_ui::SetChildLabelText(group, "Value", std::to_string(displayedLevel));
            const float next = data->DisplayNextExp(displayedLevel);
            SetBar(group, next > 0.0f ? beforeExp / next : 1.0f);
            match_ui::SetChildLabelText(
                group, "Progress Bar/ProgressLabel",
                FormatNumber(beforeExp, "#,##0") + " / " + FormatNumber(next, "#,##0"));
            // The displayed level is full: the bar is held at its maximum while the level-up group
            // shows for two seconds, then the count goes on from zero at the next level.
            if (next > 0.0f && beforeExp >= next) {
                SoundManager::Instance()->PlaySFX("std_levelup");
                match_ui::SetChildLabelText(m_.levelupGroup.get(), "Level/LevelLabel",
                                            std::to_string(displayedLevel + 1));
                match_ui::SetChildLabelText(
                    group, "Progress Bar/ProgressLabel",
                    FormatNumber(next, "#,##0") + " / " + FormatNumber(next, "#,##0"));
                SetBar(group, 1.0f);
                match_ui::ReplayTweensInChildren(m_.levelupGroup.get());
                SetActive(m_.levelupGroup.get(), true);
                co_await engine::WaitSeconds(2.0);
                if (!self) co_return;
                SetActive(m_.levelupGroup.get(), false);
                beforeExp = 0.0f;
                displayedLevel += 1;
            }
        }
        ShowExpBar(displayedLevel, user->expValue + rewardExp);
    }

    // SetUserExpIsLevelUp adds the experience as well as reporting a level-up, so the test before
    // it keeps replays and top-level players from getting any. It has to come after the count-up,
    // whose last ShowExpBar adds rewardExp to the old value itself.
    const bool levelUp = isGetRewradEXP && user->SetUserExpIsLevelUp(rewardExp);
    user->SaveData();
    if (paysExp) {
        match_ui::SetChildLabelText(group, "Value", std::to_string(user->level));
        // Replaces the animated figures with those the profile now holds.
        ShowExpBar(user->level, user->expValue);
    }

    bool openedMenu = false;
    if (levelUp) {
        MoveOpenMenuManager* menus = MoveOpenMenuManager::Instance();
        // The answer is kept because an opened menu suppresses the review question further down.
        openedMenu = menus->CheckOpenMenu();
        if (menus->CheckOpenItem()) {
            SetActive(m_.UnlockNewItem.get(), true);
            // Still news without the equipment view, but not a button that does nothing.
            SetNodeButtonEnabled(m_.UnlockNewItem.get(), MatchSeams::HasEquipmentView());
            match_ui::ReplayTweens(m_.UnlockNewItem.get());
        }
    }

    MatchSeams::UpdateLeaderBoard(GamePlayMode::Single_Stage);
    // On the last stage there is nothing to go on to: with 60 stages, index 59 hides the button.
    // The grid is then laid out again to close the gap.
    if (stage->index + 1 >= static_cast<int>(data->stageDatase.size())) {
        SetChildActive(panel, "Buttons/NextStageButton", false);
        if (Node* buttons = ChildOf(panel, "Buttons"))
            if (auto* grid = buttons->GetComponent<ui::Grid>()) grid->Reposition();
    }
    MatchSeams::ReevaluateAchievements();

    bool isReviewPopup = false;
    // Asks for a review once the player has opened stage index 5 or later, unless a menu has just
    // opened or the question was shown before.
    if (!openedMenu && Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0) <= 0 &&
        user->currentStageIndex >= 5) {
        co_await engine::WaitSeconds(1.0);
        if (!self) co_return;
        isReviewPopup = true;
        PopupDialogController::Create(StringDatabase::GetString("UI_ReviewTitle"),
                                      StringDatabase::GetString("UI_ReviewDesc"), PopupType::MB_OKCancle,
                                      m_.node(), "OnReviewWrite", "");
    }
    // The buttons have been hidden since the start, so the player cannot move on from this panel
    // before the rewards are settled and saved.
    SetChildActive(panel, "Buttons", true);
    if (isReviewPopup)
        Prefs::SetInt(PrefsKeys::ReviewPopupShowCount, Prefs::GetInt(PrefsKeys::ReviewPopupShowCount, 0) + 1);
    resultRunning_ = false;
}

// The price shown is for the next continue, worked out from the number already used; the two
// bullet texts share the same constant.
void StageResults::ShowStageFailResult() {
    Node* panel = m_.stageFailResultGroup.get();
    SoundManager::Instance()->PlaySFX("std_failstage");
    SetActive(panel, true);
    match_ui::SetChildLabelText(panel, "ContinueButtonGroups/ContinueButtonUseCash/CashLabel",
                                Thousands(StageRewardRules::ContinuePrice(m_.stageContinueCount)));
    match_ui::SetChildLabelText(panel, "BulletGroups/ContinueAddBulletLabel",
                                std::to_string(Common::stageContinueAddBullet));
    match_ui::SetChildLabelText(
        panel, "ContinueDescLabel",
        FormatText(StringDatabase::GetString("UI_GameContinueDesc"), {Common::stageContinueAddBullet}));
    SetChildActive(panel, "Buttons", true);
}

// Checks the cash and then either offers the way to the shop or asks for confirmation. The popup
// is given its follow-up step as a string, so renaming such a method means changing the string
// too.
void StageResults::OnStageContinueUseCash() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const int price = StageRewardRules::ContinuePrice(m_.stageContinueCount);
    if (user->cash < price) {
        PopupDialogController* popup =
            PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"),
                                          StringDatabase::GetString("UI_NotEnoughCashDesc"),
                                          PopupType::MB_OKCancle, m_.node(), "OnMoveCharge", "");
        // Without a shop to go to, the offer's OK cannot be taken; Cancel closes the box.
        if (popup != nullptr && !MatchSeams::HasChargeShop() && popup->dialogButtons)
            SetNodeButtonEnabled(popup->dialogButtons->node()->Find("ConfirmButton"), false);
        return;
    }
    PopupDialogController::Create(
        StringDatabase::GetString("UI_StageContinueUseCashTitle"),
        FormatText(StringDatabase::GetString("UI_StageContinueUseCashDesc"), {price}), PopupType::MB_OKCancle,
        m_.node(), "StageContinueUseCashStartSave", "");
}

void StageResults::StageContinueUseCashStartSave() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const int price = StageRewardRules::ContinuePrice(m_.stageContinueCount);
    // The balance may have changed since the question was asked (the shop is one tap away).
    if (user->cash < price) {
        OnStageContinueUseCash();
        return;
    }
    // The cash is taken before the save, so the saved profile already includes the payment.
    // Signed-in players go on in StageContinueUseCashEndSave once the save answers; others
    // continue at once.
    user->SetUserCash(-price, "StageContinue");
    if (MatchSeams::IsSignedIn()) {
        m_.SetLoading(true);
        MatchSeams::CloudSave(m_.node(), "StageContinueUseCashEndSave", false);
    } else {
        ContinueStage();
    }
}

// The save's result is ignored: the cash has been taken, so the stage goes on whatever the answer
// was.
void StageResults::StageContinueUseCashEndSave(std::string) {
    m_.SetLoading(false);
    ContinueStage();
}

void StageResults::OnStageContinueUseAD() {
    m_.SetLoading(true);
    // Set before the video is requested, because the reward handlers use this flag to tell a
    // continue from the bonus gold. If no video starts, the flag and the loading display are taken
    // back.
    m_.isAdContinue = true;
    if (!platform::Advertising::Get().ShowRewardAd()) {
        m_.isAdContinue = false;
        m_.SetLoading(false);
    }
}

void StageResults::OnAdCancleCallback() {
    m_.SetLoading(false);
}

engine::Routine StageResults::ContinueAfterVideo() {
    co_await engine::WaitSeconds(0.5);
    m_.SetLoading(false);
    ContinueStage();
}

// Replaces the stage with a fresh copy of its template and carries over the score and the step, so
// targets already shot return while the points stay. Cash and video continues both end here.
void StageResults::ContinueStage() {
    std::shared_ptr<const StageData> stage = Common::nowStageData;
    const Node* stageTemplate = stage ? engine::Engine::Current().resources().LoadPrefab(
                                            "Prefabs/StageLevelData/" + stage->stagePrefName)
                                      : nullptr;
    if (stageTemplate == nullptr) {
        engine::Log::Error("Not found stage level data.");
        return;
    }
    // The count stops at 2, so the price can differ for the first, second and third continue and
    // stays the same from then on.
    if (m_.stageContinueCount < 2) ++m_.stageContinueCount;
    m_.isGamePlaying = true;
    GameManager::Instance()->showedInterstitialAdCount += 1;

    Node* fresh = engine::Engine::Current().Instantiate(*stageTemplate);
    auto* controller = fresh->GetComponent<StageControllerBase>();
    // The copy is checked before the old stage is touched; a template without a controller is
    // thrown away and the old stage stays in place.
    if (controller == nullptr) {
        engine::Log::Error("Stage template " + stage->stagePrefName + " has no stage controller");
        engine::Engine::Current().Destroy(fresh);
        return;
    }
    if (StageControllerBase* old = m_.stageController.get()) {
        controller->currentScore = old->currentScore;
        controller->currentStep = old->currentStep;
        // The old loop has to be stopped while its handle is still known, since the new loop takes
        // over the same field below.
        old->StopRoutine(m_.stageControlLogicUpdate);
        engine::Engine::Current().Destroy(old->node());
    }
    // These may still refer to nodes of the stage just destroyed, so they are emptied before play
    // resumes.
    m_.bonusTargetObject.reset();
    m_.items_->zoomedObjects_.clear();
    m_.stageController = controller;
    m_.stageControlLogicUpdate = controller->StartRoutine(controller->LogicUpdate());

    m_.isUsedContinue = true;
    controller->isTimeOut = false;
    controller->stageEndState = StageEndState::NotYet;
    controller->stageData = stage;
    // The clock must be refilled along with clearing isTimeOut. LogicStep works that flag out
    // again from remainTime each frame, so an empty clock would raise it at once.
    if (stage->limitTime != 0) controller->remainTime = static_cast<float>(stage->limitTime);

    // The count is set, not added to, so bullets left over from a timed-out attempt are replaced
    // by the fixed number.
    if (PlayerManager* player = m_.mainPlayer.get(); player != nullptr && player->equipGunController)
        player->equipGunController->remainBulletCount = Common::stageContinueAddBullet;
    m_.display_->ShowRemainBullets(Common::stageContinueAddBullet);
    SetActive(m_.stageFailResultGroup.get(), false);
    // Comes after the new controller, clock and bullets are in place, because the state change may
    // itself end the attempt; the next line checks for that.
    m_.SetGameState(InGameFlowState::Wait);
    if (m_.gameFlowState != InGameFlowState::End) SetActive(m_.exitButton.get(), true);
}

void StageResults::OnClickStageClearBonusCoinReward() {
    if (MatchSeams::IsNetworkReachable()) {
        PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"),
                                      FormatText(StringDatabase::GetString("UI_StageClearBonusCoinDesc"),
                                                 {Common::stageClearBonusCoinReward}),
                                      PopupType::MB_OKCancle, m_.node(), "StartStageClearBonusCoinReward",
                                      "");
    } else {
        PopupDialogController::Create(StringDatabase::GetString("UI_DialogTitleMessage"),
                                      StringDatabase::GetString("SYSTEM_MSG_UnableConnectNetwork"),
                                      PopupType::MB_OK, m_.node(), "", "");
    }
}

void StageResults::StartStageClearBonusCoinReward() {
    m_.SetLoading(true);
    m_.isRewardAdsSuccess = false;
    // Hidden before the video starts, so the bonus cannot be requested a second time from this
    // panel.
    SetActive(m_.stageClearBonusCoinRewardButton.get(), false);
    if (!platform::Advertising::Get().ShowRewardAd()) m_.SetLoading(false);
}

void StageResults::onReward() {
    // One reward event serves two offers. The flag marks a continue and is cleared as soon as it
    // is used, so it does not carry over to a later video.
    if (m_.isAdContinue) {
        m_.isAdContinue = false;
        m_.StartRoutine(ContinueAfterVideo());
        return;
    }
    m_.isRewardAdsSuccess = true;
    m_.rewardVideoPrice -= m_.stageClearCoin;  // the extra gold: the clear gold once more
    m_.StartRoutine(PayOutBonusCoin());
}

void StageResults::onRewardClosed() {
    m_.SetLoading(false);
    if (m_.isAdContinue) {
        m_.isAdContinue = false;
        return;
    }
    m_.isRewardAdsSuccess = false;
    m_.rewardVideoPrice = 0;
}

// A failed video for a continue just shows a message. For the bonus offer the player still gets
// half the database's video price, rounded down: 101 gives 50. isRewardAdsSuccess stays false so
// that the dialog uses the failure texts.
void StageResults::onRewardAdFailedToShow() {
    if (m_.isAdContinue) {
        m_.SetLoading(false);
        PopupDialogController::Create(StringDatabase::GetString("UI_VideoAdFailTitle"),
                                      StringDatabase::GetString("UI_VideoAdFailDesc"), PopupType::MB_OK,
                                      m_.node(), "", "");
        m_.isAdContinue = false;
        return;
    }
    m_.isRewardAdsSuccess = false;
    m_.rewardVideoPrice = GameDataBase::GetInstance()->rewardVideoPrice / 2;
    m_.StartRoutine(PayOutBonusCoin());
}

// The label shows the clear gold plus the extra, but the profile is credited with the extra alone,
// since StageClearResult has already paid the rest. With 100 of each, the label reads 200 and 100
// is added.
engine::Routine StageResults::PayOutBonusCoin() {
    co_await engine::WaitSeconds(0.5);
    match_ui::SetChildLabelText(m_.stageSuccessResultGroup.get(), "PrizeLabel",
                                Thousands(m_.stageClearCoin + m_.rewardVideoPrice));
    if (UserInfo* user = Common::mainUserInfo.get())
        user->SetUserGold(m_.rewardVideoPrice, "StageClearBonusCoinReward");
    // With a signed-in player the dialog waits for the cloud save and is opened by
    // RewardAdsEndCloudSave, so it can include the save's result.
    if (MatchSeams::IsSignedIn()) {
        MatchSeams::CloudSave(m_.node(), "RewardAdsEndCloudSave", false);
    } else {
        m_.SetLoading(false);
        OpenBonusCoinDialog("");
    }
}

void StageResults::RewardAdsEndCloudSave(std::string result) {
    m_.SetLoading(false);
    OpenBonusCoinDialog(" \n" + result);
}

void StageResults::OpenBonusCoinDialog(const std::string& saveText) {
    const char* title = m_.isRewardAdsSuccess ? "UI_AdRewardSuccessTitle" : "UI_VideoAdFailTitle";
    const char* desc = m_.isRewardAdsSuccess ? "UI_AdRewardSuccessDesc" : "UI_VideoAdFailDesc";
    const std::string text =
        FormatText(StringDatabase::GetString(desc), {Thousands(m_.stageClearCoin + m_.rewardVideoPrice)}) +
        saveText;
    PopupDialogController::Create(StringDatabase::GetString(title), text, PopupType::MB_OK, m_.node(),
                                  "RewardAdsEndBGMCheck", "");
}

void StageResults::OnNewItemOpenButton() {
    if (IsTutorialStage()) return;
    // Closes any view still open first, so that two are not stacked and equipmentView_ refers to
    // the current one.
    m_.CloseEquipmentView();
    m_.equipmentView_ =
        MatchSeams::OpenEquipmentView(m_.uiPopupCenterPanel.get(), m_.node(), "OnCloseNewItemOpenButton");
    if (Node* view = m_.equipmentView_.get()) {
        view->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
        m_.equipmentViewClose_ = "OnCloseNewItemOpenButton";
    }
}

void StageResults::OnUnLockNewItemMoveMenu() {
    OnNewItemOpenButton();
}

// The player's equipment may have changed in the view, so the shooter's items, the item buttons
// and the repair alert are refreshed after the view is let go.
void StageResults::OnCloseNewItemOpenButton() {
    m_.equipmentView_.reset();
    if (m_.mainPlayer) m_.mainPlayer->ResetPlayerItem();
    m_.ResetItemButtonsInfo();
    m_.CheckWeaponRepairAlert();
}

}  // namespace rr
