#pragma once
#include <optional>
#include <string>
#include <utility>

#include "engine/TypeRegistry.h"

// Lets layout files spell a toolkit enumeration by name ("TopLeft", "Horizontal"). Use at global scope,
// after the enumeration: RR_UI_ENUM_NAMES(rr::ui::AnchorSide, {"TopLeft", rr::ui::AnchorSide::TopLeft}, ...)
#define RR_UI_ENUM_NAMES(E, ...)                                             \
    namespace rr::engine {                                                   \
    template <>                                                              \
    struct EnumNames<E> {                                                    \
        static constexpr bool defined = true;                                \
        static std::optional<E> Parse(const std::string& text) {             \
            static const std::pair<const char*, E> kTable[] = {__VA_ARGS__}; \
            for (const auto& [name, value] : kTable)                         \
                if (text == name) return value;                              \
            return std::nullopt;                                             \
        }                                                                    \
    };                                                                       \
    }
