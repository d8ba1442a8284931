#include "lobby/PromotionPopup.h"

#include "engine/Node.h"
#include "lobby/LobbySeams.h"
#include "lobby/LobbyUi.h"
#include "lobby/UiInputLock.h"
#include "platform/services/Advertising.h"

namespace rr {

void PromotionPopup::Reflect(engine::TypeBuilder<PromotionPopup>& t) {
    t.Field("_downloadlinkBtn", &PromotionPopup::_downloadlinkBtn)
        .Field("_bgBtn", &PromotionPopup::_bgBtn)
        .Field("_closeBtn", &PromotionPopup::_closeBtn);
    t.Call("OnDownloadLink", &PromotionPopup::OnDownloadLink).Call("OnClose", &PromotionPopup::OnClose);
}

void PromotionPopup::Awake() {
    if (_isPopupShowed) {
        lobby_ui::SetActive(node(), false);
        return;
    }
    _isPopupShowed = true;
}

void PromotionPopup::OnEnable() {
    if (locked_) return;
    // The popup owns the lock, so its own buttons stay touchable while the rest of the screen is held.
    UiInputLock::Push(node());
    locked_ = true;
    platform::Advertising::Get().HideBanner();
    _bannerSuppressed = true;
}

void PromotionPopup::OnDisable() {
    if (!locked_) return;
    locked_ = false;
    UiInputLock::Pop(node());
    _bannerSuppressed = false;
    platform::Advertising::Get().ShowBanner();
}

void PromotionPopup::LateUpdate() {
    // The advertising module may bring the banner back at any time.
    if (_bannerSuppressed) platform::Advertising::Get().HideBanner();
}

void PromotionPopup::OnDownloadLink() {
    LobbySeams::OpenUrl(kPromotedUrl);
}

void PromotionPopup::OnClose() {
    lobby_ui::SetActive(node(), false);
}

}  // namespace rr
