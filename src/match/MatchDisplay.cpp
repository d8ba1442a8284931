/*
 * Turns the match's state into what the player sees and hears: screen fit, counters, scope gauge,
 * clock, notices and hints. It holds no widgets of its own but reaches them through the
 * InGameManager it was built with, which must outlive it. The update methods compare the current
 * state with a remembered value or flag, so blinking and looping sounds start once and not on
 * every frame. UpdateStageTime also acts on the match: when the time is up it has the result
 * decided and moves the flow to its end state.
 */
#include "match/MatchDisplay.h"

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

void MatchDisplay::ApplyScreenFit(float width, float height) {
    if (ui::UiRoot* root = m_.uiRoot.get()) {
        // A 1080 by 2400 screen has a ratio of about 2.22 and fits by width; 1080 by 1920 gives
        // about 1.78 and fits by height. A width of zero counts as not tall, which also avoids the
        // division. Exactly one of the two flags is set.
        const bool tall = width > 0.0f && height / width > 1.7888889f;
        root->fitWidth = tall;
        root->fitHeight = !tall;
    }
}

void MatchDisplay::RelayScreenWhenResized() {
    // A resized window (or a folding phone) gets the fit rule of its new shape; the anchors follow it.
    auto& input = engine::Engine::Current().input();
    const float width = static_cast<float>(input.screenWidth());
    const float height = static_cast<float>(input.screenHeight());
    // The size last applied is kept in the match, so an unchanged screen costs only this
    // comparison.
    if (width == m_.defaultWidth && height == m_.defaultHeight) return;
    m_.defaultWidth = width;
    m_.defaultHeight = height;
    ApplyScreenFit(width, height);
}

void MatchDisplay::HideMatchUi() {
    // The lists may hold null for widgets that a scene does not have, so SetActive has to accept
    // null. The three info displays are components and need their own null check before node() can
    // be called.
    for (Node* shown : {m_.stageInfoTop ? m_.stageInfoTop->node() : nullptr,
                        m_.singleModeInfoTop ? m_.singleModeInfoTop->node() : nullptr,
                        m_.multiTunbaseInfoTop ? m_.multiTunbaseInfoTop->node() : nullptr})
        SetActive(shown, false);
    for (Node* shown :
         {m_.inGameTimmerObject.get(), m_.changeWeaponButton.get(), m_.disableWindUseItemButton.get(),
          m_.zoomUseItemButton.get(), m_.bulletRemainCountGroup.get(), m_.weaponRepairAlert.get(),
          m_.comboGroups.get(), m_.exitButton.get(), m_.stageSuccessResultGroup.get(),
          m_.stageFailResultGroup.get(), m_.rushResultGroup.get(), m_.startGroup.get(),
          m_.windContainer.get(), m_.levelupGroup.get(), m_.loadingTopPanel.get()})
        SetActive(shown, false);
    for (ui::Label* label : {m_.rifleRepairNoticeLabel.get(), m_.rifleRepairCompleteNoticeLabel.get(),
                             m_.changeDefaltBulletNoticeLabel.get()})
        if (label != nullptr) SetActive(label->node(), false);
    if (m_.remainScopeTimeGameZoomUI) SetActive(m_.remainScopeTimeGameZoomUI->node(), false);
    if (m_.warringAlertUI) SetActive(m_.warringAlertUI->node(), false);
}

// Paints the distance signs inside the stage's range red. The distance is read from the node's
// name, so renaming a sign in the scene changes or removes its colouring.
void MatchDisplay::ColorDistanceSigns() {
    Node* signs = m_.MeterSign();
    const StageData* data = Common::nowStageData.get();
    if (signs == nullptr || data == nullptr) return;
    for (const auto& child : signs->children()) {
        if (child->name().find("End Wall") != std::string::npos) continue;
        char* end = nullptr;
        const long distance = std::strtol(child->name().c_str(), &end, 10);
        // strtol leaves end at the start when the name does not begin with a number. "150m" reads
        // as 150, while "Sign150" is skipped instead of counting as distance 0.
        if (end == child->name().c_str()) continue;
        // Both ends belong to the range: with 100 to 200, the signs at 100 and 200 turn red and
        // the one at 250 keeps its colour.
        if (distance < data->distStart || distance > data->distEnd) continue;
        auto* renderer = child->GetComponent<engine::MeshRenderer>();
        if (renderer == nullptr) renderer = child->GetComponentInChildren<engine::MeshRenderer>(true);
        if (renderer == nullptr) continue;
        renderer->material().SetColor("_Color", kRed);
        renderer->material().SetColor("_EmissionColor", glm::vec4(36.0f / 255.0f, 0.0f, 0.0f, 1.0f));
    }
}

void MatchDisplay::ShowRemainBullets(int count) {
    const std::string text = std::to_string(count);
    if (m_.stageInfoTop && m_.stageInfoTop->remainBulletLabel)
        m_.stageInfoTop->remainBulletLabel->SetText(text);
    // The single mode display follows only in Single_Mini, while the stage display above is
    // written in whatever mode it exists.
    if (Mode() == GamePlayMode::Single_Mini && m_.singleModeInfoTop &&
        m_.singleModeInfoTop->remainBulletLabel)
        m_.singleModeInfoTop->remainBulletLabel->SetText(text);
    // The magazine panel counts the same bullets: two counters that disagree would tell one lie.
    if (Node* magazine = m_.magzineInfoUI.get()) {
        Node* label = magazine->Find("nowBullet");
        match_ui::SetLabelText(label != nullptr ? label : magazine->FindDeep("nowBullet"), text);
    }
}

// Only ever hides hints; showing them is left to other code. It can therefore run at any time
// without bringing back a hint that was already put away.
void MatchDisplay::KeepOneTutorialHint() {
    Node* hints[3] = {m_.tutorial_1_EquipRifle_Desc.get(), m_.tutorial_2_Aim_Desc.get(),
                      m_.tutorial_3_Shot_Desc.get()};
    const PlayerManager* player = m_.mainPlayer.get();
    // Hints belong to aiming on the tutorial stage: none during flight, after the end or on later stages.
    const bool aiming =
        IsTutorialStage() && m_.isGamePlaying && player != nullptr &&
        (m_.gameFlowState == InGameFlowState::Start || m_.gameFlowState == InGameFlowState::Wait);
    const bool raised = player != nullptr && (player->playerState == PlayerActionState::FireReady ||
                                              player->playerState == PlayerActionState::Zoom ||
                                              player->playerState == PlayerActionState::FireZoomReady);
    // The first hint asks to raise the rifle; the other two are about aiming and firing it.
    bool allowed[3] = {aiming && !raised, aiming && raised, aiming && raised};
    // Of two hints up at once the later step is the one that still applies.
    bool shown = false;
    // Going from the last step to the first lets the later hint win. With the rifle raised and
    // hints 2 and 3 both up, i = 2 keeps hint 3 and i = 1 then hides hint 2.
    for (int i = 2; i >= 0; --i) {
        Node* hint = hints[i];
        if (hint == nullptr || !hint->activeSelf()) continue;
        if (!allowed[i] || shown)
            SetActive(hint, false);
        else
            shown = true;
    }
}

void MatchDisplay::UpdateZoomGauge() {
    // The gauge shows the scope time wherever that time runs down.
    const bool gauged = ShootingRules::HasScopeTimeLimit();
    ui::Sprite* gauge = m_.remainScopeTimeGameZoomUI.get();
    PlayerManager* player = m_.mainPlayer.get();
    // The gauge and its warning frame belong to a running attempt; the end put them away.
    if (!gauged || !m_.isGamePlaying || gauge == nullptr || player == nullptr || player->zoomTime <= 0.0f) {
        // Clearing the flag lets the next attempt start its blinking again the first time its
        // scope time runs low. The zoomTime test above also protects the division below.
        zoomGaugeBlinking_ = false;
        return;
    }
    // With a zoomTime of 8 and 4 seconds left, fill is 0.5. That is not above one half, so the
    // gauge is already in its warning range.
    const float fill = player->remainZoomTime / player->zoomTime;
    gauge->SetFillAmount(fill);
    Node* frame = m_.warringAlertUI ? m_.warringAlertUI->node() : nullptr;
    if (fill > 0.5f) {
        SetWidgetColor(gauge, kGaugeCyan);
        // Blinking is stopped only on the way back from the warning range, not on each frame with
        // a full gauge.
        if (zoomGaugeBlinking_) {
            SetBlink(gauge->node(), false);
            SetBlink(frame, false);
        }
        zoomGaugeBlinking_ = false;
    } else if (!zoomGaugeBlinking_) {
        // Runs once on entering the warning range; the flag keeps later frames from restarting the
        // blink. Red is tested only from the next frame on, so even a drop from 0.6 to 0.2 shows
        // orange for one frame first.
        zoomGaugeBlinking_ = true;
        SetWidgetColor(gauge, kGaugeOrange);
        SetWidgetColor(m_.warringAlertUI.get(), kGaugeOrange);
        SetBlink(gauge->node(), true);
        SetBlink(frame, true);
        SetActive(frame, true);
        // Once the stage is decided the heartbeat is no longer started, though the gauge may still
        // turn to its warning colours.
        if (m_.stageController && m_.stageController->stageEndState == StageEndState::NotYet)
            SetHeartHeatSound(true);
    } else if (fill < 0.3f) {
        SetWidgetColor(gauge, kRed);
        SetWidgetColor(m_.warringAlertUI.get(), kRed);
    }
}

// Draws the clock, starts the ticking sound near the end and closes the stage when time is up. The
// drawing comes first, so the last frame still shows 00.00 before the state changes.
void MatchDisplay::UpdateStageTime() {
    StageControllerBase* stage = m_.stageController.get();
    if (stage == nullptr) return;
    const bool undecided = stage->stageEndState == StageEndState::NotYet;
    if (ui::Label* label = m_.remainTimeLabel.get()) {
        if (stage->remainTime < stage->waringRemainTime) {
            label->color = kRed;
            label->SetOutlineColor(glm::vec4(1.0f, 0.0f, 0.0f, 20.0f / 255.0f));
        } else {
            label->color = kWhite;
            label->SetOutlineColor(glm::vec4(0.0f, 0.0f, 0.0f, 20.0f / 255.0f));
        }
        const float shown = std::max(0.0f, stage->remainTime);
        // The exact float comparison is intended: only an identical value may reuse the old text.
        // The empty test covers the first call, when nothing has been formatted yet.
        if (shown != shownRemainTime_ || shownRemainText_.empty()) {
            shownRemainTime_ = shown;
            shownRemainText_ = FormatNumber(shown, "00.00");
        }
        label->SetText(shownRemainText_);
    }
    const StageData* data = Common::nowStageData.get();
    const bool timed = data != nullptr && data->limitTime > 0;
    // Ticking needs a stage with a time limit, a running and undecided match, and a clock between
    // zero and the warning time. This is reached on every such frame; SetTimeTickSound ignores the
    // repeats.
    if (timed && stage->remainTime < stage->waringRemainTime && stage->remainTime > 0.0f && undecided &&
        m_.isGamePlaying)
        SetTimeTickSound(true);
    // The End test keeps the closing steps below from running again on later frames, when the
    // clock still stands at zero.
    if (stage->remainTime > 0.0f || m_.gameFlowState == InGameFlowState::End) return;
    // A clock at zero is not enough: the stage must also have set isTimeOut. Rush stages skip
    // CheckEndGame and go straight to the end state.
    if (undecided && stage->isTimeOut) {
        if (data == nullptr || !data->isRushMode) stage->CheckEndGame(true);
        m_.SetGameState(InGameFlowState::End);
    }
}

void MatchDisplay::SetHeartHeatSound(bool on) {
    if (on) {
        // The flag allows one looping sound at a time, since callers may ask for it repeatedly.
        // Switching off is not guarded and may be called when nothing is playing.
        if (m_.isHeartBeatSound) return;
        m_.isHeartBeatSound = true;
        SoundManager::Instance()->PlaySFX("ingame_heartbeat", 0.0f, true);
    } else {
        m_.isHeartBeatSound = false;
        SoundManager::Instance()->StopSFX("ingame_heartbeat");
    }
}

void MatchDisplay::SetTimeTickSound(bool on) {
    if (on) {
        // Works like the heartbeat, with its own flag, so the two loops can start and stop
        // independently.
        if (m_.isTimeTickSound) return;
        m_.isTimeTickSound = true;
        SoundManager::Instance()->PlaySFX("std_ingame_timecount", 0.0f, true);
    } else {
        m_.isTimeTickSound = false;
        SoundManager::Instance()->StopSFX("std_ingame_timecount");
    }
}

void MatchDisplay::RefreshBulletRemainCount() {
    Node* group = m_.bulletRemainCountGroup.get();
    UserInfo* user = Common::mainUserInfo.get();
    if (group == nullptr || user == nullptr) return;
    // A negative index becomes a huge unsigned number, fails the size test and gives a count of 0
    // instead of reading outside the list.
    const auto index = static_cast<std::size_t>(user->currentBulletIndex);
    const int count = index < user->bulletCount.size() ? user->bulletCount[index] : 0;
    const BulletData* bullet = user->GetEquipBulletDate();
    // The bullet at index 0 does not use this counter, whatever its count. The group is also
    // hidden when the equipped bullet has run out or has no data.
    if (user->currentBulletIndex <= 0 || count <= 0 || bullet == nullptr) {
        SetActive(group, false);
        return;
    }
    SetActive(group, true);
    match_ui::SetChildLabelText(group, "BulletRemainCountLabel", FormatNumber(count, "x#"));
    if (Node* sprite = group->Find("BulletSprite"))
        if (auto* picture = sprite->GetComponent<ui::Sprite>()) picture->SetSpriteName(bullet->prefName);
    match_ui::SetChildLabelText(group, "BulletNameLabel",
                                StringDatabase::GetString("BULLET_" + std::to_string(bullet->index)));
}

void MatchDisplay::RefrashComboCount(int comboCount, bool) {
    Node* group = m_.comboGroups.get();
    if (group == nullptr) return;
    SetActive(group, true);
    if (auto* label = group->GetComponentInChildren<ui::Label>(true))
        label->SetText(std::to_string(comboCount));
    // The tweens are replayed on each call, so going from 3 to 4 animates again although the group
    // is already visible.
    match_ui::ReplayTweens(group);
}

void MatchDisplay::DisComboCount() {
    SetActive(m_.comboGroups.get(), false);
}

void MatchDisplay::CheckWeaponRepairAlert() {
    UserInfo* user = Common::mainUserInfo.get();
    Node* alert = m_.weaponRepairAlert.get();
    if (user == nullptr || alert == nullptr) return;
    const RifleData* rifle = user->GetEquipRifleData();
    const auto index = static_cast<std::size_t>(user->currentRiffleIndex);
    // A rifle without a stored entry counts as having durability 0, which is the value that raises
    // the alert.
    const int durability = index < user->riffleDurability.size() ? user->riffleDurability[index] : 0;
    // A rifle whose data gives it no durability cannot wear out and does not raise the alert. With
    // a data value of 50, the alert appears once the stored value reaches 0.
    SetActive(alert, rifle != nullptr && rifle->durability > 0 && durability <= 0);
}

void MatchDisplay::ShowNotice(ui::Label* label, const std::string& text) {
    if (label == nullptr) return;
    label->SetText(text);
    match_ui::ReplayTweens(label->node());
    SetActive(label->node(), true);
    // The routine is started on the match because MatchDisplay is not a component and cannot run
    // one itself.
    m_.StartRoutine(NoticeRoutine(label));
}

// Takes a handle and not a raw pointer, because the label may be destroyed during the five
// seconds; it is tested again before use.
engine::Routine MatchDisplay::NoticeRoutine(engine::Ref<ui::Label> label) {
    co_await engine::WaitSeconds(5.0);
    if (label) SetActive(label->node(), false);
}

void MatchDisplay::RelayLeftButtons() {
    // The change-weapon button opens the equipment view; a build without that view does not offer it.
    if (!MatchSeams::HasEquipmentView()) SetActive(m_.changeWeaponButton.get(), false);
    // The grid is laid out after the button has been hidden, so that its place can be closed up.
    if (m_.leftButtonsGrid) m_.leftButtonsGrid->Reposition();
}

}  // namespace rr
