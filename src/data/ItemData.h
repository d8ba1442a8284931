#pragma once
#include <string>

namespace rr {

// Fields every shop item has (rifles, bullets, gear, help items).
struct ItemData {
    int index = 0;         // key of its table and index into the profile's per-item arrays
    std::string prefName;  // the item's model resource; for help items the HelpItemType name
    std::string name;      // name in the data file (screens show localised names by index)
    int gold = 0;          // price in gold; 0 or less: not sold for gold
    int dia = 0;           // price in dia; 0 or less: not sold for dia
    int limitLevel = 0;    // player level needed to buy it
};

}  // namespace rr
