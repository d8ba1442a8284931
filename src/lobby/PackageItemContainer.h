#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class TextureWidget;
}  // namespace rr::ui

namespace rr {

struct PackageData;

// One bundle of the package shop: its picture, title, contents and store price.
class PackageItemContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PackageItemContainer>& t);

    engine::Ref<ui::TextureWidget> mainTexture;
    engine::Ref<ui::Label> packageTitleLabel;
    engine::Ref<ui::Label> packageDescLabel;
    engine::Ref<ui::Label> priceInAppLabel;
    const PackageData* packageData = nullptr;
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;

    void SetItem(const PackageData& data, engine::Node* listener, const std::string& funcName);
    void OnClickBuyItem();
    void ByuItem() { OnClickBuyItem(); }
};

}  // namespace rr
