/*
 * Turns numbers into text by format strings and fills numbered placeholders in composite texts.
 * Each finite number first becomes a Decimal, a digit string with a power of ten, so rounding and
 * scaling work on decimal digits instead of binary fractions. FormatDecimal then picks the general
 * text, a standard format such as "N2", or a custom pattern such as "#,##0.0"; F and N are
 * themselves rewritten as custom patterns. FormatText sits on top: it splits each placeholder into
 * index, alignment and format, and lets FormatArg::Render choose the path by the argument's kind.
 */
#include "core/Format.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Log.h"

namespace rr {

namespace {

// value = 0.digits × 10^scale; digits carry no leading or trailing zeros; no digits is zero.
struct Decimal {
    // 1200 is held as "12" with scale 4, and 0.05 as "5" with scale -1.
    std::string digits;
    int scale = 0;
    bool negative = false;

    bool IsZero() const { return digits.empty(); }
    void Trim() {
        while (!digits.empty() && digits.back() == '0')
            digits.pop_back();
        // Gives zero a single form, no digits and scale 0, whichever rounding led to it.
        if (digits.empty()) scale = 0;
    }
};

Decimal FromInteger(long long value) {
    Decimal d;
    d.negative = value < 0;
    // Negating in unsigned arithmetic keeps the lowest long long valid; its magnitude does not fit
    // the signed type.
    unsigned long long magnitude =
        d.negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    if (magnitude == 0) return d;
    d.digits = std::to_string(magnitude);
    d.scale = static_cast<int>(d.digits.size());
    d.Trim();
    return d;
}

// The value correctly rounded to `precision` significant digits.
Decimal FromReal(double value, int precision) {
    Decimal d;
    d.negative = std::signbit(value);
    if (value == 0.0) return d;
    char buffer[64];
    // One digit stands before the point in e notation, hence precision - 1. The loop below
    // collects digits alone, so the point is skipped whatever character the locale uses for it.
    std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, std::fabs(value));
    const char* p = buffer;
    for (; *p != '\0' && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // Digits here start behind the point, one place further than in e notation: 0.05 prints with
    // exponent -2 and gets scale -1.
    d.scale = exponent + 1;
    d.Trim();
    return d;
}

// Keeps `pos` digits (counted from the first significant one), rounding a half away from zero.
void RoundAt(Decimal& d, int pos) {
    if (d.IsZero()) return;
    // The first digit lies beyond the place that decides the rounding, so the value vanishes:
    // 0.004 to one decimal has scale -2 and pos -1. At pos 0 the first digit still decides, and
    // 0.6 to no decimals becomes 1.
    if (pos < 0) {
        d.digits.clear();
        d.Trim();
        return;
    }
    if (pos >= static_cast<int>(d.digits.size())) return;
    bool up = d.digits[static_cast<std::size_t>(pos)] >= '5';
    d.digits.resize(static_cast<std::size_t>(pos));
    if (up) {
        int i = pos - 1;
        // Carries through nines. 9.96 to one decimal keeps "99", which turns to "00"; the carry
        // then runs off the front, giving "100" with scale 2, trimmed to "1", which is 10.
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            d.digits[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.scale += 1;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
        }
    }
    d.Trim();
}

// The digits before the point, with trimmed zeros put back: "12" with scale 4 gives "1200". Values
// below 1 give an empty text, and each caller decides whether a "0" is shown.
std::string IntegerDigits(const Decimal& d) {
    if (d.scale <= 0) return {};
    std::size_t count = static_cast<std::size_t>(d.scale);
    std::string text = d.digits.substr(0, std::min(count, d.digits.size()));
    if (count > d.digits.size()) text.append(count - d.digits.size(), '0');
    return text;
}

// The digits after the point. A negative scale stands for zeros right behind it: "5" with scale -1
// gives "05". Whole numbers give an empty text.
std::string FractionDigits(const Decimal& d) {
    if (d.IsZero()) return {};
    if (d.scale < 0) return std::string(static_cast<std::size_t>(-d.scale), '0') + d.digits;
    std::size_t start = static_cast<std::size_t>(d.scale);
    return start < d.digits.size() ? d.digits.substr(start) : std::string();
}

std::string Group(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes where the count of remaining digits is a multiple of three, but not at the
        // front: "1234567" becomes "1,234,567".
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[static_cast<std::size_t>(i)]);
    }
    return out;
}

// A parsed custom format. The place counts cover both '#' and '0'; the minimums reach from the
// point to the outermost '0' on each side and set the zero padding.
struct CustomPattern {
    std::string prefix;
    std::string suffix;
    int integerPlaces = 0;
    int fractionPlaces = 0;
    int minInteger = 0;
    int minFraction = 0;
    bool grouping = false;
    int scaleAdjust = 0;  // powers of ten: +2 per "%", -3 per scaling ","
};

// Positions are counted in digit places, not characters. For "#,##0.0#" the point is at 4 and the
// digit count ends at 6, so there are 4 integer and 2 fraction places; the first '0' at 3 gives
// minInteger 1, and the last one ending at 5 gives minFraction 1.
CustomPattern ParseCustom(std::string_view format) {
    CustomPattern p;
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = INT_MAX;
    int lastDigit = 0;
    int thousandPos = -1;
    int thousandCount = 0;
    bool seenDigits = false;
    // Literal text goes to the prefix until the first placeholder or point is seen, and to the
    // suffix from then on.
    auto literal = [&](char c) { (seenDigits ? p.suffix : p.prefix).push_back(c); };
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        switch (c) {
            case '#':
                ++digitCount;
                seenDigits = true;
                break;
            case '0':
                if (firstDigit == INT_MAX) firstDigit = digitCount;
                ++digitCount;
                lastDigit = digitCount;
                seenDigits = true;
                break;
            case '.':
                if (decimalPos < 0) decimalPos = digitCount;
                seenDigits = true;
                break;
            case ',':
                // Commas ahead of the first digit place or behind the point have no effect.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        // Adjacent commas form one run. A comma at a new position proves that the
                        // earlier run stood between digits, so that one means grouping and a new
                        // run starts.
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        p.grouping = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%':
                p.scaleAdjust += 2;
                literal(c);
                break;
            case '\\':
                if (i + 1 < format.size()) literal(format[++i]);
                break;
            case '\'':
            case '"': {
                // Quoted text is copied as it stands, format characters included; without a
                // closing quote it runs to the end of the format.
                std::size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) end = format.size();
                for (std::size_t k = i + 1; k < end; ++k)
                    literal(format[k]);
                i = end;
                break;
            }
            default:
                literal(c);
        }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
        // What the last run means is known only once the point is fixed. Right before the point,
        // each comma divides by 1000; elsewhere it asks for grouping. "#,##0," does both and shows
        // 1234567 as "1,235".
        if (thousandPos == decimalPos)
            p.scaleAdjust -= thousandCount * 3;
        else
            p.grouping = true;
    }
    p.integerPlaces = decimalPos;
    p.fractionPlaces = digitCount - decimalPos;
    p.minInteger = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    p.minFraction = lastDigit > decimalPos ? lastDigit - decimalPos : 0;
    return p;
}

std::string ApplyCustom(Decimal d, std::string_view format) {
    CustomPattern p = ParseCustom(format);
    // Shifting the scale multiplies or divides exactly, and it must come before rounding: 0.256
    // with "0%" gets scale 2, rounds to 26 and prints "26%". Zero is left alone to keep its scale
    // of 0.
    if (!d.IsZero()) d.scale += p.scaleAdjust;
    RoundAt(d, d.scale + p.fractionPlaces);

    std::string integer = IntegerDigits(d);
    // Padding comes before grouping so that added zeros are grouped too: 12 with "0,000" gives
    // "0,012". Without a '0' in front of the point, 0.5 prints as ".5".
    if (static_cast<int>(integer.size()) < p.minInteger)
        integer.insert(0, static_cast<std::size_t>(p.minInteger) - integer.size(), '0');
    if (p.grouping) integer = Group(integer);
    std::string fraction = FractionDigits(d);
    if (static_cast<int>(fraction.size()) < p.minFraction)
        fraction.append(static_cast<std::size_t>(p.minFraction) - fraction.size(), '0');

    std::string out;
    // Checked after rounding, so -0.001 with "0.00" prints "0.00" without a minus. The sign goes
    // ahead of the prefix.
    if (d.negative && !d.IsZero()) out.push_back('-');
    out += p.prefix;
    out += integer;
    if (!fraction.empty()) out += "." + fraction;
    out += p.suffix;
    return out;
}

// "G"-style text: fixed notation unless the exponent is far out.
std::string GeneralText(Decimal d, int precision) {
    if (d.IsZero()) return "0";
    std::string out = d.negative ? "-" : "";
    // The exponent is scale - 1. 0.0001 has scale -3 and stays fixed, while 0.00001 prints as
    // "1E-05"; a float of 12345678 has scale 8, above its 7 digits, and prints as "1.234568E+07".
    if (d.scale > precision || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (d.digits.size() > 1) out.append(".").append(d.digits, 1);
        int exponent = d.scale - 1;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + buffer;
    }
    std::string integer = IntegerDigits(d);
    out += integer.empty() ? "0" : integer;
    std::string fraction = FractionDigits(d);
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

bool IsStandardFormat(std::string_view format) {
    // One letter with up to nine digits counts as standard; other texts are read as custom
    // patterns. The length limit also keeps the precision within int for atoi.
    if (format.empty() || format.size() > 10) return false;
    char c = format[0];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    for (std::size_t i = 1; i < format.size(); ++i)
        if (format[i] < '0' || format[i] > '9') return false;
    return true;
}

int StandardPrecision(std::string_view format, int fallback) {
    return format.size() > 1 ? std::atoi(std::string(format.substr(1)).c_str()) : fallback;
}

// The standard formats the game uses, for any kind of number. Empty when the format is not one of them.
std::string ApplyStandard(const Decimal& d, std::string_view format, bool isInteger, int generalPrecision) {
    char kind = static_cast<char>(format[0] & ~0x20);  // upper case
    // D pads with zeros and leaves the sign out of the width: -42 with "D5" gives "-00042". For
    // real numbers D falls through to the warning below.
    if (kind == 'D' && isInteger) {
        std::string digits = IntegerDigits(d);
        if (digits.empty()) digits.assign(1, '0');
        int width = StandardPrecision(format, 1);
        if (static_cast<int>(digits.size()) < width)
            digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
        if (d.negative && !d.IsZero()) digits.insert(0, 1, '-');
        return digits;
    }
    if (kind == 'F' || kind == 'N') {
        int decimals = StandardPrecision(format, 2);
        // With no precision given, two decimals are used, so 1234.5 with "N" goes through
        // "#,##0.00" and gives "1,234.50". At zero decimals the point is left out as well.
        std::string custom = kind == 'N' ? "#,##0" : "0";
        if (decimals > 0) custom.append(".").append(static_cast<std::size_t>(decimals), '0');
        return ApplyCustom(d, custom);
    }
    if (kind == 'G' && format.size() == 1) return GeneralText(d, generalPrecision);
    engine::Log::Warning("Format: unsupported number format \"" + std::string(format) + "\"");
    // An unsupported format still shows the number, in general notation.
    return GeneralText(d, generalPrecision);
}

std::string FormatDecimal(const Decimal& d, std::string_view format, bool isInteger, int generalPrecision) {
    if (format.empty()) return GeneralText(d, generalPrecision);
    if (IsStandardFormat(format)) return ApplyStandard(d, format, isInteger, generalPrecision);
    return ApplyCustom(d, format);
}

// These values have no digits to lay out, so callers return this text before a format is looked
// at.
std::string NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;

}  // namespace

std::string FormatInteger(long long value, std::string_view format) {
    // A long long has at most 19 digits, so integers in general notation do not switch to an
    // exponent.
    return FormatDecimal(FromInteger(value), format, true, 19);
}

std::string FormatNumber(float value, std::string_view format) {
    if (!std::isfinite(value)) return NonFinite(value);
    return FormatDecimal(FromReal(value, kFloatDigits), format, false, kFloatDigits);
}

std::string FormatNumber(double value, std::string_view format) {
    if (!std::isfinite(value)) return NonFinite(value);
    return FormatDecimal(FromReal(value, kDoubleDigits), format, false, kDoubleDigits);
}

std::string FormatDefault(float value) {
    return FormatNumber(value, {});
}
std::string FormatDefault(double value) {
    return FormatNumber(value, {});
}

std::string FormatArg::Render(std::string_view format) const {
    switch (kind_) {
        case Kind::Integer:
            return FormatInteger(integer_, format);
        case Kind::Float:
            // Going back to float selects the 7-digit path. As a double, 0.1f would show its
            // binary remainder, 0.100000001490116.
            return FormatNumber(static_cast<float>(real_), format);
        case Kind::Double:
            return FormatNumber(real_, format);
        case Kind::Text:
            break;
    }
    // Text arguments ignore the format.
    return text_;
}

// Scans the template once, and inserted text is not scanned again, so braces inside an argument
// stay as they are. The pointers refer to the caller's list, which lives until the call returns.
std::string FormatText(std::string_view composite, std::initializer_list<FormatArg> args) {
    std::vector<const FormatArg*> list;
    for (const FormatArg& arg : args)
        list.push_back(&arg);
    std::string out;
    for (std::size_t i = 0; i < composite.size(); ++i) {
        char c = composite[i];
        if (c == '}' && i + 1 < composite.size() && composite[i + 1] == '}') {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < composite.size() && composite[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        std::size_t close = composite.find('}', i);
        // An opening brace that is not closed is copied together with the rest of the template.
        if (close == std::string_view::npos) {
            out += composite.substr(i);
            break;
        }
        std::string_view item = composite.substr(i + 1, close - i - 1);
        std::string_view format;
        // The colon must be split off before the comma is looked for; otherwise the comma in
        // "{0:#,##0}" would be taken for an alignment.
        if (std::size_t colon = item.find(':'); colon != std::string_view::npos) {
            format = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (std::size_t comma = item.find(','); comma != std::string_view::npos) {
            alignment = std::atoi(std::string(item.substr(comma + 1)).c_str());
            item = item.substr(0, comma);
        }
        // An index is one to three plain digits. Anything else gets list.size(), which the range
        // check below treats like a missing argument: the placeholder stays visible and a warning
        // is logged.
        bool numeric = !item.empty() && item.size() < 4;
        for (char digit : item)
            numeric = numeric && digit >= '0' && digit <= '9';
        std::size_t index =
            numeric ? static_cast<std::size_t>(std::atoi(std::string(item).c_str())) : list.size();
        if (index >= list.size()) {
            engine::Log::Warning("Format: no argument for " +
                                 std::string(composite.substr(i, close - i + 1)) + " in \"" +
                                 std::string(composite) + "\"");
            out += composite.substr(i, close - i + 1);
        } else {
            std::string text = list[index]->Render(format);
            std::size_t width = static_cast<std::size_t>(std::abs(alignment));
            // A positive alignment pads on the left, a negative one on the right: 42 gives "   42"
            // with "{0,5}" and "42   " with "{0,-5}". Width is counted in bytes, and longer text
            // is not cut.
            if (text.size() < width) {
                if (alignment > 0)
                    text.insert(0, width - text.size(), ' ');
                else
                    text.append(width - text.size(), ' ');
            }
            out += text;
        }
        i = close;
    }
    return out;
}

}  // namespace rr
