#pragma once
#include <functional>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/Enums.h"
#include "engine/Handle.h"
#include "engine/Resources.h"

namespace rr {

class UserInfo;
class InGameManager;
struct StageData;
struct SingleModeData;

// Which loader ResourceLoad uses for a path.
enum class ResourceFileType : int {
    Prefab = 0,
    Text = 1,
    Texture = 2,
    Audio = 3,
};

// A resource of the installed package as ResourceLoad hands it out; only the member of the asked kind is set.
struct LoadedResource {
    const engine::Node* prefab = nullptr;
    const engine::Texture* texture = nullptr;
    const engine::AudioClip* audio = nullptr;
    std::optional<std::string> text;

    explicit operator bool() const {
        return prefab != nullptr || texture != nullptr || audio != nullptr || text;
    }
};

// What the scenes hand to each other, and the constants every part of the game shares.
class Common {
  public:
    // Shared constants.
    static constexpr float contiComboLimitTime = 5.0f;
    static constexpr std::array<int, 5> multiPrize{1000, 10000, 100000, 1000000, 5000000};
    static constexpr std::array<float, 5> multiPrizeRentalFee{0.0f, 0.02f, 0.05f, 0.05f, 0.05f};
    static constexpr float multiMaxTime = 20.0f;
    static constexpr std::array<int, 3> stageContinueCashValue{3, 5, 7};
    static constexpr int stageContinueAddBullet = 2;
    static constexpr float apearBonusTargetPer = 6.0f;
    static constexpr float apearCashTargetPer = 20.0f;
    static constexpr float defaultFlyBulletSpeed = 30.0f;
    static constexpr float flyAdjustValue = 0.6f;
    static constexpr float reloadDefaultSpeed = 1.0f;
    static constexpr float windPowerAdjustValue = 0.002f;
    static constexpr int maxItemCount = 32;
    static constexpr int maxSingleModeCount = 32;
    static constexpr int randomShowPackageProbability = 10;
    static constexpr std::array<int, 3> randomShowMainMenuProbability{10, 40, 50};
    static constexpr std::array<MainLobbyMenu, 3> randomShowMainMenu{
        MainLobbyMenu::TimeRace, MainLobbyMenu::Multi, MainLobbyMenu::Stage};
    static constexpr int multiEasyLimitCoin = 30000;
    static constexpr int multiNomalLimitCoin = 300000;
    static constexpr int stageClearBonusCoinReward = 2;
    static constexpr int showStageClearBonusCoinRewardButton = 29;
    static constexpr int LoadingWaitingTime = 20;

    // Filled at start-up.
    static inline std::string userCountryCode = "none";
    static inline std::string gdprCountryCode = "none";
    static inline bool isGDPRCountry = false;
    // Only the first lobby visit of a process may pick a random opening tab.
    static inline bool isRandomShowedMainMenu = false;

    // The player's profile, and the rival's partial profile in a two-player match.
    static inline std::shared_ptr<UserInfo> mainUserInfo;
    static inline std::shared_ptr<UserInfo> rivalUserInfo;
    // The stage being played and the chosen time race. Shared, so a record stays valid when the tables are
    // reloaded or the lobby that built it is gone.
    static inline std::shared_ptr<const StageData> nowStageData;
    static inline std::shared_ptr<const SingleModeData> singleModeData;
    // The match controller of the loaded map scene (null outside a match).
    static inline engine::Ref<InGameManager> InGmaeManager;
    // Where in-match popups are placed.
    static inline engine::Ref<engine::Node> AttachTargetObject;

    // The resource at a package path. A cache keyed by path is consulted first; nothing in the game fills it,
    // so fileType only picks the loader and isPool changes nothing.
    static LoadedResource ResourceLoad(std::string_view path,
                                       ResourceFileType fileType = ResourceFileType::Prefab,
                                       bool isPool = false);
    static void ResourceUnload(std::string_view path);

    // The language of the texts: the saved choice, else the device's language (which is then saved).
    static LanguageType GetSystemLanguage();
    // The device's language from its locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); English when unknown.
    static LanguageType GetDeviceLang();
    // The device's two-letter language code for the advertising and cross-promotion queries ("en" when
    // unknown).
    static std::string GetDeviceLangByAds();

    // The device's locale code as the environment gives it ("ko_KR.UTF-8"); empty when none or "C"/"POSIX".
    static std::string DeviceLanguageCode();
    // Maps a locale code ("zh_CN", "zh-TW", "in_ID", ...) to a language by its prefix.
    static LanguageType LanguageFromCode(std::string_view code);

    // The saved language preference ("" when none). The only place that touches the store for it.
    // Where the chosen language is kept; the profile module points these at its checked store.
    struct LanguagePreferenceLinks {
        std::function<std::string()> load;
        std::function<void(std::string_view)> save;
    };
    static LanguagePreferenceLinks& LanguageLinks();
    static std::string LoadLanguagePreference();
    static void SaveLanguagePreference(std::string_view languageName);

  private:
    static inline std::map<std::string, LoadedResource, std::less<>> resourceCache_;
};

}  // namespace rr
