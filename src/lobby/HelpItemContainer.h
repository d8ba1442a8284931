#pragma once
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/TypeRegistry.h"

namespace rr::ui {
class Label;
class Sprite;
}  // namespace rr::ui

namespace rr {

struct HelpItemData;

// One entry of the help-item list: the pack's icon, size, price and level lock.
class HelpItemContainer : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<HelpItemContainer>& t);

    const HelpItemData* helpItemData = nullptr;
    engine::Ref<engine::Node> limitedBG;
    engine::Ref<engine::Node> selectedLine;
    engine::Ref<ui::Label> priceLabel;
    engine::Ref<ui::Label> itemCountLabel;
    engine::Ref<ui::Label> limitedLevelLabel;
    engine::Ref<ui::Sprite> priceIcon;
    engine::Ref<engine::Node> diableWindItem;
    engine::Ref<engine::Node> zoomItem;

    void SetHelpItemData(const HelpItemData& data, int playerLevel);
    void SetSelected(bool selected);
};

}  // namespace rr
