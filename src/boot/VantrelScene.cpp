#include "boot/VantrelScene.h"

#include <memory>

#include "boot/BootComponents.h"
#include "boot/BootLinks.h"
#include "boot/InappListener.h"
#include "core/Common.h"
#include "core/GameManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/services/Consent.h"
#include "platform/services/Device.h"
#include "platform/services/Purchases.h"
#include "profile/Prefs.h"
#include "text/CountryCodeDatabase.h"
#include "text/LocalStringDatabase.h"

namespace rr {

void VantrelScene::Reflect(engine::TypeBuilder<VantrelScene>& t) {
    t.Field("SCENE_INTRO", &VantrelScene::SCENE_INTRO);
}

const std::vector<std::string>& VantrelScene::INAPP_PIDS() {
    static const std::vector<std::string> ids = {
        "duvelkorn_cash_3000",   "duvelkorn_cash_5000",   "duvelkorn_cash_10000",  "duvelkorn_cash_30000",
        "duvelkorn_cash_50000",  "duvelkorn_cash_100000", "duvelkorn_stater_5000", "duvelkorn_bcoin_10000",
        "duvelkorn_bcash_10000", "duvelkorn_upack_30000"};
    return ids;
}

const std::vector<std::string>& VantrelScene::INAPP_PIDS_NO_CUNSUME() {
    static const std::vector<std::string> ids;
    return ids;
}

std::string VantrelScene::DeviceCountryCode() {
    const std::string country = platform::CountryFromLocale(platform::Device::Get().locale());
    if (country.empty()) return "none";
    if (CountryCodeDatabase::countries().empty()) CountryCodeDatabase::Initialize();
    // "EU" or "XX" look like codes but are no country.
    return CountryCodeDatabase::GetCountryCodeData(country) != nullptr ? country : "none";
}

void VantrelScene::InitializeAdvertising(bool formResult) {
    if (!formResult) return;
    platform::Consent& consent = platform::Consent::Get();
    BootReport& report = BootReport::Get();
    report.advertisingInitialized = true;
    if (!consent.IsConsentRegion()) {
        report.advertisingIdAllowed = true;
    } else {
        const std::string consentString = consent.ConsentString();
        report.advertisingIdAllowed = !consentString.empty() && consentString[0] == '1';
    }
    engine::Log::Info(std::string("Advertising initialised; advertising id ") +
                      (report.advertisingIdAllowed ? "allowed" : "not used"));
}

void VantrelScene::Start() {
    Prefs::Initialize();
    LocalStringDatabase::Initialize(Common::GetSystemLanguage());
    BootLinks& links = BootLinks::Get();
    // 1. Sign-in starts silently; the boot never waits for it.
    if (links.silentSignIn)
        links.silentSignIn();
    else
        engine::Log::Info("VantrelScene: no game-services sign-in; the game stays signed out");
    // 2. The more-games service needs nothing more than the store id here.
    engine::Log::Info("VantrelScene: more-games service started");

    // The country and the consent region come from the device locale, before anything asks for them.
    platform::Consent& consent = platform::Consent::Get();
    consent.SetMemory(ConsentMemoryInPrefs());
    consent.DecideRegion(platform::Device::Get().locale());
    Common::userCountryCode = DeviceCountryCode();
    Common::gdprCountryCode = consent.RegionCountry().empty() ? "none" : consent.RegionCountry();
    Common::isGDPRCountry = consent.IsConsentRegion();
    BootReport::Get().country = Common::userCountryCode;
    BootReport::Get().consentRegion = Common::isGDPRCountry;

    // 3. The store, with every product and the listener that grants them.
    platform::Purchases::Get().Initialize(INAPP_PIDS(), INAPP_PIDS_NO_CUNSUME(),
                                          std::make_shared<InappListener>());
    // 4.
    StartRoutine(startGame());
}

engine::Routine VantrelScene::startGame() {
    co_await engine::WaitSeconds(3.0);
    // Receipts granted before the profile exists wait in the listener's queue until the intro loads it.
    platform::Purchases::Get().Restore();
    platform::Consent& consent = platform::Consent::Get();
    if (consent.ShouldShowAgreement()) {
        BootReport::Get().agreementShown = true;
        engine::Ref<VantrelScene> self(this);
        consent.ShowAgreement([self](bool agreed) {
            BootReport::Get().agreed = agreed;
            if (!agreed) {
                GameManager::Instance()->KillProcess();
                return;
            }
            if (VantrelScene* scene = self.get()) scene->ShowPrivacyAndLoadIntro();
        });
        co_return;
    }
    BootReport::Get().agreed = true;
    ShowPrivacyAndLoadIntro();
}

void VantrelScene::ShowPrivacyAndLoadIntro() {
    if (introRequested_) return;
    introRequested_ = true;
    // The form's answer may come after the intro has started: the callback holds nothing of this scene.
    platform::Consent::Get().ShowPrivacyOptionsForm([](bool result) { InitializeAdvertising(result); });
    engine::Engine::Current().LoadScene(SCENE_INTRO);
}

}  // namespace rr
