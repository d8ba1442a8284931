#pragma once
#include <string>

namespace rr {

// A one-time bundle bought with real money.
struct PackageData {
    int index = 0;
    int winditemvalue = 0;
    int zoomitemvalue = 0;
    int goldvalue = 0;
    int cashvalue = 0;
    int price = 0;  // reference price (display only)
    std::string localPrice;
    bool isShow = false;
    std::string itemId;
    int purchasePossibleCount = 0;
};

}  // namespace rr
