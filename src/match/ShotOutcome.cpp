/*
 * Settles a shot once its bullet has arrived: popups, voice, bonus money, score, combo and the
 * profile's firsts. ReachedBullet is the entry and hands over to ShootOffArrival during a
 * shoot-off; otherwise it does the scoring itself and ends with CountCombo. On both paths the
 * mode's rules get AfterScored and then AfterSettled, and onBulletReached is called last. The
 * match's state lives in m_, while the combo count and the time of the last hit are kept here.
 */
#include "match/ShotOutcome.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include "audio/SoundManager.h"
#include "core/BattleInfo.h"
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
#include "match/SingleModeTopInfoContainer.h"
#include "match/StageControllerBase.h"
#include "match/StageInfoTopInfoContainer.h"
#include "match/StageResults.h"
#include "match/StageRewardRules.h"
#include "match/WindAndItems.h"
#include "net/MatchPackets.h"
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

// The fill callback runs last, on the new instance, so it can override the centred position. A
// missing prefab logs a warning and fill is not called, so fill should hold display work alone:
// score and money must not depend on it.
void ShotOutcome::ShowPopup(const char* path, const std::function<void(Node&)>& fill) {
    const Node* popup = engine::Engine::Current().resources().LoadPrefab(path);
    if (popup == nullptr) {
        engine::Log::Warning(std::string("Not found popup: ") + path);
        return;
    }
    Node* shown = engine::Engine::Current().Instantiate(*popup, m_.uiPopupCenterPanel.get());
    shown->SetLocalPosition(glm::vec3(0.0f));
    shown->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (fill) fill(*shown);
}

// An arrival after the match has ended or the rival has dropped out is ignored before anything
// changes, so it cannot move the flow state back to ReachedBullet.
void ShotOutcome::ReachedBullet(int addScore, Node* bullet, int addScoreBonus) {
    if (m_.gameFlowState == InGameFlowState::End || m_.gameFlowState == InGameFlowState::Network_End ||
        m_.isRivalDisConnected)
        return;
    m_.SetGameState(InGameFlowState::ReachedBullet);
    // A bullet marked isHitBulletHide is remembered at its own arrival and destroyed here, at the
    // next one.
    if (Node* previous = m_.beforeBonusHitBulletObj.get()) {
        engine::Engine::Current().Destroy(previous);
        m_.beforeBonusHitBulletObj.reset();
    }
    auto* flight = bullet != nullptr ? bullet->GetComponent<BulletController>() : nullptr;
    // A rival's shot from a room counts as its own game settled it; the flight here is only its picture.
    std::optional<MatchModeRules::SettledShot> settled;
    // Asked before the shoot-off check because both paths use the settled points. Clearing the
    // bonus also means that a rival's settled shot pays no gold or cash on this device.
    if (m_.rules_) settled = m_.rules_->TakeRivalShot();
    if (settled) {
        addScore = settled->points;
        addScoreBonus = 0;
    }
    // The early return keeps shoot-off shots out of the match score, the combo, the bonus money
    // and the profile's firsts.
    if (m_.rules_ && m_.rules_->IsShootOff()) {
        ShootOffArrival(addScore, flight, settled ? std::optional<float>(settled->distance) : std::nullopt);
        m_.rules_->AfterScored(addScore);
        m_.rules_->AfterSettled(addScore, flight);
        m_.bulletController = bullet;
        if (m_.onBulletReached) m_.onBulletReached(addScore, addScoreBonus);
        return;
    }
    if (flight != nullptr && flight->isHitBulletHide) m_.beforeBonusHitBulletObj = bullet;
    // In a duel only this device's player's own shots count toward the profile's firsts.
    const bool ownShot = !ShootingRules::IsOnlineMode(Mode()) || m_.IsMyTurn();

    UserInfo* user = Common::mainUserInfo.get();
    const bool hit = addScore > 0 || addScoreBonus > 0;
    bool bonusShown = false;
    if (hit) {
        Node* hitObject = flight != nullptr ? flight->beforeHitObject.get() : nullptr;
        const std::string layer = hitObject != nullptr ? engine::Layers::LayerToName(hitObject->layer()) : "";
        // The layer of the object hit picks the currency. A bonus on another layer, or with no
        // known hit object, pays no money but still counts as a hit and gets the bonus voice.
        if (addScoreBonus >= 1 && (layer == "BonusGold" || layer == "BonusCash")) {
            const bool gold = layer == "BonusGold";
            ShowPopup("Prefabs/UI/BonusPopup", [&](Node& popup) {
                const std::string text = "+ " + FormatNumber(addScoreBonus, "#,###");
                match_ui::SetChildLabelText(&popup, "ValueLabel", text);
                match_ui::SetChildLabelText(&popup, "ValueLabelBG", text);
                if (Node* icon = popup.Find("Icon"))
                    if (auto* sprite = icon->GetComponent<ui::Sprite>())
                        sprite->SetSpriteName(gold ? "coin" : "cash");
            });
            bonusShown = true;
            // Paid outside the popup callback, so the player gets the money even if the popup's
            // prefab cannot be loaded. The conditional yields the field itself, so the sum goes
            // straight into gold or cash.
            if (user != nullptr) {
                (gold ? user->gold : user->cash) += addScoreBonus;
                user->SaveData();
            }
        }
        if (addScore > 0) {
            ShowPopup("Prefabs/UI/ScorePointPopup", [&](Node& popup) {
                const std::string text = std::to_string(addScore);
                match_ui::SetChildLabelText(&popup, "ScoreLabel", text);
                match_ui::SetChildLabelText(&popup, "ScoreLabel/ScoreLabelBG", text);
                if (bonusShown) {
                    // Slides across below the bonus popup instead of its own path.
                    auto* slide = popup.GetComponent<engine::TweenPosition>();
                    if (slide == nullptr) slide = popup.AddComponent<engine::TweenPosition>();
                    slide->from = glm::vec3(1000.0f, -180.0f, 0.0f);
                    slide->to = glm::vec3(-1000.0f, -180.0f, 0.0f);
                    slide->worldSpace = false;
                    slide->PlayForward();
                    slide->ResetToBeginning();
                }
            });
        }
    } else {
        ShowPopup("Prefabs/UI/MissShotPopup", {});
        if (user != nullptr && ownShot && !user->firstMissShot) {
            user->firstMissShot = true;
            user->SaveData();
        }
    }

    const bool bonusHit = addScoreBonus > 0;
    std::string voice;
    // The bonus is tested first and wins over the points: 7 points with a bonus play
    // "voice_bonus", without one "voice_7". For 10 and more the suffix is the streak before this
    // shot, so the first high shot plays "voice_high_0".
    if (bonusHit)
        voice = "voice_bonus";
    else if (addScore >= 1 && addScore <= 9)
        voice = "voice_" + std::to_string(addScore);
    else if (addScore >= 10)
        voice = "voice_high_" + std::to_string(m_.soundComboCount);
    else
        voice = "voice_missshot";
    SoundManager::Instance()->PlaySFX(voice, 0.5f);
    // Exactly 12 points add the head-shot effect on top of the score popup. It is placed by world
    // position, slightly above the bullet and offset along negative z.
    if (addScore == 12) {
        const Node* headShot = engine::Engine::Current().resources().LoadPrefab("Prefabs/UI/HeadShotPopup");
        if (headShot != nullptr) {
            Node* effect = engine::Engine::Current().Instantiate(*headShot, Common::AttachTargetObject.get());
            const glm::vec3 at = bullet != nullptr ? bullet->position() : glm::vec3(0.0f);
            effect->SetPosition(at + glm::vec3(0.0f, 0.15f, -0.1f));
        } else {
            engine::Log::Warning("Not found popup: Prefabs/UI/HeadShotPopup");
        }
        SoundManager::Instance()->PlaySFX("std_headshot");
    }
    // Runs after the voice was chosen, so this shot counts toward the next one's voice. High shots
    // in a row take the count through 1, 2, 3, 4 and 5, where it stays; a lower score, a miss or a
    // bonus resets it to 0.
    if (addScore >= 10 && !bonusHit)
        m_.soundComboCount = m_.soundComboCount >= 4 ? 5 : m_.soundComboCount + 1;
    else
        m_.soundComboCount = 0;
    if (addScore >= 1) m_.AddScore(addScore);
    // A value below 1 means not recorded yet, so the first own shot of 10 or more without a bonus
    // is stored and later ones leave it alone.
    if (user != nullptr && ownShot && addScore >= 10 && user->firstStagePoint < 1 && !bonusHit) {
        user->firstStagePoint = addScore;
        user->SaveData();
    }
    // The combo looks at points alone: a shot with a bonus but 0 points shows no miss popup, yet
    // ends the combo.
    CountCombo(addScore > 0);
    // Called after the points and the combo are in, so the rules work with the new totals.
    // m_.bulletController still holds its earlier value at this moment, which is why the flight is
    // passed along.
    if (m_.rules_) m_.rules_->AfterScored(addScore);
    if (m_.rules_) m_.rules_->AfterSettled(addScore, flight);
    m_.bulletController = bullet;
    if (m_.onBulletReached) m_.onBulletReached(addScore, addScoreBonus);
}

void ShotOutcome::CountCombo(bool hit) {
    // Hits within a few seconds of each other make a combo; a miss ends it.
    const double now = engine::Time::time();
    if (!hit) {
        if (comboCount_ > 0) m_.DisComboCount();
        comboCount_ = 0;
        return;
    }
    // The window is measured from the previous hit, not from the first. With a limit of 5 seconds,
    // hits at 10, 14 and 20 count 1, 2 and 1 again. A count of 1 is not shown as a combo.
    comboCount_ = now - lastComboHitTime_ <= Common::contiComboLimitTime ? comboCount_ + 1 : 1;
    lastComboHitTime_ = now;
    if (comboCount_ >= 2)
        m_.RefrashComboCount(comboCount_, false);
    else
        m_.DisComboCount();
}

// Without a BattleInfo it shows and stores nothing, but ReachedBullet still tells the rules and
// the listener.
void ShotOutcome::ShootOffArrival(int addScore, BulletController* flight, std::optional<float> settled) {
    BattleInfo* battle = BattleInfo::Instance();
    if (battle == nullptr) return;
    // Only the head zone's board counts: the distance is measured to its centre, the piece named "12".
    Node* hit = flight != nullptr ? flight->beforeHitObject.get() : nullptr;
    Node* centre = hit != nullptr && hit->parent() != nullptr ? hit->parent()->Find("12") : nullptr;
    float distance = BattleInfo::kMissDistance;
    // A settled shot needs points and a distance from 0 up to below the miss value; NaN fails
    // these comparisons too. A shot measured here needs points and a centre piece beside the
    // object hit. In other cases distance keeps the miss value set above.
    const bool counted = settled ? addScore > 0 && *settled >= 0.0f && *settled < BattleInfo::kMissDistance
                                 : addScore > 0 && centre != nullptr;
    if (counted) {
        if (settled) {
            distance = *settled;
        } else {
            // The scaled length is cut, not rounded, to two decimals: 0.1234 apart gives 3.702,
            // then 370.2, then 370, so 3.7.
            const float length = glm::length(centre->position() - flight->hittedPosition) * 30.0f;
            // The rival's game compares the number as the wire carries it.
            distance = net::RoundToWire(std::trunc(length * 100.0f) / 100.0f);
        }
        ShowPopup("Prefabs/UI/ShootOffPointPopup", [&](Node& popup) {
            const std::string text = FormatNumber(distance, "0.##");
            match_ui::SetChildLabelText(&popup, "ScoreLabel", text);
            match_ui::SetChildLabelText(&popup, "ScoreLabel/ScoreLabelBG", text);
        });
    } else {
        ShowPopup("Prefabs/UI/MissShotPopup", {});
        SoundManager::Instance()->PlaySFX("voice_missshot", 0.5f);
    }
    (battle->isMyTurn ? battle->mainPlayerDMDist : battle->rivalPlayerDMDist) = distance;
    // The same turn flag picks the stored distance and the panel, so the two agree on whose shot
    // it was. The distance is stored even when there is no top display.
    if (m_.multiTunbaseInfoTop) m_.multiTunbaseInfoTop->SetShootOffValue(battle->isMyTurn, distance);
}

}  // namespace rr
