#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Grid;
class ScrollView;
}  // namespace rr::ui

namespace rr {

struct PackageData;

// The package shop: one-time bundles of gold, dia and help items bought through the store. It may pop up by
// chance when the lobby starts, never on a new install's first visit.
class PackageShopContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<PackageShopContainer>& t);

    engine::Ref<ui::Grid> itemGrid;
    engine::Ref<ui::ScrollView> scrollView;
    engine::Ref<engine::Node> mainObject;
    const PackageData* purchasePackageData = nullptr;
    engine::Ref<engine::Node> eventListenerObject;
    std::string listenerFuncName;

    // The lobby start's draw (r from 1 to 99); true when the shop opened.
    bool PackageShopInitialize(int r);
    void SetPackageShop();
    void OnClose();
    void OnPurchase(const PackageData* packageData);
    void OnPurchaseEntry(engine::Node* entry);
    void SuccessPurchase();
    void FailPurchase();
    void CancelPurchase();
    void EndCloudSave(std::string endCloudSaveResultDesc);
    bool IsOpen() const;
    int EntryCount() const;
};

}  // namespace rr
