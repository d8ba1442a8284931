/*
 * Fills one package entry from its record and passes a click on to a listener node. SetItem must
 * come first, as it stores both the listener and the function name that the click uses. The click
 * sends this entry's own node along, so the receiver can tell which entry was pressed.
 */
#include "lobby/PackageItemContainer.h"

#include "data/PackageData.h"
#include "engine/Node.h"
#include "platform/services/Purchases.h"
#include "text/StringDatabase.h"
#include "ui/Label.h"
#include "ui/TextureWidget.h"

namespace rr {

void PackageItemContainer::Reflect(engine::TypeBuilder<PackageItemContainer>& t) {
    t.Field("mainTexture", &PackageItemContainer::mainTexture)
        .Field("packageTitleLabel", &PackageItemContainer::packageTitleLabel)
        .Field("packageDescLabel", &PackageItemContainer::packageDescLabel)
        .Field("priceInAppLabel", &PackageItemContainer::priceInAppLabel);
    t.Call("OnClickBuyItem", &PackageItemContainer::OnClickBuyItem)
        .Call("ByuItem", &PackageItemContainer::ByuItem);
}

void PackageItemContainer::SetItem(const PackageData& data, engine::Node* listener,
                                   const std::string& funcName) {
    // Keeps the address, not a copy, so the record must outlive its use through this pointer.
    packageData = &data;
    eventListenerObject = engine::Ref<engine::Node>(listener);
    listenerFuncName = funcName;
    // Index 3, for example, gives the node name "Package_3", the texture
    // "Graphics/Texture/package3" and the text key "PACKAGE_TITLE_3".
    const std::string index = std::to_string(data.index);
    node()->SetName("Package_" + index);
    if (mainTexture) mainTexture->SetTexturePath("Graphics/Texture/package" + index);
    if (packageTitleLabel) packageTitleLabel->SetText(StringDatabase::GetString("PACKAGE_TITLE_" + index));
    if (packageDescLabel) packageDescLabel->SetText(StringDatabase::GetString("PACKAGE_DESC_" + index));
    if (priceInAppLabel) {
        // The store's price is preferred; an empty answer falls back to the record's localPrice.
        const std::string price = platform::Purchases::Get().GetPrice(data.itemId);
        priceInAppLabel->SetText(price.empty() ? data.localPrice : price);
    }
}

void PackageItemContainer::OnClickBuyItem() {
    if (engine::Node* listener = eventListenerObject.get())
        engine::SendMessage(listener, listenerFuncName, engine::CallArg(node()));
}

}  // namespace rr
