#pragma once
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>

namespace rr {

// Number texts shown to the player, the same on every machine: "," groups thousands, "." is the decimal
// point. Formats follow .NET's custom numeric format strings ("#,##0", "0.##", "+#%", "0.##CM", ...):
//   0  a digit, always printed        #  a digit, printed only when significant ("#,#" of 0 is "")
//   .  decimal point                   ,  thousands groups between digits; right before "." or at the end
//                                        of the digits it divides by 1000 instead
//   %  multiplies by 100 and prints "%"   anything else is printed as it stands (before or after the digits)
// Rounding keeps the shown decimals and rounds halves away from zero, on 7 significant digits for a float
// and 15 for a double (the way .NET rounds custom formats). "D2" zero-pads an integer.
std::string FormatInteger(long long value, std::string_view format);
std::string FormatNumber(float value, std::string_view format);
std::string FormatNumber(double value, std::string_view format);
template <std::integral T>
std::string FormatNumber(T value, std::string_view format) {
    return FormatInteger(static_cast<long long>(value), format);
}

// The text of a number with no format: integers as they are, floats with up to 7 significant digits and
// doubles with up to 15 ("12.5", "150", "1E+15").
std::string FormatDefault(float value);
std::string FormatDefault(double value);

// One argument of a composite format.
class FormatArg {
  public:
    template <std::integral T>
    FormatArg(T value) : kind_(Kind::Integer), integer_(static_cast<long long>(value)) {}
    FormatArg(float value) : kind_(Kind::Float), real_(value) {}
    FormatArg(double value) : kind_(Kind::Double), real_(value) {}
    FormatArg(const char* text) : kind_(Kind::Text), text_(text) {}
    FormatArg(std::string text) : kind_(Kind::Text), text_(std::move(text)) {}
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}

    // The argument as "{n:format}" shows it (an empty format is the default text).
    std::string Render(std::string_view format) const;

  private:
    enum class Kind { Integer, Float, Double, Text };
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0.0;
    std::string text_;
};

// Composite formats such as "{0}/{1}", "{0:D2}:{1:D2}" or a string-table text with "{0}" in it.
// "{{" and "}}" print braces; a placeholder without its argument is left as it stands.
std::string FormatText(std::string_view composite, std::initializer_list<FormatArg> args);

}  // namespace rr
