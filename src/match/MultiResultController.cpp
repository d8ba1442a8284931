/*
 * Plays the result screen of a two-player match as a timed sequence: names, then the sets one by
 * one, then the winner, and for a prize match a coin count-down. The two ShowResult routines are
 * the entry points and await the shared reveal routines in turn. Names and shoot-off distances
 * come from the battle info, while the set results are passed in by the caller. finished_ turns
 * true only at the end of a sequence, and setsRevealed_ follows its progress. Since the controller
 * can go away during a wait, the routines hold a Ref to it and test that before going on with its
 * members.
 */
#include "match/MultiResultController.h"

#include <cmath>
#include <limits>

#include "audio/SoundManager.h"
#include "core/BattleInfo.h"
#include "core/Common.h"
#include "core/Format.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "match/InGameManager.h"
#include "match/MatchUi.h"
#include "profile/UserInfo.h"
#include "text/CountryCodeDatabase.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/TextureWidget.h"

namespace rr {

using match_ui::SetActive;

void MultiResultController::Reflect(engine::TypeBuilder<MultiResultController>& t) {
    t.Field("prizeLabel", &MultiResultController::prizeLabel)
        .Field("p1_winnerEffect", &MultiResultController::p1_winnerEffect)
        .Field("p2_winnerEffect", &MultiResultController::p2_winnerEffect)
        .Field("p1_coin", &MultiResultController::p1_coin)
        .Field("p2_coin", &MultiResultController::p2_coin)
        .Field("p1_name", &MultiResultController::p1_name)
        .Field("p2_name", &MultiResultController::p2_name)
        .Field("p1_icon", &MultiResultController::p1_icon)
        .Field("p2_icon", &MultiResultController::p2_icon)
        .Field("p1_flag", &MultiResultController::p1_flag)
        .Field("p2_flag", &MultiResultController::p2_flag)
        .Field("p1_trophys", &MultiResultController::p1_trophys)
        .Field("p2_trophys", &MultiResultController::p2_trophys)
        .Field("winConfetti", &MultiResultController::winConfetti)
        .Field("CloseButton", &MultiResultController::CloseButton)
        .Field("prizeGroup", &MultiResultController::prizeGroup)
        .Field("prize", &MultiResultController::prize);
    t.Call("OnClose", &MultiResultController::OnClose);
}

// Hides everything the reveal routines switch on later, so that each trophy, effect and coin
// appears at its own step. The close button starts hidden too.
void MultiResultController::Awake() {
    SetActive(CloseButton.get(), false);
    for (auto* list : {&p1_trophys, &p2_trophys})
        for (auto& trophy : *list)
            SetActive(trophy.get(), false);
    for (engine::Node* hidden :
         {p1_winnerEffect.get(), p2_winnerEffect.get(), p1_coin.get(), p2_coin.get(), winConfetti.get()})
        SetActive(hidden, false);
}

// Leaving the screen is left to the match; without a current match the press does nothing.
void MultiResultController::OnClose() {
    if (InGameManager* match = Common::InGmaeManager.get()) match->OnResultConfirm();
}

// Both a negative distance and the largest float mean a miss, so neither is ever printed as a
// number. A distance of 3.7 gives the number followed by the localized unit.
std::string MultiResultController::ShootOffText(float distance) {
    // The word and the unit in the player's language ("MISS", "3.7CM" in English).
    if (distance >= std::numeric_limits<float>::max() || distance < 0.0f)
        return StringDatabase::GetString("UI_InGame_Miss");
    return FormatNumber(distance, "0.##") + StringDatabase::GetString("UI_InGame_ShootOffUnit");
}

// Counts up to the first set marked as not played and ignores whatever follows it. Two decided
// sets and an unplayed third give 2; three decided sets give 3, the bound that keeps the index
// inside the array.
int MultiResultController::RevealedSets(const std::array<int, 3>& winSetTrophy) {
    int count = 0;
    while (count < 3 && winSetTrophy[static_cast<std::size_t>(count)] != BattleInfo::kSetNotPlayed)
        ++count;
    return count;
}

// Side one is this device's player and side two the rival. Without battle info the whole call is
// skipped, so the flags stay as they were even when withFlags is false.
void MultiResultController::ShowNames(bool withFlags) {
    const BattleInfo* battle = BattleInfo::Instance();
    if (battle == nullptr) return;
    if (p1_name) p1_name->SetText(battle->playerID);
    if (p2_name) p2_name->SetText(battle->rivalPlayerID);
    if (p1_icon) p1_icon->SetTexturePath("Graphics/Texture/man_icon_blue");
    if (p2_icon) p2_icon->SetTexturePath("Graphics/Texture/man_icon_red");
    if (!withFlags) {
        if (p1_flag) SetActive(p1_flag->node(), false);
        if (p2_flag) SetActive(p2_flag->node(), false);
        return;
    }
    const std::string mine = Common::mainUserInfo
                                 ? CountryCodeDatabase::GetNationalFlagName(Common::mainUserInfo->countryCode)
                                 : "";
    const std::string theirs = CountryCodeDatabase::GetNationalFlagName(battle->rivalCountryCode);
    if (p1_flag) p1_flag->SetSpriteName(mine);
    if (p2_flag) p2_flag->SetSpriteName(theirs);
}

// Shows one set per second, then the shoot-off distances if there was one. Two sets without a
// shoot-off take 2 x 1.0 + 0.5 = 2.5 seconds; with a shoot-off they take 3.5.
engine::Routine MultiResultController::RevealSets(const std::array<int, 3>& winSetTrophy) {
    engine::Ref<MultiResultController> self(this);
    const int sets = RevealedSets(winSetTrophy);
    for (int i = 0; i < sets; ++i) {
        const int result = winSetTrophy[static_cast<std::size_t>(i)];
        const auto index = static_cast<std::size_t>(i);
        // A drawn set gives both sides the trophy.
        if (index < p1_trophys.size())
            SetActive(p1_trophys[index].get(), result != BattleInfo::kSetWonByRival);
        // Each side is hidden only when the other side won, which is why a draw lights both. The
        // size tests allow a trophy list shorter than the number of sets.
        if (index < p2_trophys.size()) SetActive(p2_trophys[index].get(), result != BattleInfo::kSetWonByMe);
        // Counts the set as revealed when its trophy appears, before the one-second wait.
        setsRevealed_ = i + 1;
        SoundManager::Instance()->PlaySFX("std_ingame_ui_impact", 0.2f);
        co_await engine::WaitSeconds(1.0);
        if (!self) co_return;
    }
    const BattleInfo* battle = BattleInfo::Instance();
    if (battle != nullptr && battle->isDeathMatch) {
        // Entries 0 to 2 are the set trophies; entry 3, when the list has one, is a label for the
        // shoot-off distance.
        if (p1_trophys.size() > 3) {
            match_ui::SetLabelText(p1_trophys[3].get(), ShootOffText(battle->mainPlayerDMDist));
            SetActive(p1_trophys[3].get(), true);
        }
        if (p2_trophys.size() > 3) {
            match_ui::SetLabelText(p2_trophys[3].get(), ShootOffText(battle->rivalPlayerDMDist));
            SetActive(p2_trophys[3].get(), true);
        }
        SoundManager::Instance()->PlaySFX("std_ingame_ui_impact", 0.2f);
        co_await engine::WaitSeconds(1.5);
    } else {
        co_await engine::WaitSeconds(0.5);
    }
}

// Lights the winner's effect first and the confetti 0.3 seconds later. confettiWait is how long
// the caller is held after that; no member is touched once it ends, so the last wait needs no test
// of self.
engine::Routine MultiResultController::RevealWinner(bool p1Wins, double confettiWait) {
    engine::Ref<MultiResultController> self(this);
    SetActive(p1Wins ? p1_winnerEffect.get() : p2_winnerEffect.get(), true);
    SoundManager::Instance()->PlaySFX("std_ingame_ui_impact", 0.3f);
    co_await engine::WaitSeconds(0.3);
    if (!self) co_return;
    SetActive(winConfetti.get(), true);
    co_await engine::WaitSeconds(confettiWait);
}

// Runs the full sequence for a match with a prize. winSetTrophy is taken by value, so the
// coroutine keeps its own copy across the waits.
engine::Routine MultiResultController::ShowResult(bool isMainPlayerWin, std::array<int, 3> winSetTrophy,
                                                  bool isRivalDisconnected) {
    engine::Ref<MultiResultController> self(this);
    SoundManager::Instance()->PlaySFX("std_ingame_pvpresult");
    SetActive(prizeGroup.get(), true);
    // A rival who left loses, whatever the sets said.
    const bool p1Wins = isMainPlayerWin || isRivalDisconnected;
    ShowNames(true);
    // The amount is this player's gain, so a loss shows 0 even though the rival's coin is lit
    // later.
    const int shown = p1Wins ? prize : 0;
    if (prizeLabel) prizeLabel->SetText(FormatInteger(shown, "#,###"));
    co_await RevealSets(winSetTrophy);
    if (!self) co_return;
    co_await RevealWinner(p1Wins, 1.0);
    if (!self) co_return;
    SetActive(p1Wins ? p1_coin.get() : p2_coin.get(), true);
    SoundManager::Instance()->PlaySFX("sys_coin");
    const float duration = 1.5f;
    float elapsed = 0.0f;
    while (elapsed < duration) {
        co_await engine::NextFrame();
        if (!self) co_return;
        elapsed += engine::Time::deltaTime();
        // The amount falls linearly over 1.5 seconds: with a prize of 1000, 0.75 seconds leaves a
        // factor of 0.5 and shows 500. A frame that overshoots, say to 1.6 seconds, would make the
        // factor negative, so it is held at 0.
        const float left = std::max(0.0f, 1.0f - elapsed / duration);
        if (prizeLabel) prizeLabel->SetText(FormatInteger(static_cast<long long>(shown * left), "#,0"));
    }
    // Written once more after the loop so that the final text is exactly 0, whatever the last
    // frame formatted.
    if (prizeLabel) prizeLabel->SetText("0");
    finished_ = true;
}

// Uses the same reveal steps but without flags, prize or coins, and with a shorter confetti wait
// of 0.5 seconds.
engine::Routine MultiResultController::ShowResultOfflineBattle(bool isMainPlayerWin,
                                                               std::array<int, 3> winSetTrophy) {
    engine::Ref<MultiResultController> self(this);
    SoundManager::Instance()->PlaySFX("std_ingame_pvpresult");
    ShowNames(false);
    // Two players on one device play for nothing.
    SetActive(prizeGroup.get(), false);
    // The label is hidden separately from the group, so it disappears even if it is not placed
    // under that group.
    if (prizeLabel) SetActive(prizeLabel->node(), false);
    SetActive(p1_coin.get(), false);
    SetActive(p2_coin.get(), false);
    co_await RevealSets(winSetTrophy);
    if (!self) co_return;
    co_await RevealWinner(isMainPlayerWin, 0.5);
    finished_ = true;
}

}  // namespace rr
