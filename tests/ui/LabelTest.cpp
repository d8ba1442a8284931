/*
 * Checks how label text turns into coloured runs, lines and a font size. The markup tests pass
 * strings to the static StripMarkup and ParseMarkup and compare the runs with a table, with no
 * scene needed. The fitting tests make real label nodes, after their fixture swaps the shared text
 * measure for plain arithmetic, so expected sizes follow from character counts. The closing test
 * calls the width estimate directly and mostly compares widths with each other.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "ui/Label.h"

namespace rr::test {

namespace {
struct RunSpec {
    std::string text;
    glm::vec4 color;
};
// The outer vector of lines holds one entry per text line and the inner one the runs of that line,
// so an empty inner vector means a line without runs.
struct MarkupCase {
    const char* name;
    std::string text;
    std::string plain;
    std::vector<std::vector<RunSpec>> lines;
};

// Half alpha shows whether a tag's alpha multiplies the label's or replaces it: FF must give 0.5,
// not 1. The 0.9 channels likewise show that a tag's red, green and blue replace the base colour
// unscaled.
const glm::vec4 kBase{0.9f, 0.9f, 0.9f, 0.5f};
constexpr float kFF = 1.0f;
constexpr float kB8 = 184.0f / 255.0f;
}  // namespace

// Tags nest like a stack. In the nested case [-] after b drops blue and returns to red for c, and
// the second [-] returns to the base colour for d.
TEST(LabelMarkup, ParsesColourRunsAndLineBreaks) {
    const MarkupCase cases[] = {
        {"score gauge", "[FFB800FF]12[-]/300", "12/300", {{{"12", {kFF, kB8, 0.0f, 0.5f}}, {"/300", kBase}}}},
        {"six digits keep the label's alpha", "[ff0000]red", "red", {{{"red", {1, 0, 0, 0.5f}}}}},
        {"eight digits multiply it", "[00FF0080]g", "g", {{{"g", {0, 1, 0, 0.5f * 128.0f / 255.0f}}}}},
        {"nested colours close in order",
         "[FF0000]a[0000FF]b[-]c[-]d",
         "abcd",
         {{{"a", {1, 0, 0, 0.5f}}, {"b", {0, 0, 1, 0.5f}}, {"c", {1, 0, 0, 0.5f}}, {"d", kBase}}}},
        {"a stray close does nothing", "[-]x", "x", {{{"x", kBase}}}},
        {"other brackets stay text",
         "[b]x[12345]y[GGGGGG]",
         "[b]x[12345]y[GGGGGG]",
         {{{"[b]x[12345]y[GGGGGG]", kBase}}}},
        {"an unfinished tag stays text", "a[FFB8", "a[FFB8", {{{"a[FFB8", kBase}}}},
        {"colour carries over a line break",
         "[FF0000]one\ntwo[-]\nthree",
         "one\ntwo\nthree",
         {{{"one", {1, 0, 0, 0.5f}}}, {{"two", {1, 0, 0, 0.5f}}}, {{"three", kBase}}}},
        {"empty text is one empty line", "", "", {{}}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::Label::StripMarkup(c.text), c.plain);
        std::vector<ui::LabelLine> lines = ui::Label::ParseMarkup(c.text, kBase);
        // The size checks are ASSERTs because the loops below index both sides with the same
        // counters; a mismatch has to end the test before an index runs past the end.
        ASSERT_EQ(lines.size(), c.lines.size());
        for (std::size_t l = 0; l < lines.size(); ++l) {
            ASSERT_EQ(lines[l].runs.size(), c.lines[l].size()) << "line " << l;
            for (std::size_t r = 0; r < lines[l].runs.size(); ++r) {
                EXPECT_EQ(lines[l].runs[r].text, c.lines[l][r].text);
                for (int k = 0; k < 4; ++k)
                    EXPECT_NEAR(lines[l].runs[r].color[k], c.lines[l][r].color[k], 1e-5f);
            }
        }
    }
}

TEST(LabelMarkup, LabelGivesPlainTextAndRunsInItsOwnColour) {
    ui::Label label;
    label.color = {1, 1, 1, 1};
    label.SetText("[FFB800FF]7[-]/250");
    EXPECT_EQ(label.PlainText(), "7/250");
    std::vector<ui::LabelLine> lines = label.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].PlainText(), "7/250");
    ASSERT_EQ(lines[0].runs.size(), 2u);
    EXPECT_TRUE(lines[0].runs[0].fromMarkup);
    EXPECT_FALSE(lines[0].runs[1].fromMarkup);
    EXPECT_EQ(lines[0].runs[1].color, glm::vec4(1.0f));
}

}  // namespace rr::test

namespace rr::test {

namespace {
// Every character 10 units wide at size 20 (half the size), lines 20 apart: fits can be worked by hand.
class LabelFitTest : public UiTest {
  protected:
    // Runs again for each test, since GoogleTest builds a new fixture every time, so a measure
    // replaced inside one test does not carry over to the next test of this fixture.
    LabelFitTest() {
        ui::TextMeasure::Get().Set(
            [](std::string_view line, int fontSize, float) {
                // Counts UTF-8 characters, not bytes: continuation bytes have the form 10xxxxxx
                // and are skipped, so a three-byte ideograph adds one.
                std::size_t characters = 0;
                for (unsigned char c : line)
                    characters += (c & 0xC0) != 0x80 ? 1 : 0;
                return static_cast<float>(characters) * static_cast<float>(fontSize) * 0.5f;
            },
            [](int fontSize, float) { return static_cast<float>(fontSize); });
    }
    ui::Label* MakeLabel(std::string text, float width, float height, ui::LabelOverflow overflow) {
        engine::Node* node = engine.CreateNode("Label", rootNode);
        auto* label = node->AddComponent<ui::Label>();
        label->text = std::move(text);
        label->fontSize = 20;
        label->minFontSize = 8;
        label->SetSize(width, height);
        label->overflow = overflow;
        return label;
    }
    static std::vector<std::string> Texts(const ui::LabelFit& fit) {
        std::vector<std::string> lines;
        for (const ui::LabelLine& line : fit.lines)
            lines.push_back(line.PlainText());
        return lines;
    }
};
}  // namespace

// Expected sizes are the largest whole size that fits. Ten characters in a width of 50 need 10 *
// size / 2 <= 50, so 10; two lines in a height of 30 give 15.
TEST_F(LabelFitTest, FittingModesKeepTextInsideTheBox) {
    using L = ui::LabelOverflow;
    struct Case {
        const char* name;
        std::string text;
        float width, height;
        L overflow;
        int fontSize;
        std::vector<std::string> lines;
        bool fits;
    };
    // "aim at the ring" has 15 characters. In 100 x 30 it wraps at size 15: "aim at the" is 75
    // wide and two lines are 30 high. In 100 x 20 two lines would need size 10, while one line
    // fits at 13 (97.5 wide), so the single line wins.
    const Case cases[] = {
        {"short text keeps its size", "ABC", 100, 30, L::Shrink, 20, {"ABC"}, true},
        {"overflow reports the spill truthfully",
         "ABCDEFGHIJKL",
         100,
         30,
         L::Overflow,
         20,
         {"ABCDEFGHIJKL"},
         false},
        {"shrink to the width", "ABCDEFGHIJ", 50, 30, L::Shrink, 10, {"ABCDEFGHIJ"}, true},
        {"shrink to the height of two lines", "AB\nCD", 100, 30, L::Shrink, 15, {"AB", "CD"}, true},
        {"wrap at spaces", "aim at the ring", 100, 60, L::Wrap, 20, {"aim at the", "ring"}, true},
        {"two wrapped lines at a smaller size",
         "aim at the ring",
         100,
         30,
         L::Wrap,
         15,
         {"aim at the", "ring"},
         true},
        {"one line again when that is the largest fit",
         "aim at the ring",
         100,
         20,
         L::Wrap,
         13,
         {"aim at the ring"},
         true},
        {"a word wider than the line is cut",
         "ABCDEFGHIJKL",
         100,
         60,
         L::Wrap,
         20,
         {"ABCDEFGHIJ", "KL"},
         true},
        {"ideographs break anywhere",
         "\xE7\x94\xBB\xE9\x9D\xA2\xE3\x81\xAE\xE4\xB8\x8B\xE5\x8D\x8A"
         "\xE5\x88\x86",
         30,
         60,
         L::Wrap,
         20,
         {"\xE7\x94\xBB\xE9\x9D\xA2\xE3\x81\xAE", "\xE4\xB8\x8B\xE5\x8D\x8A\xE5\x88\x86"},
         true},
        {"closing punctuation stays on its line",
         "\xE7\x94\xBB\xE9\x9D\xA2\xE3\x80\x82\xE4\xB8\x8B",
         20,
         60,
         L::Wrap,
         20,
         {"\xE7\x94\xBB", "\xE9\x9D\xA2\xE3\x80\x82", "\xE4\xB8\x8B"},
         true},
        {"nothing fits at the smallest size",
         "ABCDEFGHIJKLMNOPQRSTUVWXYZ",
         50,
         10,
         L::Shrink,
         8,
         {"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ui::LabelFit& fit = MakeLabel(c.text, c.width, c.height, c.overflow)->Fit();
        EXPECT_EQ(fit.fontSize, c.fontSize);
        EXPECT_EQ(Texts(fit), c.lines);
        EXPECT_EQ(fit.fits, c.fits);
        // Cases that don't fit are left out because their text does exceed the box: 26 letters at
        // the minimum size 8 are 104 wide against 50.
        if (c.fits) {
            EXPECT_LE(fit.width, c.width + 0.5f);
            EXPECT_LE(fit.height, c.height + 0.5f);
        }
    }
}

TEST_F(LabelFitTest, WrappedLinesKeepTheirColourRuns) {
    ui::Label* label = MakeLabel("[FFB800]gold[-] and white", 100, 60, ui::LabelOverflow::Wrap);
    const ui::LabelFit& fit = label->Fit();
    // The space at the break belongs to neither line. The extra parentheses keep the preprocessor
    // from splitting the macro's arguments at the comma inside the braces.
    ASSERT_EQ(Texts(fit), (std::vector<std::string>{"gold and", "white"}));
    ASSERT_EQ(fit.lines[0].runs.size(), 2u);
    EXPECT_EQ(fit.lines[0].runs[0].text, "gold");
    EXPECT_TRUE(fit.lines[0].runs[0].fromMarkup);
    EXPECT_EQ(fit.lines[0].runs[1].text, " and");
    EXPECT_FALSE(fit.lines[1].runs[0].fromMarkup);
}

// Each step changes one input and calls Fit again with no refresh in between, so a stored result
// must notice the change by itself. Twenty letters need size 10 at width 100 and size 20 at width
// 200.
TEST_F(LabelFitTest, FitIsMeasuredAgainWhenTextBoxOrMeasureChange) {
    ui::Label* label = MakeLabel("ABCDEFGHIJ", 100, 30, ui::LabelOverflow::Shrink);
    EXPECT_EQ(label->Fit().fontSize, 20);
    label->SetText("ABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(label->Fit().fontSize, 10);
    label->SetSize(200, 30);
    EXPECT_EQ(label->Fit().fontSize, 20);
    // A wider font installed later (the window's text renderer) is picked up.
    ui::TextMeasure::Get().Set(
        [](std::string_view line, int fontSize, float) {
            // Twice as wide as the fixture's measure, so 20 letters in 200 units drop from size 20
            // to 10. Counting bytes is enough for this ASCII text.
            return static_cast<float>(line.size()) * static_cast<float>(fontSize);
        },
        [](int fontSize, float) { return static_cast<float>(fontSize); });
    EXPECT_EQ(label->Fit().fontSize, 10);
}

TEST(TextMeasureEstimate, IdeographsAreWiderThanLatinAndMarksTakeLittleRoom) {
    // Both strings hold four characters, so the ratio compares width per character.
    const float latin = ui::TextMeasure::EstimateWidth("abcd", 20);
    const float ideographs =
        ui::TextMeasure::EstimateWidth("\xE7\x94\xBB\xE9\x9D\xA2\xE3\x81\xAE\xE4\xB8\x8B", 20);
    EXPECT_GT(ideographs, latin * 1.5f);
    // Thai consonant with an upper vowel and a tone mark: about one character wide.
    const float thai = ui::TextMeasure::EstimateWidth("\xE0\xB8\x81\xE0\xB8\xB5\xE0\xB9\x88", 20);
    EXPECT_LT(thai, ui::TextMeasure::EstimateWidth("ab", 20));
    EXPECT_FLOAT_EQ(ui::TextMeasure::EstimateWidth("", 20), 0.0f);
}

}  // namespace rr::test
