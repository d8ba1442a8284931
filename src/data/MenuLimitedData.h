#pragma once
#include <string>

#include "core/Enums.h"

namespace rr {

// The player level at which a play mode opens.
struct MenuLimitedData {
    int index = 0;
    GamePlayMode type = GamePlayMode::Size;
    int level = 0;
    std::string title;    // localised text
    std::string message;  // localised text
};

}  // namespace rr
