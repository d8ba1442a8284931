/*
 * Describes one lobby banner and gives the names of its kinds to the enum lookup, which
 * GameDataBase uses to build iconName.
 */
#pragma once
#include <string>

#include "core/EnumNames.h"

namespace rr {

// A banner of the publisher's other games in the lobby.
struct CrossMainBannerData {
    enum class BannerType : int {
        Archery = 0,
        Darts = 1,
        Bowling = 2,
        Billiards = 3,
        Size = 4,
    };

    // Size marks a banner whose kind is not set yet; no banner is built for it.
    BannerType type = BannerType::Size;
    std::string iconName;  // "cross_banner_icon_" + the kind's name
    std::string titleName_1;
    std::string titleName_2;
    std::string market_google_url;
    std::string market_apple_url;
};

// A kind added to BannerType needs an entry here too, or its name cannot be looked up.
template <>
struct EnumTraits<CrossMainBannerData::BannerType> {
    using E = CrossMainBannerData::BannerType;
    static constexpr std::string_view typeName = "BannerType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, Archery), RR_ENUM_ENTRY(E, Darts),
                                        RR_ENUM_ENTRY(E, Bowling), RR_ENUM_ENTRY(E, Billiards),
                                        RR_ENUM_ENTRY(E, Size)};
};

}  // namespace rr
