#include "ui/Label.h"

#include <optional>

namespace rr::ui {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A markup tag at text[at] ('['): its length and what it does; nullopt when it is plain text.
struct Tag {
    std::size_t length = 0;
    bool pop = false;
    glm::vec4 color{1.0f};
};

std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    if (text.compare(at, 3, "[-]") == 0) return Tag{3, true, {}};
    for (std::size_t digits : {std::size_t{6}, std::size_t{8}}) {
        if (at + digits + 2 > text.size() || text[at + digits + 1] != ']') continue;
        glm::vec4 color{1.0f};
        bool valid = true;
        for (std::size_t i = 0; i < digits / 2 && valid; ++i) {
            int hi = HexDigit(text[at + 1 + 2 * i]);
            int lo = HexDigit(text[at + 2 + 2 * i]);
            valid = hi >= 0 && lo >= 0;
            if (valid) color[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (valid) return Tag{digits + 2, false, color};
    }
    return std::nullopt;
}

}  // namespace

std::string LabelLine::PlainText() const {
    std::string result;
    for (const LabelRun& run : runs)
        result += run.text;
    return result;
}

void Label::Reflect(engine::TypeBuilder<Label>& t) {
    t.Base<Widget>()
        .Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("outline", &Label::outline)
        .Field("outlineColor", &Label::outlineColor);
}

std::vector<LabelLine> Label::ParseMarkup(std::string_view text, const glm::vec4& baseColor) {
    std::vector<LabelLine> lines(1);
    // Colours opened and not yet closed; the label's own colour lies beneath them.
    std::vector<glm::vec4> stack;
    auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
    std::string pending;
    auto flush = [&] {
        if (pending.empty()) return;
        lines.back().runs.push_back(LabelRun{std::move(pending), current(), !stack.empty()});
        pending.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '\n') {
            flush();
            lines.emplace_back();
            ++i;
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == '[') {
            if (auto tag = ReadTag(text, i)) {
                flush();
                if (tag->pop) {
                    if (!stack.empty()) stack.pop_back();
                } else {
                    glm::vec4 color = tag->color;
                    color.a *= baseColor.a;
                    stack.push_back(color);
                }
                i += tag->length;
                continue;
            }
        }
        pending += c;
        ++i;
    }
    flush();
    return lines;
}

std::string Label::StripMarkup(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '[') {
            if (auto tag = ReadTag(text, i)) {
                i += tag->length;
                continue;
            }
        }
        if (text[i] != '\r') result += text[i];
        ++i;
    }
    return result;
}

}  // namespace rr::ui
