#pragma once
#include <string>

#include "core/EnumNames.h"

namespace rr {

// An offer of the charge shop: dia for real money, or gold for dia.
struct ShopData {
    enum class ChargeType : int {
        _Dia = 0,
        _Gold = 1,
        _Size = 2,
    };

    int index = 0;
    ChargeType type = ChargeType::_Dia;
    int value = 0;  // currency granted
    int bonus = 0;  // bonus in per cent of value
    int price = 0;  // gold offer: dia it costs; dia offer: reference price (display only)
    std::string localPrice;
    bool isShow = false;
    std::string itemId;

    int bonusValue() const;  // value × bonus ÷ 100, truncated
    int totalValue() const { return value + bonusValue(); }
};

template <>
struct EnumTraits<ShopData::ChargeType> {
    using E = ShopData::ChargeType;
    static constexpr std::string_view typeName = "ChargeType";
    static constexpr std::array entries{RR_ENUM_ENTRY(E, _Dia), RR_ENUM_ENTRY(E, _Gold),
                                        RR_ENUM_ENTRY(E, _Size)};
};

}  // namespace rr
