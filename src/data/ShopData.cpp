/*
 * Works out an offer's bonus; the 64-bit product avoids int overflow.
 */
#include "data/ShopData.h"

namespace rr {

int ShopData::bonusValue() const {
    return static_cast<int>(static_cast<long long>(value) * static_cast<long long>(bonus) / 100);
}

}  // namespace rr
