#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/TypeRegistry.h"

namespace rr::engine {

// The standard easing curves, numbered as content files store them.
enum class EaseType {
    easeInQuad = 0,
    easeOutQuad,
    easeInOutQuad,
    easeInCubic,
    easeOutCubic,
    easeInOutCubic,
    easeInQuart,
    easeOutQuart,
    easeInOutQuart,
    easeInQuint,
    easeOutQuint,
    easeInOutQuint,
    easeInSine,
    easeOutSine,
    easeInOutSine,
    easeInExpo,
    easeOutExpo,
    easeInOutExpo,
    easeInCirc,
    easeOutCirc,
    easeInOutCirc,
    linear,
    spring,
    easeInBounce,
    easeOutBounce,
    easeInOutBounce,
    easeInBack,
    easeOutBack,
    easeInOutBack,
    easeInElastic,
    easeOutElastic,
    easeInOutElastic,
    punch,  // a shake of amplitude (end - start) that dies away and comes back to start
};

inline constexpr int kEaseTypeCount = 33;

// How a tween carries on at its end: stop, start over, or run back.
enum class LoopType { none = 0, loop = 1, pingPong = 2 };

// The value between start and end at t in [0, 1]. Back, elastic and spring overshoot on the way.
float Ease(EaseType type, float start, float end, float t);

std::string_view EaseTypeName(EaseType type);
std::optional<EaseType> ParseEaseType(std::string_view name);
std::string_view LoopTypeName(LoopType type);
std::optional<LoopType> ParseLoopType(std::string_view name);

namespace detail {
// Index of the name in the list, compared without regard to case; -1 when absent.
int FindName(std::string_view name, const std::string_view* names, int count);
}  // namespace detail

template <>
struct EnumNames<EaseType> {
    static constexpr bool defined = true;
    static std::optional<EaseType> Parse(std::string_view name) { return ParseEaseType(name); }
};

template <>
struct EnumNames<LoopType> {
    static constexpr bool defined = true;
    static std::optional<LoopType> Parse(std::string_view name) { return ParseLoopType(name); }
};

}  // namespace rr::engine
