#pragma once
#include "data/ItemData.h"

namespace rr {

// Gear.
struct ArmData : ItemData {
    float loseBonus = 0.0f;  // share by which it lowers the stake of a two-player match
    float winBonus = 0.0f;   // share by which it raises the prize
};

}  // namespace rr
