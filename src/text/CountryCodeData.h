#pragma once
#include <string>

namespace rr {

// One country of the ISO 3166-1 table and its flag sprite.
struct CountryCodeData {
    int nCode = 0;
    std::string name;
    std::string a2Code;
    std::string spriteName;
};

}  // namespace rr
