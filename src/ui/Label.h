#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/NamedEnum.h"
#include "ui/Widget.h"

namespace rr::ui {

// A stretch of text drawn in one colour.
struct LabelRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool fromMarkup = false;  // coloured by "[RRGGBB]" markup rather than the label's own colour
};

// One line of a label: its runs left to right.
struct LabelLine {
    std::vector<LabelRun> runs;
    std::string PlainText() const;
};

// How a label keeps its text inside its box. Overflow draws the text as it is, whatever its size; Shrink
// lowers the font size until every line fits; Wrap breaks lines at spaces (between characters in scripts
// written without spaces) to the box's width and shrinks as well when the lines are still too many.
enum class LabelOverflow { Overflow, Shrink, Wrap };

// How wide a line of text is drawn, and how far apart lines stand, in UI units. Headless it is a fixed
// estimate per character, so layouts are the same on every machine; the window puts in the text renderer's
// own measure. One per engine.
struct TextMeasure {
    // Width of one line (no markup, no line breaks) at a font size, drawn at `pixelScale` pixels per unit.
    std::function<float(std::string_view line, int fontSize, float pixelScale)> width;
    std::function<float(int fontSize, float pixelScale)> lineHeight;
    // Bumped whenever the functions change, so labels measure again.
    int generation = 0;
    // Who installed the functions (a renderer), or null for the estimate.
    const void* owner = nullptr;

    static TextMeasure& Get();
    float Width(std::string_view line, int fontSize, float pixelScale) const;
    float LineHeight(int fontSize, float pixelScale) const;
    void Set(std::function<float(std::string_view, int, float)> lineWidth,
             std::function<float(int, float)> height);

    // The headless estimate: Latin and most scripts about half the font size a character, ideographs, kana
    // and Hangul a whole one, spaces and combining marks less; lines 1.3 font sizes apart.
    static float EstimateWidth(std::string_view line, int fontSize);
    static float EstimateLineHeight(int fontSize);
};

// The text as a label draws it: the font size chosen and the lines after wrapping.
struct LabelFit {
    int fontSize = 0;
    std::vector<LabelLine> lines;
    float width = 0.0f;   // of the widest line
    float height = 0.0f;  // of all lines
    bool fits = true;     // inside the box (false only when even the smallest size does not fit)
};

// Text with a colour, an outline colour and a font size. The text may carry colour markup: "[RRGGBBAA]" or
// "[RRGGBB]" starts a colour (hex digits, either case), "[-]" returns to the colour before it; anything else
// in brackets is plain text. A marked-up run keeps its own RGB; its alpha is the markup alpha (1 for six
// digits) times the label's. '\n' breaks the line.
class Label : public Widget {
  public:
    static void Reflect(engine::TypeBuilder<Label>& t);

    std::string text;
    int fontSize = 24;
    bool outline = false;
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    LabelOverflow overflow = LabelOverflow::Overflow;
    int minFontSize = 12;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    void SetOutlineColor(const glm::vec4& value) { outlineColor = value; }

    // The text without markup, line breaks kept.
    std::string PlainText() const { return StripMarkup(text); }
    // The text split into lines and colour runs.
    std::vector<LabelLine> Lines() const { return ParseMarkup(text, color); }

    // The text fitted to the box with the engine's text measure, at `pixelScale` pixels per UI unit (kept
    // until the text, the box or the measure changes).
    const LabelFit& Fit(float pixelScale = 1.0f) const;

    static std::vector<LabelLine> ParseMarkup(std::string_view text, const glm::vec4& baseColor);
    static std::string StripMarkup(std::string_view text);
    // Breaks one line of runs so that no piece is wider than `maxWidth` (a word wider than that stands alone
    // on its line, cut between characters).
    static std::vector<LabelLine> WrapLine(const LabelLine& line, float maxWidth,
                                           const std::function<float(std::string_view)>& measure);

  private:
    struct FitKey {
        std::string text;
        int fontSize = 0, minFontSize = 0, generation = -1;
        float width = 0.0f, height = 0.0f, pixelScale = 0.0f;
        LabelOverflow overflow = LabelOverflow::Overflow;
        glm::vec4 color{0.0f};
        bool operator==(const FitKey&) const = default;
    };
    mutable FitKey fitKey_;
    mutable LabelFit fit_;
};

}  // namespace rr::ui

RR_UI_ENUM_NAMES(rr::ui::LabelOverflow, {"Overflow", rr::ui::LabelOverflow::Overflow},
                 {"Shrink", rr::ui::LabelOverflow::Shrink}, {"Wrap", rr::ui::LabelOverflow::Wrap})
