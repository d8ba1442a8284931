#include "match/ServiceLinks.h"

#include <map>

#include "lobby/LobbySeams.h"
#include "platform/services/Consent.h"
#include "platform/services/Device.h"
#include "platform/services/Pages.h"
#include "platform/services/WebRequest.h"

namespace rr {

void InstallServiceLinks() {
    LobbySeams::SetInstaller([](LobbySeams& seams) {
        seams.isNetworkReachable = [] { return platform::Device::Get().IsNetworkReachable(); };
        seams.openUrl = [](const std::string& url) { platform::Device::Get().OpenURL(url); };
        seams.postForm = [](const std::string& url,
                            const std::vector<std::pair<std::string, std::string>>& form,
                            std::function<void(bool, const std::string&)> done) {
            std::map<std::string, std::string> fields(form.begin(), form.end());
            platform::WebRequest::PostForm(url, fields,
                                           [done = std::move(done)](const platform::WebResult& r) {
                                               // Only a whole answer counts: an HTTP error page is a failure
                                               // like a lost connection.
                                               if (done) done(r.ok, r.body);
                                           });
        };
        seams.isConsentRegion = [] { return platform::Consent::Get().IsConsentRegion(); };
        seams.showConsentForm = [] { platform::Consent::Get().ShowPrivacyOptionsForm([](bool) {}); };
        seams.version = [] { return platform::Device::Get().version(); };
        seams.versionCode = [] { return platform::Device::Get().buildCode(); };
        seams.openMoreGames = [](std::function<void()> onClose) {
            platform::Device::Get().OpenURL(platform::PageAddress(platform::Page::MoreGames));
            // The page opens in the browser, beside the game: the game goes on at once.
            if (onClose) onClose();
        };
    });
}

}  // namespace rr
