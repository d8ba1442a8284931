#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/JsonGuard.h"
#include "engine/Log.h"
#include "engine/TypeRegistry.h"

namespace rr {

template <class E>
struct EnumEntry {
    std::string_view name;
    E value;
};

// Each game enumeration specialises this with its type name and every enumerator (see Enums.h).
template <class E>
struct EnumTraits;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    { EnumTraits<E>::typeName } -> std::convertible_to<std::string_view>;
    EnumTraits<E>::entries;
};

// Case-sensitive match against the enumerator names; nothing logged.
template <NamedEnum E>
constexpr std::optional<E> TryParseEnum(std::string_view text) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.name == text) return entry.value;
    return std::nullopt;
}

// As TryParseEnum, but an unknown name is reported the way the data loader expects.
template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
    if (auto value = TryParseEnum<E>(text)) return value;
    engine::Log::Error("Not found Enum-Value : " + std::string(EnumTraits<E>::typeName) +
                       engine::QuoteText(text));
    return std::nullopt;
}

// The enumerator's name; a value outside the enumeration prints as its number.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.value == value) return std::string(entry.name);
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace rr

#define RR_ENUM_ENTRY(E, name) \
    ::rr::EnumEntry<E> {       \
#name, E::name         \
    }

namespace rr::engine {
// Scene and prefab files may spell every game enumeration by name.
template <rr::NamedEnum E>
struct EnumNames<E> {
    static constexpr bool defined = true;
    static std::optional<E> Parse(std::string_view text) { return rr::TryParseEnum<E>(text); }
    static std::string Name(E value) { return rr::EnumName(value); }
};
}  // namespace rr::engine
