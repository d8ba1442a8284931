#pragma once

namespace rr {

struct LevelData {
    int level = 0;  // 1 … n
    int exp = 0;    // total experience at which this level is reached
};

}  // namespace rr
