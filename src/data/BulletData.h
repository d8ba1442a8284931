#pragma once
#include "data/ItemData.h"

namespace rr {

struct BulletData : ItemData {
    float decreaseWind = 0.0f;  // share of the wind this bullet cancels
    float power = 0.0f;         // flight speed bonus
    int count = 0;              // bullets in one purchase
};

}  // namespace rr
