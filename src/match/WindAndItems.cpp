/*
 * Draws the wind for a shot, spends the no-wind and zoom help items, and drops a bonus box on the
 * stage from time to time. Nearly all state sits in the match object behind m_; the list of zoomed
 * nodes is the exception, and StageObjectResetPosition needs it to put the stage back. Pressing a
 * help button with nothing in stock takes control from the player, stops the turn clock and opens
 * a dialog. From there either the cancel handler or the closing of the equipment view starts both
 * again. Dialog and view call back by method name, so those strings must match the methods.
 */
#include "match/WindAndItems.h"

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
#include "match/StageResults.h"
#include "match/StageRewardRules.h"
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

namespace {

// Help items work only while the match is on: before aiming opens nothing is drawn yet, and once the match
// has ended an item would be spent (or a shop offered) for a shot that will never come.
bool HelpItemsRefused(const InGameManager& match) {
    return !match.isGameStart || match.gameFlowState == InGameFlowState::End ||
           match.gameFlowState == InGameFlowState::Network_End;
}

}  // namespace

// At most one box stands at a time, and a count of three ends the drops. The count rises only
// after a spawn, so a lost roll or a prefab that fails to load does not use up one of the three.
void WindAndItems::RollBonusTarget() {
    if (m_.bonusTargetObject || m_.apearBonusCount > 2) return;
    if (engine::Random::Range(0.0f, 100.0f) >= Common::apearBonusTargetPer) return;
    // A second, independent roll picks the kind of box, so the cash chance is a share of the boxes
    // that do appear. With an appearance chance of 10 and a cash chance of 20, a cash box comes in
    // 2 of 100 rolls.
    const float r2 = engine::Random::Range(0.0f, 100.0f);
    const float x = engine::Random::Range(-3.0f, 3.0f);
    float z = engine::Random::Range(20.0f, 30.0f);
    if (Node* signs = m_.MeterSign()) {
        if (Node* wall = signs->Find("End Wall")) {
            // The near face of the wall is its centre minus half its depth. With the wall at z 25
            // and a depth of 2 the face is at 24, so a box drawn at 27 is moved to 23 and stays
            // visible in front of it, while one drawn at 22 is left alone.
            const float front = wall->position().z - wall->localScale().z / 2.0f;
            if (z > front) z = front - 1.0f;
        }
    }
    const std::string path =
        std::string("Prefabs/Target") +
        (r2 < Common::apearCashTargetPer ? "/ParachuteBoxCashTarget" : "/ParachuteBoxCoinTarget");
    const Node* box = engine::Engine::Current().resources().LoadPrefab(path);
    if (box == nullptr) {
        engine::Log::Warning("Not found bonus target: " + path);
        return;
    }
    // As a child of the stage object the box is among the nodes the zoom item walks through. Its
    // place is set after parenting and in world coordinates.
    Node* spawned = engine::Engine::Current().Instantiate(*box, m_.stageObject());
    spawned->SetPosition(glm::vec3(x, 0.0f, z));
    spawned->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    m_.bonusTargetObject = spawned;
    ++m_.apearBonusCount;
}

// The second draw is capped by the first, so the vertical part is never larger than the sideways
// part and the wind stays within 45 degrees of horizontal. The two signs are drawn separately.
// Draws of 0.6 and 0.3 give the direction (0.894, 0.447), and a strength of 2 turns that into
// about (1.79, 0.89).
glm::vec2 WindAndItems::CreateWindVector(float min, float max) {
    const float r1 = engine::Random::Range(0.0f, 1.0f);
    const float r2 = engine::Random::Range(0.0f, r1);
    float x = r1;
    if (engine::Random::Range(0.0f, 1.0f) > 0.5f) x = -x;
    float y = r2;
    if (engine::Random::Range(0.0f, 1.0f) > 0.5f) y = -y;
    glm::vec2 direction(x, y);
    // Two draws close to zero have no usable direction. The result is then no wind at all, even
    // when min is above zero, instead of a division by almost nothing.
    const float length = glm::length(direction);
    direction = length < 1e-5f ? glm::vec2(0.0f) : direction / length;
    const float strength = engine::Random::Range(min, max);
    const glm::vec2 wind = direction * strength;
    engine::Log::Info("WindDirection : (" + FormatDefault(wind.x) + ", " + FormatDefault(wind.y) + ")");
    return wind;
}

// Gives degrees from 0 up to 360, counter-clockwise from the positive x axis. The arc cosine alone
// covers 0 to 180 and cannot tell up from down, so a negative y mirrors it: (0, -1) gives 90 and
// then 270. A zero vector comes out as 90.
float WindAndItems::GetAngleFromVector(glm::vec2 v) {
    const float length = glm::length(v);
    v = length < 1e-5f ? glm::vec2(0.0f) : v / length;
    // Rounding can leave a normalised component slightly beyond 1, where acos returns NaN; the
    // clamp prevents that.
    const float b = std::acos(std::clamp(v.x, -1.0f, 1.0f)) * 57.29579f;
    const float angle = v.y < 0.0f ? 360.0f - b : b;
    engine::Log::Info("Wind Angle : " + FormatDefault(angle));
    return angle;
}

// A windMaxValue of exactly zero means there is no wind, and then even a wind passed in is
// ignored. Otherwise a vector that is practically zero asks for a random draw, and any other is
// used as given.
void WindAndItems::OnChangeWind(glm::vec3 makeWind) {
    Node* particles = FindInScene("EnvParticle");
    auto* system = particles != nullptr ? particles->GetComponent<engine::ParticleSystem>() : nullptr;
    if (m_.windMaxValue != 0.0f) {
        SetActive(m_.windContainer.get(), true);
        // This compares the squared length, so the limit is a length of about 0.00001.
        if (glm::dot(makeWind, makeWind) < 9.9999994e-11f) {
            const glm::vec2 drawn = CreateWindVector(m_.windMinValue, m_.windMaxValue);
            makeWind = glm::vec3(drawn, 0.0f);
        }
        // Stored before the display is updated, because the arrow, the power label and the
        // particles below all read windVector, not the argument.
        m_.windVector = makeWind;
        if (Node* container = m_.windContainer.get()) {
            if (Node* arrow = container->Find("WindDirArrow"))
                arrow->SetLocalEulerAngles(
                    glm::vec3(0.0f, 0.0f, GetAngleFromVector(glm::vec2(m_.windVector.x, m_.windVector.y))));
            match_ui::SetChildLabelText(container, "WindPowerLabel",
                                        FormatNumber(glm::length(m_.windVector), "0.#"));
            match_ui::ReplayTweens(container);
        }
        if (system != nullptr)
            system->velocityOverLifetime = glm::vec3(m_.windVector.x, m_.windVector.y, 0.0f);
    } else {
        if (system != nullptr) system->velocityOverLifetime = glm::vec3(0.0f);
        m_.windVector = glm::vec3(0.0f);
        SetActive(m_.windContainer.get(), false);
    }
}

// With an item in stock the current wind is cleared and the button stays off until
// StageObjectResetPosition. With none in stock the press leads to the purchase dialog.
void WindAndItems::OnUseNoWindItem() {
    if (HelpItemsRefused(m_)) return;
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    if (user->noWindItemCount > 0) {
        match_ui::ReplayTweensInChildren(m_.noWindItemEffect.get());
        SetActive(m_.noWindItemEffect.get(), true);
        // Only the current wind is cleared. The minimum and maximum keep their values, so the next
        // OnChangeWind can bring wind back.
        m_.windVector = glm::vec3(0.0f);
        SetActive(m_.windContainer.get(), false);
        user->noWindItemCount -= 1;
        user->SaveData();
        ResetItemButtonsInfo();
        SetNodeButtonEnabled(m_.disableWindUseItemButton.get(), false);
        SoundManager::Instance()->PlaySFX("std_ingame_windbreak");
        return;
    }
    // The player must not shoot or lose turn time while the dialog is open. Cancelling undoes both
    // through OnViewBuyHelpItemCancel; accepting keeps them until the equipment view is closed.
    if (m_.mainPlayer) m_.mainPlayer->isPlayerControl = false;
    if (m_.stageController) m_.stageController->isRemainTimeStop = true;
    PopupDialogController::Create(StringDatabase::GetString("UI_WindCancelItemBuy"),
                                  StringDatabase::GetString("UI_WindCancelItemBuyDesc"),
                                  PopupType::MB_OKCancle, m_.node(), "OnViewBuyHelpItem",
                                  "OnViewBuyHelpItemCancel");
}

// Pulls the stage's objects closer for one shot and notes where each stood. Stock is checked
// before the once-per-shot flag, so a press with no items left leads to the shop even if the zoom
// is already active.
void WindAndItems::OnUseZoomItem() {
    if (HelpItemsRefused(m_)) return;
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    if (user->zoomItemCount <= 0) {
        if (m_.mainPlayer) m_.mainPlayer->isPlayerControl = false;
        if (m_.stageController) m_.stageController->isRemainTimeStop = true;
        PopupDialogController::Create(StringDatabase::GetString("UI_ZoomItemBuy"),
                                      StringDatabase::GetString("UI_ZoomItemBuyDesc"), PopupType::MB_OKCancle,
                                      m_.node(), "OnViewBuyHelpItem", "OnViewBuyHelpItemCancel");
        return;
    }
    if (m_.isUsedZoomItemInTurn) return;  // once per shot
    match_ui::ReplayTweensInChildren(m_.zoomItemEffect.get());
    SetActive(m_.zoomItemEffect.get(), true);
    user->zoomItemCount -= 1;
    user->SaveData();
    ResetItemButtonsInfo();
    zoomedObjects_.clear();
    // With a divisor of 2 and a shift of 1, an object at z 20 would go to 11. The new z is read
    // back from the node, not taken from the sum, so that the exact comparison in
    // StageObjectResetPosition holds even if the node rounds the value when it is set.
    auto pull = [this](Node* object) {
        glm::vec3 position = object->position();
        const float original = position.z;
        position.z = position.z / kZoomItemDivisor + kZoomItemShift;
        object->SetPosition(position);
        zoomedObjects_.push_back(ZoomedObject{object, original, object->position().z});
    };
    // The signs move one by one instead of through their parent, which lets the end wall stay
    // where it is.
    if (Node* signs = m_.MeterSign()) {
        for (const auto& child : signs->children())
            if (child->name().find("End Wall") == std::string::npos) pull(child.get());
    }
    // Children with MeterSign in their name are left out, because moving the parent of the signs
    // would shift them a second time and take the wall along.
    if (Node* stage = m_.stageObject()) {
        for (const auto& child : stage->children())
            if (child->name().find("MeterSign") == std::string::npos) pull(child.get());
    }
    // Called once all nodes stand at their new z, here and again after the undo.
    if (m_.stageController) m_.stageController->ResetTargetBoardMovePosition();
    m_.isUsedZoomItemInTurn = true;
    SetNodeButtonEnabled(m_.zoomUseItemButton.get(), false);
    SoundManager::Instance()->PlaySFX("std_ingame_windbreak");
}

// Ends the effect of both items for the shot. The buttons come back on even if no item was used,
// and a second call moves nothing because the flag and the list are already cleared.
void WindAndItems::StageObjectResetPosition() {
    if (m_.isUsedZoomItemInTurn) {
        for (const ZoomedObject& moved : zoomedObjects_) {
            // The list holds handles, and one that no longer yields a node is skipped.
            Node* object = moved.node.get();
            if (object == nullptr) continue;
            // Movement made while zoomed grows by the divisor on the way back. With a divisor of 2
            // and a shift of 1, an object pulled from 20 to 11 and then moved to 12 ends at 22.
            // The untouched case skips this arithmetic so that no rounding error builds up from
            // shot to shot.
            glm::vec3 position = object->position();
            // Untouched since the zoom: back to exactly where it stood; moved since: undo the pull.
            position.z = position.z == moved.zoomedZ ? moved.originalZ
                                                     : (position.z - kZoomItemShift) * kZoomItemDivisor;
            object->SetPosition(position);
        }
        zoomedObjects_.clear();
        if (m_.stageController) m_.stageController->ResetTargetBoardMovePosition();
    }
    m_.isUsedZoomItemInTurn = false;
    SetNodeButtonEnabled(m_.disableWindUseItemButton.get(), true);
    SetNodeButtonEnabled(m_.zoomUseItemButton.get(), true);
}

// Each count is shown by two labels, Value and its child BG, which must carry the same text. Call
// this after every change of stock.
void WindAndItems::ResetItemButtonsInfo() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user == nullptr) return;
    const std::string noWind = std::to_string(user->noWindItemCount);
    const std::string zoom = std::to_string(user->zoomItemCount);
    match_ui::SetChildLabelText(m_.disableWindUseItemButton.get(), "Value", noWind);
    match_ui::SetChildLabelText(m_.disableWindUseItemButton.get(), "Value/BG", noWind);
    match_ui::SetChildLabelText(m_.zoomUseItemButton.get(), "Value", zoom);
    match_ui::SetChildLabelText(m_.zoomUseItemButton.get(), "Value/BG", zoom);
}

void WindAndItems::OnViewBuyHelpItem() {
    if (IsTutorialStage()) return;
    // The equipment view sells the items; when it cannot open here the dialog just closes.
    m_.CloseEquipmentView();
    // Control and clock are still stopped from the dialog at this point, and OnCloseChangeItem
    // releases them.
    m_.equipmentView_ = MatchSeams::OpenEquipmentView(m_.uiPopupCenterPanel.get(), m_.node(),
                                                      "OnCloseChangeItem", MainMenuTab::HelpItem);
    if (Node* view = m_.equipmentView_.get()) {
        view->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
        m_.equipmentViewClose_ = "OnCloseChangeItem";
    } else {
        // Without a view nothing would call OnCloseChangeItem, so the match is released here.
        OnViewBuyHelpItemCancel();
    }
}

// Control returns only while the attempt is running, but the clock's stop flag is cleared in
// either case.
void WindAndItems::OnViewBuyHelpItemCancel() {
    if (m_.mainPlayer && m_.isGamePlaying) m_.mainPlayer->isPlayerControl = true;
    if (m_.stageController) m_.stageController->isRemainTimeStop = false;
}

// No dialog comes before this button, so control and clock are stopped here, and only once the
// view is open. A view that fails to open leaves nothing to undo.
void WindAndItems::OnChangeItemButton() {
    if (IsTutorialStage()) return;
    m_.CloseEquipmentView();
    m_.equipmentView_ =
        MatchSeams::OpenEquipmentView(m_.uiPopupCenterPanel.get(), m_.node(), "OnCloseChangeItem");
    if (Node* view = m_.equipmentView_.get()) {
        view->SetLocalScale(glm::vec3(0.935f, 0.935f, 1.0f));
        m_.equipmentViewClose_ = "OnCloseChangeItem";
        if (m_.mainPlayer) m_.mainPlayer->isPlayerControl = false;
        if (m_.stageController) m_.stageController->isRemainTimeStop = true;
    }
}

// The counterpart of both ways into the equipment view. Equipment and item counts may have changed
// in there, so the player's gear, the button labels and the repair alert are all refreshed.
void WindAndItems::OnCloseChangeItem() {
    m_.equipmentView_.reset();
    if (PlayerManager* player = m_.mainPlayer.get()) {
        player->ResetPlayerItem();
        // The end of the attempt closes the view too, and the result screen takes no shots.
        if (m_.isGamePlaying) player->isPlayerControl = true;
    }
    if (m_.stageController) m_.stageController->isRemainTimeStop = false;
    ResetItemButtonsInfo();
    m_.CheckWeaponRepairAlert();
}

// Each label is optional. Without a user the three profile values are skipped, but the wind values
// are still written.
void WindAndItems::IntializeDebugInfo() {
    UserInfo* user = Common::mainUserInfo.get();
    if (user != nullptr) {
        if (m_.reloadSpeedValueLabel)
            m_.reloadSpeedValueLabel->SetText(FormatNumber(user->GetAddReloadSpeed(), "0%"));
        if (m_.bulletSpeedValueLabel)
            m_.bulletSpeedValueLabel->SetText(FormatNumber(user->GetAddBulletSpeed(), "0%"));
        if (m_.decWindPowerLabel)
            m_.decWindPowerLabel->SetText(FormatNumber(user->GetDecreaseWindPower(), "0%"));
    }
    if (m_.windMinValueLabel) m_.windMinValueLabel->SetText(FormatNumber(m_.windMinValue, "0.0"));
    if (m_.windMaxValueLabel) m_.windMaxValueLabel->SetText(FormatNumber(m_.windMaxValue, "0.0"));
    if (m_.attachWindLabel) m_.attachWindLabel->SetText(FormatNumber(Common::windPowerAdjustValue, "0.000"));
}

// The direction comes from the button's name: a plus sign anywhere in it adds 0.1, anything else,
// a null button included, takes 0.1 away. The wind now blowing stays; the new bound counts from
// the next random draw.
void WindAndItems::OnWindMin(Node* button) {
    const bool up = button != nullptr && button->name().find('+') != std::string::npos;
    m_.windMinValue += up ? 0.1f : -0.1f;
    IntializeDebugInfo();
}

// Works like OnWindMin. Stepping up from exactly zero also switches the wind on for the next
// OnChangeWind, which tests this value against zero.
void WindAndItems::OnWindMax(Node* button) {
    const bool up = button != nullptr && button->name().find('+') != std::string::npos;
    m_.windMaxValue += up ? 0.1f : -0.1f;
    IntializeDebugInfo();
}

}  // namespace rr
