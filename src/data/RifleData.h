#pragma once
#include "data/ItemData.h"

namespace rr {

struct RifleData : ItemData {
    std::string shotSoundName;
    int durability = 0;  // of a new or repaired rifle; -1: never repaired automatically
    float power = 0.0f;  // bullet flight speed bonus
    float reloadSpeed = 0.0f;
    int useDurability = 0;  // lost per shot
    int repairDurabilityGold = 0;
    int repairDurabilityDia = 0;

    // Price of repairing from the current durability (out of 100) in gold or dia.
    int GetRepairPriceGold(int rifleDurability) const;
    int GetRepairPriceDia(int rifleDurability) const;
};

}  // namespace rr
