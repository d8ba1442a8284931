/*
 * Runs the number and text formatters over a table of values and format strings and compares each
 * result with a fixed text. FormatNumber takes a value and a pattern, FormatText fills numbered
 * placeholders from an argument list, and FormatDefault gives the text of a float or double
 * without a pattern. The rows are grouped by rule: separators, decimals, percentages, literal
 * text, zero padding, composite formats and default texts. No engine is started, so a failing row
 * points at the formatting code alone.
 */
#include <gtest/gtest.h>

#include "core/Format.h"

namespace rr::test {

// Every display format of the game, with the texts .NET gives for the same value and format.
TEST(Format, DisplayFormatsMatchTheirDotNetTexts) {
    // Each row calls its formatter while the array is being built, so the results are complete
    // before the loop starts. Rounding goes half away from zero, so 2.5f gives 3 and -2.5f gives
    // -3. Floats are first cut to 7 significant digits: 1.55f is stored as 1.5499999, becomes
    // 1.550000 and then prints as 1.6 instead of 1.5. A trailing comma divides by 1000 before
    // rounding, so 1234567 becomes 1234.567 and prints as 1,235. A percent sign multiplies first,
    // so 0.355f becomes 35.5 and prints as 36%.
    struct Case {
        const char* what;
        std::string actual;
        const char* expected;
    } cases[] = {
        // Thousands separators; "#" prints nothing for zero, "0" always prints.
        {"#,##0 of 0", FormatNumber(0, "#,##0"), "0"},
        {"#,##0 of 1234567", FormatNumber(1234567, "#,##0"), "1,234,567"},
        {"#,##0 of -1500", FormatNumber(-1500, "#,##0"), "-1,500"},
        {"#,##0 of 999", FormatNumber(999, "#,##0"), "999"},
        {"#,##0 of 2.5f (half away from zero)", FormatNumber(2.5f, "#,##0"), "3"},
        {"#,##0 of 3.5f", FormatNumber(3.5f, "#,##0"), "4"},
        {"#,##0 of -2.5f", FormatNumber(-2.5f, "#,##0"), "-3"},
        {"#,##0 of 2147483647", FormatNumber(2147483647, "#,##0"), "2,147,483,647"},
        {"#,#  of 0", FormatNumber(0, "#,#"), ""},
        {"#,#  of 5", FormatNumber(5, "#,#"), "5"},
        {"#,#  of 1000", FormatNumber(1000, "#,#"), "1,000"},
        {"#,#  of 0.4f", FormatNumber(0.4f, "#,#"), ""},
        {"#,### of 0", FormatNumber(0, "#,###"), ""},
        {"#,### of 950000", FormatNumber(950000, "#,###"), "950,000"},
        {"#,### of 5000000", FormatNumber(5000000, "#,###"), "5,000,000"},
        {"#,0 of 0", FormatNumber(0, "#,0"), "0"},
        {"#,0 of 12345", FormatNumber(12345, "#,0"), "12,345"},
        {"#,##0, scales by 1000", FormatNumber(1234567, "#,##0,"), "1,235"},
        // Decimals: optional "#" places, forced "0" places; floats round on 7 significant digits.
        {"0.# of 1.25f", FormatNumber(1.25f, "0.#"), "1.3"},
        {"0.# of 2.0f", FormatNumber(2.0f, "0.#"), "2"},
        {"0.# of 0", FormatNumber(0.0f, "0.#"), "0"},
        {"0.# of -0.04f (rounds to zero, no sign)", FormatNumber(-0.04f, "0.#"), "0"},
        {"0.# of 0.05f", FormatNumber(0.05f, "0.#"), "0.1"},
        {"0.# of 9.96f (carry)", FormatNumber(9.96f, "0.#"), "10"},
        {"0.## of 0.125f", FormatNumber(0.125f, "0.##"), "0.13"},
        {"0.## of 1.5f", FormatNumber(1.5f, "0.##"), "1.5"},
        {"0.## of 3.0f", FormatNumber(3.0f, "0.##"), "3"},
        {"0.0 of 1.55f (1.5499999 in binary)", FormatNumber(1.55f, "0.0"), "1.6"},
        {"0.0 of 2.0f", FormatNumber(2.0f, "0.0"), "2.0"},
        {"0.000 of 0.002f", FormatNumber(0.002f, "0.000"), "0.002"},
        {"0.00 of 2.675 (double, 15 digits)", FormatNumber(2.675, "0.00"), "2.68"},
        {"00.00 of 5.5f", FormatNumber(5.5f, "00.00"), "05.50"},
        {"00.00 of 12.345f", FormatNumber(12.345f, "00.00"), "12.35"},
        {"00.00 of 0", FormatNumber(0.0f, "00.00"), "00.00"},
        {"00.00 of 123.4f", FormatNumber(123.4f, "00.00"), "123.40"},
        // Percentages multiply by 100.
        {"#0% of 0.02f", FormatNumber(0.02f, "#0%"), "2%"},
        {"#0% of 0", FormatNumber(0.0f, "#0%"), "0%"},
        {"+#% of 1.2f", FormatNumber(1.2f, "+#%"), "+120%"},
        {"+#% of 0.15f", FormatNumber(0.15f, "+#%"), "+15%"},
        {"+#% of 0.005f", FormatNumber(0.005f, "+#%"), "+1%"},
        {"+#% of 0", FormatNumber(0.0f, "+#%"), "+%"},
        {"#% of 0.1f", FormatNumber(0.1f, "#%"), "10%"},
        {"#% of 0", FormatNumber(0.0f, "#%"), "%"},
        {"0% of 0.355f", FormatNumber(0.355f, "0%"), "36%"},
        {"0% of 0", FormatNumber(0.0f, "0%"), "0%"},
        // Literal text around the digits.
        {"x# of 12", FormatNumber(12, "x#"), "x12"},
        {"x# of 0", FormatNumber(0, "x#"), "x"},
        {"0.##CM of 1.505f", FormatNumber(1.505f, "0.##CM"), "1.51CM"},
        {"0.##CM of 12.0f", FormatNumber(12.0f, "0.##CM"), "12CM"},
        {"0.##CM of 0.3f", FormatNumber(0.3f, "0.##CM"), "0.3CM"},
        // Zero-padded integers.
        {"D2 of 5", FormatNumber(5, "D2"), "05"},
        {"D2 of 123", FormatNumber(123, "D2"), "123"},
        {"D2 of -3", FormatNumber(-3, "D2"), "-03"},
        // Composite formats.
        {"{0:D2}:{1:D2}", FormatText("{0:D2}:{1:D2}", {4, 7}), "04:07"},
        {"{0}/{1} of floats", FormatText("{0}/{1}", {150.0f, 300.0f}), "150/300"},
        {"{0}/{1} of float and int", FormatText("{0}/{1}", {12.5f, 1000}), "12.5/1000"},
        {"{0}/{1} of 1/3", FormatText("{0}/{1}", {1.0f / 3.0f, 2}), "0.3333333/2"},
        {"{0} with a text", FormatText("Win {0} gold", {FormatNumber(10800, "#,##0")}), "Win 10,800 gold"},
        {"{0:#,###} inside", FormatText("{0:#,###} OF PRIZE", {1000000}), "1,000,000 OF PRIZE"},
        {"braces", FormatText("{{{0}}}", {3}), "{3}"},
        {"missing argument stays", FormatText("{0} and {2}", {1}), "1 and {2}"},
        // Default texts of floats and doubles.
        {"default 0.1f", FormatDefault(0.1f), "0.1"},
        {"default 100000.0f", FormatDefault(100000.0f), "100000"},
        {"default largest float", FormatDefault(3.4028235e38f), "3.402823E+38"},
        {"default 1e15", FormatDefault(1e15), "1E+15"},
        {"default 0.00001", FormatDefault(0.00001), "1E-05"},
        {"default -2.5", FormatDefault(-2.5), "-2.5"},
    };
    // The left side is a std::string, so the comparison is by content and not by pointer.
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows the broken rows together,
    // and the streamed label tells which pattern and value failed. A new row needs a label of its
    // own for that to stay useful.
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

}  // namespace rr::test
