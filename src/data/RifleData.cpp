#include "data/RifleData.h"

#include <algorithm>

namespace rr {

namespace {

// The price rule counts wear against a full durability of 100, whatever the rifle's own durability.
constexpr int kFullDurability = 100;

int RepairPrice(int rifleDurability, int useDurability, int pricePerStep) {
    // A rifle that wears nothing, or a step that costs nothing, is repaired free; never a negative price.
    if (useDurability <= 0 || pricePerStep <= 0) return 0;
    int worn = std::max(0, kFullDurability - rifleDurability);
    return worn / useDurability * pricePerStep;
}

}  // namespace

int RifleData::GetRepairPriceGold(int rifleDurability) const {
    return RepairPrice(rifleDurability, useDurability, repairDurabilityGold);
}

int RifleData::GetRepairPriceDia(int rifleDurability) const {
    return RepairPrice(rifleDurability, useDurability, repairDurabilityDia);
}

}  // namespace rr
