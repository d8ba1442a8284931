/*
 * Holds session state that outlives a scene and works out two-player stakes and prizes from the
 * tables in Common. The static price rules take the gear bonus as an argument; the member versions
 * fetch it through Links() and keep the result in a field for later scenes. Higher modules fill
 * Links() with callbacks, so core calls them without including them. Awake sets the languages and
 * loads the country table; GameRestart empties the game data before it loads the intro.
 */
#include "core/GameManager.h"

#include <cmath>

#include "core/Common.h"
#include "engine/Engine.h"

namespace rr {

namespace {

// The stake check uses this one count for both price tables, so multiPrizeRentalFee needs at least
// as many entries as multiPrize.
constexpr int kStakeCount = static_cast<int>(Common::multiPrize.size());

// Single-precision product rounded to the nearest integer, halves to the even neighbour.
int RoundedProduct(float factor, int amount) {
    // A float holds whole numbers exactly up to 16,777,216; larger amounts may lose units here.
    // Ties go to even: 0.5 of 5 is 2.5 and gives 2, 0.5 of 7 is 3.5 and gives 4.
    float product = factor * static_cast<float>(amount);
    return static_cast<int>(std::nearbyint(product));
}

// Negative means no stake chosen and fails quietly; a number past the table is logged.
bool ValidStake(int bettingNo) {
    if (bettingNo < 0) return false;
    if (bettingNo >= kStakeCount) {
        engine::Log::Error("GameManager: no stake " + std::to_string(bettingNo));
        return false;
    }
    return true;
}

}  // namespace

GameManager* GameManager::Instance() {
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("GameManager: no engine");
        return nullptr;
    }
    return engine::Engine::Current().Singleton<GameManager>("GameManager");
}

GameManagerLinks& GameManager::Links() {
    // Built on the first call, so modules can install their callbacks before any GameManager
    // exists.
    static GameManagerLinks links;
    return links;
}

GearBonus GameManager::EquippedGearBonus() {
    // Calling an empty std::function throws, so without a profile module both bonuses are zero.
    if (!Links().equippedGearBonus) return {};
    return Links().equippedGearBonus();
}

int GameManager::BettingPriceFor(int bettingNo, float loseBonus) {
    if (!ValidStake(bettingNo)) return 0;
    // The stake is half the prize, rounded down. For a prize of 1000 and a bonus of 0.1, 500 - 50
    // = 450.
    int need = Common::multiPrize[static_cast<std::size_t>(bettingNo)] / 2;
    if (loseBonus > 0.0f && need > 0) need -= RoundedProduct(loseBonus, need);
    return need;
}

int GameManager::WinPriceFor(int bettingNo, float winBonus) {
    if (!ValidStake(bettingNo)) return 0;
    int prize = Common::multiPrize[static_cast<std::size_t>(bettingNo)];
    // Fee and bonus are both shares of the full prize, rounded separately. For a prize of 1000, a
    // fee of 0.05 and a bonus of 0.1: 1000 - 50 + 100 = 1050.
    int fee = RoundedProduct(Common::multiPrizeRentalFee[static_cast<std::size_t>(bettingNo)], prize);
    int bonus = winBonus > 0.0f ? RoundedProduct(winBonus, prize) : 0;
    return prize - fee + bonus;
}

int GameManager::GetMultiPlayBettingPrice(int bettingNo) {
    // Cleared first, so an invalid stake leaves 0 and not the price of an earlier match.
    multiStartNeedPrice = 0;
    if (bettingNo < 0) return 0;
    multiStartNeedPrice = BettingPriceFor(bettingNo, EquippedGearBonus().loseBonus);
    return multiStartNeedPrice;
}

void GameManager::MultiWinPrice(int bettingNo) {
    multiWinPrice = 0;
    if (bettingNo < 0) return;
    multiWinPrice = WinPriceFor(bettingNo, EquippedGearBonus().winBonus);
}

void GameManager::GameRestart() {
    if (Links().hideBannerAdvert) Links().hideBannerAdvert();
    // Must come before LoadScene, since the intro fills the tables again and old rows would
    // otherwise survive.
    if (Links().initializeGameData)
        Links().initializeGameData();
    else
        engine::Log::Warning("GameManager: no game data module registered; tables not reset");
    defalutLanguage = Common::GetSystemLanguage();
    engine::Engine::Current().LoadScene("0_Intro");
}

void GameManager::KillProcess() {
    engine::Engine::Current().Quit();
}

void GameManager::OnBillingInitialize() {
    if (!isBillingInitialize) isBillingInitialize = true;
}

void GameManager::Awake() {
    deviceLanguage = Common::GetDeviceLang();
    defalutLanguage = Common::GetSystemLanguage();
    if (Links().initializeCountryCodes)
        Links().initializeCountryCodes();
    else
        engine::Log::Warning("GameManager: no text module registered; country table not loaded");
    engine::Engine::Current().input().SetKeepScreenAwake(true);
}

void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
    // These strings are the names used for calls by name; a renamed method must keep its string or
    // its callers must change too.
    t.Call("GameRestart", &GameManager::GameRestart);
    t.Call("KillProcess", &GameManager::KillProcess);
    t.Call("OnBillingInitialize", &GameManager::OnBillingInitialize);
}

}  // namespace rr
