#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/Enums.h"
#include "engine/Component.h"
#include "engine/Resources.h"
#include "engine/TypeRegistry.h"

namespace rr {

// Stake bonuses of the gear the player has equipped.
struct GearBonus {
    float loseBonus = 0.0f;
    float winBonus = 0.0f;
};

// What the session needs from the modules above core. Each module installs its part when it registers its
// components; a part left empty is skipped (with a log line where that matters).
struct GameManagerLinks {
    std::function<GearBonus()> equippedGearBonus;  // profile: bonuses of the profile's current gear
    std::function<void()> initializeGameData;      // data: empties the tables before the intro reloads them
    std::function<bool()> initializeCountryCodes;  // text: loads the country table
    std::function<void()> hideBannerAdvert;        // adverts: hides the banner before a restart
};

// The process-wide session: what the scenes hand to each other that is not saved in the profile.
class GameManager : public engine::Component {
  public:
    LanguageType deviceLanguage = LanguageType::English;
    LanguageType defalutLanguage = LanguageType::English;
    GamePlayMode gamePlayMode = GamePlayMode::Single_Stage;
    std::string crossPromotionBannerImage_url;
    std::string crossPromotionBannerLink_url;
    bool crossPromotionBannerShowed = false;
    std::shared_ptr<const engine::Texture> crossPromotionBannerImage;
    bool isFirstShowMoreGame = false;
    int showedInterstitialAdCount = 0;
    int multiWinPrice = 0;
    int multiStartNeedPrice = 0;
    bool isPurchasing = false;
    bool isBillingInitialize = false;

    // The single instance, found among the loaded scenes or created on a persistent "GameManager" node.
    static GameManager* Instance();
    static GameManagerLinks& Links();

    // Gold needed to start a match at stake bettingNo (0 … 4); also kept in multiStartNeedPrice.
    int GetMultiPlayBettingPrice(int bettingNo);
    // Keeps the winner's prize at stake bettingNo in multiWinPrice.
    void MultiWinPrice(int bettingNo);
    // Back to the intro scene with the profile still in memory (language change, cloud load).
    void GameRestart();
    void KillProcess();
    void OnBillingInitialize();

    // The stake and prize rules themselves, for a given gear bonus.
    static int BettingPriceFor(int bettingNo, float loseBonus);
    static int WinPriceFor(int bettingNo, float winBonus);

    void Awake() override;

    static void Reflect(engine::TypeBuilder<GameManager>& t);

  private:
    static GearBonus EquippedGearBonus();
};

}  // namespace rr
