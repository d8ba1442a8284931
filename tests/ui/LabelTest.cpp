#include <gtest/gtest.h>

#include "ui/Label.h"

namespace rr::test {

namespace {
struct RunSpec {
    std::string text;
    glm::vec4 color;
};
struct MarkupCase {
    const char* name;
    std::string text;
    std::string plain;
    std::vector<std::vector<RunSpec>> lines;
};

const glm::vec4 kBase{0.9f, 0.9f, 0.9f, 0.5f};
constexpr float kFF = 1.0f;
constexpr float kB8 = 184.0f / 255.0f;
}  // namespace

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
