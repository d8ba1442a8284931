/*
 * Connects the game's hooks to the online module and the platform services by storing small
 * lambdas in them. The boot's links are set at once, while the lobby's are set by an installer
 * handed to LobbySeams, which receives the seams to fill. The lambdas look up their manager or
 * service when they are called and not when they are stored, so installing the links does not
 * itself sign in or start a service.
 */
#include "match/ServiceLinks.h"

#include <map>

#include "boot/BootLinks.h"
#include "engine/Engine.h"
#include "lobby/LobbySeams.h"
#include "lobby/SettingContainer.h"
#include "online/Adapter.h"
#include "online/CloudSaveManager.h"
#include "online/FirebaseStoregeManager.h"
#include "online/GPGSManager.h"
#include "online/LoginManager.h"
#include "online/SocialManager.h"
#include "platform/services/Consent.h"
#include "platform/services/Device.h"
#include "platform/services/Pages.h"
#include "platform/services/WebRequest.h"

namespace rr {

void InstallServiceLinks() {
    // The boot signs in, starts the achievement tracker and the cloud copy through the online module.
    BootLinks& boot = BootLinks::Get();
    boot.silentSignIn = [] { GPGSManager::Instance()->initGPGS(); };
    boot.resetLogin = [] { LoginManager::Instance()->Initialize(); };
    boot.initializeSocial = [] { SocialManager::Instance()->Initialize(); };
    boot.initializeCloudStorage = [] { FirebaseStoregeManager::Instance()->Initialize(); };

    // The lambdas stored here do not capture the seams reference, so it is needed no longer than
    // the installer's own call.
    LobbySeams::SetInstaller([](LobbySeams& seams) {
        // A sign-in asked for on the settings screen ends there.
        Adapter::links().onSignInResult = [](bool signedIn) {
            // The screen is looked up when the result arrives, because it may have been closed
            // since the sign-in was asked for. Without one the result goes no further.
            if (auto* settings = engine::Engine::Current().FindObjectOfType<SettingContainer>())
                settings->OnSignInResult(signedIn);
        };
        seams.isNetworkReachable = [] { return platform::Device::Get().IsNetworkReachable(); };
        seams.isSignedIn = [] { return Adapter::isSign(); };
        seams.signIn = [] { GPGSManager::Instance()->SignIn(1); };
        seams.cloudSave = [](engine::Node* listener, const std::string& function, bool isPurchase) {
            // With no CloudSaveManager the request ends here, and this lambda sends the listener
            // nothing. cloudLoad behaves the same way.
            if (CloudSaveManager* cloud = CloudSaveManager::Instance())
                cloud->CloudSave(listener, function, isPurchase);
        };
        seams.cloudLoad = [](engine::Node* listener, const std::string& function) {
            if (CloudSaveManager* cloud = CloudSaveManager::Instance()) cloud->CloudLoad(listener, function);
        };
        seams.showLeaderboards = [] { GPGSManager::Instance()->showLeaderboards(); };
        seams.showAchievements = [] { GPGSManager::Instance()->showAchievements(); };
        seams.openUrl = [](const std::string& url) { platform::Device::Get().OpenURL(url); };
        seams.postForm = [](const std::string& url,
                            const std::vector<std::pair<std::string, std::string>>& form,
                            std::function<void(bool, const std::string&)> done) {
            // A map holds one value per field name and keeps the first it is given: the pairs a=1,
            // a=2 post a=1. The fields also end up ordered by name, not in the order of the form.
            std::map<std::string, std::string> fields(form.begin(), form.end());
            // The callback takes ownership of done, so it stays valid however long after this call
            // the answer comes. An empty done is allowed.
            platform::WebRequest::PostForm(url, fields,
                                           [done = std::move(done)](const platform::WebResult& r) {
                                               // Only a whole answer counts: an HTTP error page is a failure
                                               // like a lost connection.
                                               if (done) done(r.ok, r.body);
                                           });
        };
        seams.isConsentRegion = [] { return platform::Consent::Get().IsConsentRegion(); };
        // The form's result is ignored: the empty callback is there just to satisfy the call.
        seams.showConsentForm = [] { platform::Consent::Get().ShowPrivacyOptionsForm([](bool) {}); };
        seams.version = [] { return platform::Device::Get().version(); };
        seams.versionCode = [] { return platform::Device::Get().buildCode(); };
        // onClose runs before this call returns, so a caller must have its own state settled
        // before asking for the page.
        seams.openMoreGames = [](std::function<void()> onClose) {
            platform::Device::Get().OpenURL(platform::PageAddress(platform::Page::MoreGames));
            // The page opens in the browser, beside the game: the game goes on at once.
            if (onClose) onClose();
        };
    });
}

}  // namespace rr
