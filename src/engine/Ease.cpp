/*
 * Turns a progress value into an eased value between two ends, and translates curve and loop types
 * to and from their names. Ease clamps t, asks Fraction for the share of the way covered and
 * scales that share onto start and end. The names live in tables indexed by enum value, and both
 * parsers search them through detail::FindName. Nothing here keeps state between calls.
 */
#include "engine/Ease.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

namespace rr::engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The order must match EaseType, because an index is cast straight to the enum and back: "linear"
// sits at index 21, the value of EaseType::linear.
constexpr std::string_view kEaseNames[kEaseTypeCount] = {
    "easeInQuad",     "easeOutQuad",      "easeInOutQuad",  "easeInCubic", "easeOutCubic",  "easeInOutCubic",
    "easeInQuart",    "easeOutQuart",     "easeInOutQuart", "easeInQuint", "easeOutQuint",  "easeInOutQuint",
    "easeInSine",     "easeOutSine",      "easeInOutSine",  "easeInExpo",  "easeOutExpo",   "easeInOutExpo",
    "easeInCirc",     "easeOutCirc",      "easeInOutCirc",  "linear",      "spring",        "easeInBounce",
    "easeOutBounce",  "easeInOutBounce",  "easeInBack",     "easeOutBack", "easeInOutBack", "easeInElastic",
    "easeOutElastic", "easeInOutElastic", "punch"};

constexpr std::string_view kLoopNames[3] = {"none", "loop", "pingPong"};

// Each curve maps t in [0, 1] to a fraction of the way (0 at the start, 1 at the end).
float OutBounce(float t) {
    // Four parabolas of equal steepness, joined where they reach 1. At t = 1/2.75 this one gives
    // 7.5625 / 7.5625 = 1, the first hit; the later arcs dip to 0.75, 0.9375 and 0.984375 before
    // they return to 1.
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// Sets how far the back curves overshoot: easeInBack falls to about -0.1 near t = 0.42 before it
// rises.
constexpr float kBack = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

float InElastic(float t) {
    // The formula gives about -0.0005 at t = 0, so the ends are returned outright to land exactly
    // on start and end.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A quarter period of shift puts the sine at -1 when u = 0, so the curve arrives at 1.
    float s = kElasticPeriod / 4.0f;
    float u = t - 1.0f;
    return -(std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / kElasticPeriod));
}

float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    // Without this the fading wave would stop at about 1.0005.
    if (t >= 1.0f) return 1.0f;
    float s = kElasticPeriod / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * kPi) / kElasticPeriod) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    constexpr float p = kElasticPeriod * 1.5f;
    float s = p / 4.0f;
    float u = t * 2.0f - 1.0f;
    // Both halves give 0.5 at u = 0, where the sine is -1, so the curve has no jump in the middle.
    if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p);
    return 0.5f * std::pow(2.0f, -10.0f * u) * std::sin((u - s) * (2.0f * kPi) / p) + 1.0f;
}

float Fraction(EaseType type, float t) {
    switch (type) {
        case EaseType::easeInQuad:
            return t * t;
        case EaseType::easeOutQuad:
            return -t * (t - 2.0f);
        case EaseType::easeInOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            // Makes the second half run from 0 to 1 again: t = 0.75 gives u = 0.5 and a result of
            // 0.875, the mirror of 0.125 at t = 0.25.
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case EaseType::easeInCubic:
            return t * t * t;
        case EaseType::easeOutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case EaseType::easeInOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            // u now runs from -1 to 0, so the odd power climbs from -1 to 0: t = 0.75 gives 0.5 *
            // (-0.125 + 2) = 0.9375.
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case EaseType::easeInQuart:
            return t * t * t * t;
        case EaseType::easeOutQuart: {
            float u = t - 1.0f;
            // An even power is positive on both sides of 0, hence the flipped sign, which the
            // cubic and quintic forms do not need.
            return -(u * u * u * u - 1.0f);
        }
        case EaseType::easeInOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case EaseType::easeInQuint:
            return t * t * t * t * t;
        case EaseType::easeOutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case EaseType::easeInOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case EaseType::easeInSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case EaseType::easeOutSine:
            return std::sin(t * kPi / 2.0f);
        case EaseType::easeInOutSine:
            return -0.5f * (std::cos(kPi * t) - 1.0f);
        case EaseType::easeInExpo:
            // 2^-10 is about 0.001, not 0, so the start is returned outright; easeOutExpo does the
            // same at its end.
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case EaseType::easeOutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case EaseType::easeInOutExpo: {
            if (t <= 0.0f) return 0.0f;
            if (t >= 1.0f) return 1.0f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }
        case EaseType::easeInCirc:
            // The max keeps the square root away from negative numbers, where it would give NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case EaseType::easeOutCirc: {
            float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case EaseType::easeInOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case EaseType::linear:
            return t;
        case EaseType::spring: {
            float u = std::clamp(t, 0.0f, 1.0f);
            // The sine swing fades with (1 - u)^2.2 and the last factor shrinks to 1, so t = 1
            // gives 1. At t = 0.5 the result is already about 1.05.
            return (std::sin(u * kPi * (0.2f + 2.5f * u * u * u)) * std::pow(1.0f - u, 2.2f) + u) *
                   (1.0f + 1.2f * (1.0f - u));
        }
        case EaseType::easeInBounce:
            // Runs the out curve backwards and upside down, so the small bounces come first.
            return 1.0f - OutBounce(1.0f - t);
        case EaseType::easeOutBounce:
            return OutBounce(t);
        case EaseType::easeInOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - t * 2.0f));
            return 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
        case EaseType::easeInBack:
            return t * t * ((kBack + 1.0f) * t - kBack);
        case EaseType::easeOutBack: {
            float u = t - 1.0f;
            return u * u * ((kBack + 1.0f) * u + kBack) + 1.0f;
        }
        case EaseType::easeInOutBack: {
            constexpr float s = kBack * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        case EaseType::easeInElastic:
            return InElastic(t);
        case EaseType::easeOutElastic:
            return OutElastic(t);
        case EaseType::easeInOutElastic:
            return InOutElastic(t);
        case EaseType::punch: {
            // Unlike the other curves, punch is 0 at both ends, so the tween finishes on start. A
            // quarter period in, at t = 0.075, it reads about 0.59: from 0 to 10 that is 5.9.
            if (t <= 0.0f || t >= 1.0f) return 0.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin(t * (2.0f * kPi) / kElasticPeriod);
        }
    }
    // Reached by a number outside the enum, which then moves linearly.
    return t;
}

}  // namespace

// Progress outside 0 to 1 is held at the nearer end, yet overshooting curves may still leave the
// range from start to end. Ease(EaseType::easeInQuad, 10, 20, 0.5) is 10 + 10 * 0.25 = 12.5.
float Ease(EaseType type, float start, float end, float t) {
    return start + (end - start) * Fraction(type, std::clamp(t, 0.0f, 1.0f));
}

std::string_view EaseTypeName(EaseType type) {
    int index = static_cast<int>(type);
    // The fallback name agrees with Fraction, which treats an unknown number as linear.
    return index >= 0 && index < kEaseTypeCount ? kEaseNames[index] : std::string_view("linear");
}

std::optional<EaseType> ParseEaseType(std::string_view name) {
    int index = detail::FindName(name, kEaseNames, kEaseTypeCount);
    if (index < 0) return std::nullopt;
    return static_cast<EaseType>(index);
}

std::string_view LoopTypeName(LoopType type) {
    int index = static_cast<int>(type);
    return index >= 0 && index < 3 ? kLoopNames[index] : std::string_view("none");
}

std::optional<LoopType> ParseLoopType(std::string_view name) {
    int index = detail::FindName(name, kLoopNames, 3);
    if (index < 0) return std::nullopt;
    return static_cast<LoopType>(index);
}

namespace detail {
int FindName(std::string_view name, const std::string_view* names, int count) {
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // tolower is undefined for negative values other than EOF, and char may be signed, so
            // each byte goes through unsigned char.
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        }
        return true;
    };
    for (int i = 0; i < count; ++i)
        if (same(name, names[i])) return i;
    return -1;
}
}  // namespace detail

}  // namespace rr::engine
