/*
 * Runs the display above a turn-based match: it fills both players' panels, passes scores and
 * shoot-off distances on to the right one and counts the turn clock down. Initialize sets up
 * names, pictures and flags from the battle data. For a turn, ResetTimmer puts up a full but
 * stopped clock, StartTimmer lets FixedUpdate run it, and at zero the listener node gets its
 * message. currentTime and isStartTimmer are the clock's whole state, so pausing keeps the time
 * left.
 */
#include "match/MultiTurnBaseTopInfoContaier.h"

#include "core/BattleInfo.h"
#include "core/MultiAIManager.h"
#include "engine/Resources.h"
#include "text/StringDatabase.h"

#include <algorithm>
#include <cmath>

#include "core/Common.h"
#include "core/Format.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "match/MatchUi.h"
#include "match/PlayerInfoContainer.h"
#include "profile/UserInfo.h"
#include "text/CountryCodeDatabase.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rr {

void MultiTurnBaseTopInfoContaier::Reflect(engine::TypeBuilder<MultiTurnBaseTopInfoContaier>& t) {
    t.Field("playerInfos", &MultiTurnBaseTopInfoContaier::playerInfos)
        .Field("timmerSprite", &MultiTurnBaseTopInfoContaier::timmerSprite)
        .Field("timmerLabel", &MultiTurnBaseTopInfoContaier::timmerLabel)
        .Field("setLabel", &MultiTurnBaseTopInfoContaier::setLabel)
        .Field("offlineBattleSetLabel", &MultiTurnBaseTopInfoContaier::offlineBattleSetLabel)
        .Field("currentTime", &MultiTurnBaseTopInfoContaier::currentTime)
        .Field("isStartTimmer", &MultiTurnBaseTopInfoContaier::isStartTimmer)
        .Field("eventListener", &MultiTurnBaseTopInfoContaier::eventListener)
        .Field("eventListenerFunction", &MultiTurnBaseTopInfoContaier::eventListenerFunction)
        .Field("timmer", &MultiTurnBaseTopInfoContaier::timmer)
        .Field("offLineBattleTimmer", &MultiTurnBaseTopInfoContaier::offLineBattleTimmer);
}

// Gives null when the list is too short or the slot's reference is empty, so callers test the
// result. With a single entry, the rival's index 1 fails the size check.
PlayerInfoContainer* MultiTurnBaseTopInfoContaier::Panel(bool myPlayer) const {
    const std::size_t index = myPlayer ? 0 : 1;
    return index < playerInfos.size() ? playerInfos[index].get() : nullptr;
}

// Can run without a BattleInfo: the names are then empty and both pictures fall back to the
// default icons.
void MultiTurnBaseTopInfoContaier::Initialize() {
    const bool offline = GameManager::Instance()->gamePlayMode == GamePlayMode::OfflineBattle;
    match_ui::SetActive(timmer.get(), !offline);
    match_ui::SetActive(offLineBattleTimmer.get(), offline);
    const BattleInfo* battle = BattleInfo::Instance();
    std::string myName = battle != nullptr ? battle->playerID : std::string();
    std::string rivalName = battle != nullptr ? battle->rivalPlayerID : std::string();
    std::string myFlag;
    std::string rivalFlag;
    // Offline, both flag names stay empty, which PlayerInfoContainer::Initialize takes as the
    // order to hide the flag.
    if (!offline) {
        if (Common::mainUserInfo)
            myFlag = CountryCodeDatabase::GetNationalFlagName(Common::mainUserInfo->countryCode);
        // The rival's country is the one the match was made with, not whatever profile is at hand.
        if (battle != nullptr) rivalFlag = CountryCodeDatabase::GetNationalFlagName(battle->rivalCountryCode);
        const MultiAIManager* ai = MultiAIManager::Instance();
        // Money is at stake: a rival the computer plays is said to be the computer.
        if (ai != nullptr && ai->isMultiAIStart)
            rivalName.append(1, ' ').append(StringDatabase::GetString("UI_Multi_ComputerRival"));
    }
    auto& resources = engine::Engine::Current().resources();
    // An empty path counts as no picture, so each side falls back to its own default: blue for
    // this player, red for the rival.
    const engine::Texture* myIcon = resources.LoadTexture(battle != nullptr && !battle->playerImage.empty()
                                                              ? battle->playerImage
                                                              : "Graphics/Texture/man_icon_blue");
    const engine::Texture* rivalIcon = resources.LoadTexture(
        battle != nullptr && !battle->rivalPlayerImage.empty() ? battle->rivalPlayerImage
                                                               : "Graphics/Texture/man_icon_red");
    if (PlayerInfoContainer* mine = Panel(true)) mine->Initialize(myName, myIcon, myFlag);
    if (PlayerInfoContainer* rival = Panel(false)) rival->Initialize(rivalName, rivalIcon, rivalFlag);
}

// The value replaces the number on the panel and is not added to it, so callers pass the full
// score to show.
void MultiTurnBaseTopInfoContaier::ResetScore(bool myPlayer, int addScore) {
    if (PlayerInfoContainer* panel = Panel(myPlayer)) panel->ResetScore(addScore);
}

void MultiTurnBaseTopInfoContaier::SetShootOffValue(bool myPlayer, float value) {
    if (PlayerInfoContainer* panel = Panel(myPlayer)) panel->SetShootOffValue(value);
}

void MultiTurnBaseTopInfoContaier::ResetShootOfValue(bool myPlayer) {
    if (PlayerInfoContainer* panel = Panel(myPlayer)) panel->ResetShootOffValue();
}

int MultiTurnBaseTopInfoContaier::TimerLabelValue(float secondsLeft) {
    // Shifted by 0.4 so the last whole second lasts until a tenth of a second is left.
    return static_cast<int>(std::round(secondsLeft + 0.4f));
}

// The fill is the share of the turn left: with a limit of 20 seconds and 5 left it is 0.25.
void MultiTurnBaseTopInfoContaier::ShowTime() {
    if (timmerSprite) timmerSprite->SetFillAmount(currentTime / Common::multiMaxTime);
    if (timmerLabel) timmerLabel->SetText(std::to_string(TimerLabelValue(currentTime)));
}

// Leaves the clock stopped, so it does not move until StartTimmer is called. The turn background
// is switched on for one player and off for the other in the same call.
void MultiTurnBaseTopInfoContaier::ResetTimmer(bool isMyPlayer) {
    currentTime = Common::multiMaxTime;
    isStartTimmer = false;
    if (timmerSprite) timmerSprite->SetFillAmount(1.0f);
    if (timmerLabel) timmerLabel->SetText(FormatDefault(Common::multiMaxTime));
    if (PlayerInfoContainer* mine = Panel(true)) match_ui::SetActive(mine->isTurnBG.get(), isMyPlayer);
    if (PlayerInfoContainer* rival = Panel(false)) match_ui::SetActive(rival->isTurnBG.get(), !isMyPlayer);
}

// The time is clamped at zero, so a step longer than what is left (0.01 left, 0.02 passed) ends on
// exactly 0 and not on a negative fill or label.
void MultiTurnBaseTopInfoContaier::FixedUpdate() {
    if (!isStartTimmer) return;
    currentTime = std::max(0.0f, currentTime - engine::Time::deltaTime());
    ShowTime();
    if (currentTime <= 0.0f) {
        // Cleared before the message goes out: it is sent once per run, and a listener that starts
        // the clock again from its handler does not have that undone here.
        isStartTimmer = false;
        engine::SendMessage(eventListener.get(), eventListenerFunction);
    }
}

}  // namespace rr
