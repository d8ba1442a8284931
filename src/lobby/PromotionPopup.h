#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr {

// The publisher's advert for another of its titles, shown once per run. While it is up it holds the input
// lock for everything but itself and keeps the banner advert hidden.
class PromotionPopup : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PromotionPopup>& t);

    engine::Ref<engine::Node> _downloadlinkBtn;
    engine::Ref<engine::Node> _bgBtn;
    engine::Ref<engine::Node> _closeBtn;
    static inline bool _isPopupShowed = false;  // per process
    bool _bannerSuppressed = false;

    // The promoted title's store page.
    static constexpr const char* kPromotedUrl = "https://riflerange.example/more-games";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OnDownloadLink();
    void OnClose();

  private:
    bool locked_ = false;
};

}  // namespace rr
