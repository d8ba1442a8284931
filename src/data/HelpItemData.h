#pragma once
#include "core/Enums.h"
#include "data/ItemData.h"

namespace rr {

struct HelpItemData : ItemData {
    int count = 0;  // items granted by one purchase
    // prefName read as a help item kind.
    HelpItemType helpItemType = HelpItemType::Size;
};

}  // namespace rr
