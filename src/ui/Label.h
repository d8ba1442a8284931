#pragma once
#include <string>
#include <string_view>
#include <vector>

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

    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }
    void SetOutlineColor(const glm::vec4& value) { outlineColor = value; }

    // The text without markup, line breaks kept.
    std::string PlainText() const { return StripMarkup(text); }
    // The text split into lines and colour runs.
    std::vector<LabelLine> Lines() const { return ParseMarkup(text, color); }

    static std::vector<LabelLine> ParseMarkup(std::string_view text, const glm::vec4& baseColor);
    static std::string StripMarkup(std::string_view text);
};

}  // namespace rr::ui
