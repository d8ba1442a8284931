/*
 * Turns label text into coloured lines, breaks them to a width and finds the font size at which
 * they fit. ParseMarkup cuts the text into lines of runs with one colour each; WrapLine takes such
 * a line apart into characters, chooses the breaks and puts runs together again; Fit lays the
 * lines out at one or more sizes and keeps the last result. Widths and heights come from
 * TextMeasure, which uses the functions given to Set or else an estimate from the font size.
 */
#include "ui/Label.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/Engine.h"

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

// Knows three shapes: [-], and six or eight hex digits in brackets. Anything else, such as [12],
// stays visible text. [FF8000] gives (1, 0.502, 0) with alpha 1 and length 8.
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

// One character of a line: its UTF-8 bytes, code point and the run it came from.
struct Atom {
    std::string bytes;
    char32_t code = 0;
    std::size_t run = 0;
};

// Works on whole characters so that a break cannot split a UTF-8 sequence. An invalid lead byte
// counts as one character, so the loop always moves on.
std::vector<Atom> Atoms(const LabelLine& line) {
    std::vector<Atom> atoms;
    for (std::size_t r = 0; r < line.runs.size(); ++r) {
        const std::string& text = line.runs[r].text;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            std::size_t length = lead < 0x80           ? 1
                                 : (lead >> 5) == 0x6  ? 2
                                 : (lead >> 4) == 0xE  ? 3
                                 : (lead >> 3) == 0x1E ? 4
                                                       : 1;
            length = std::min(length, text.size() - i);
            // The shift leaves the lead byte's payload bits: for C3 A9 the mask is 1F, giving 3,
            // and the next byte makes it E9.
            char32_t code = length == 1 ? lead : lead & (0x7F >> length);
            for (std::size_t k = 1; k < length; ++k)
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            atoms.push_back(Atom{text.substr(i, length), code, r});
            i += length;
        }
    }
    return atoms;
}

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Scripts written without spaces between words: a line may break between any two of their characters.
bool IsUnspaced(char32_t c) {
    return (c >= 0x0E00 && c <= 0x0E7F) ||  // Thai
           (c >= 0x2E80 && c <= 0x9FFF) ||  // CJK radicals, punctuation, kana, ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Marks that sit on or beside the character before them and take little or no room of their own.
bool IsMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) ||
           (c >= 0x0E47 && c <= 0x0E4E) || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
           (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963;
}

// Marks drawn on the character before them, and characters that must not start a line.
bool MustStayWithPrevious(char32_t c) {
    // U+0E33 must not begin a line either, but it counts as a full character in EstimateWidth, so
    // it is not in IsMark.
    if (IsMark(c) || c == 0x0E33) return true;
    static constexpr std::u32string_view kClosing =
        U".,!?:;)]}%\u3001\u3002\uFF01\uFF0C\uFF1F\uFF1A\uFF1B\uFF09\u300D\u300F\u30FC";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Thai vowels written before their consonant keep to the character after them.
bool MustStayWithNext(char32_t c) {
    return c >= 0x0E40 && c <= 0x0E44;
}

// Takes atoms [from, to) and joins neighbours of equal colour and origin into one run. `atoms`
// must come from `source`, since each atom's run is an index into it.
LabelLine LineOf(const std::vector<Atom>& atoms, std::size_t from, std::size_t to, const LabelLine& source) {
    LabelLine line;
    for (std::size_t i = from; i < to; ++i) {
        const Atom& atom = atoms[i];
        if (line.runs.empty() || line.runs.back().color != source.runs[atom.run].color ||
            line.runs.back().fromMarkup != source.runs[atom.run].fromMarkup) {
            LabelRun run = source.runs[atom.run];
            run.text.clear();
            line.runs.push_back(std::move(run));
        }
        line.runs.back().text += atom.bytes;
    }
    return line;
}

}  // namespace

TextMeasure& TextMeasure::Get() {
    return engine::Engine::Current().Service<TextMeasure>();
}

float TextMeasure::Width(std::string_view line, int fontSize, float pixelScale) const {
    return width ? width(line, fontSize, pixelScale) : EstimateWidth(line, fontSize);
}

float TextMeasure::LineHeight(int fontSize, float pixelScale) const {
    return lineHeight ? lineHeight(fontSize, pixelScale) : EstimateLineHeight(fontSize);
}

// The new generation makes fits cached under the old measure stale. An empty function brings back
// the estimate for its part.
void TextMeasure::Set(std::function<float(std::string_view, int, float)> lineWidth,
                      std::function<float(int, float)> height) {
    width = std::move(lineWidth);
    lineHeight = std::move(height);
    ++generation;
}

// Adds up a rough share of the font size per character: "Hi 5" at size 20 is (0.66 + 0.56 + 0.28 +
// 0.56) * 20 = 41.2.
float TextMeasure::EstimateWidth(std::string_view line, int fontSize) {
    LabelLine one;
    one.runs.push_back(LabelRun{std::string(line), glm::vec4(1.0f), false});
    float ems = 0.0f;
    for (const Atom& atom : Atoms(one)) {
        const char32_t c = atom.code;
        // The ideographic space U+3000 is as wide as an ideograph, so it falls through to the full
        // width.
        if (IsSpace(c) && c != 0x3000)
            ems += 0.28f;
        else if (IsMark(c))
            ems += 0.1f;
        else if (IsUnspaced(c) && !(c >= 0x0E00 && c <= 0x0E7F))
            ems += 1.0f;
        else if (c >= 'A' && c <= 'Z')
            ems += 0.66f;
        else
            ems += 0.56f;
    }
    return ems * static_cast<float>(fontSize);
}

float TextMeasure::EstimateLineHeight(int fontSize) {
    return 1.3f * static_cast<float>(fontSize);
}

// Greedy: each line takes as many words as fit. With one unit per character and a width of 9,
// "hello big world" becomes "hello big" and "world".
std::vector<LabelLine> Label::WrapLine(const LabelLine& line, float maxWidth,
                                       const std::function<float(std::string_view)>& measure) {
    const std::vector<Atom> atoms = Atoms(line);
    std::vector<LabelLine> result;
    auto text = [&](std::size_t from, std::size_t to) {
        std::string out;
        for (std::size_t i = from; i < to; ++i)
            out += atoms[i].bytes;
        return out;
    };
    std::size_t start = 0;
    while (start < atoms.size() && IsSpace(atoms[start].code))
        ++start;
    // A blank line still yields one empty line, so it keeps its height in Fit.
    if (start == atoms.size()) return {LabelLine{}};
    // `at` must be at least 1. A break goes before a run of spaces and not after it, so the spaces
    // end up at the edge, where they are dropped.
    auto breakableBefore = [&](std::size_t at) {
        const char32_t prev = atoms[at - 1].code, next = atoms[at].code;
        if (IsSpace(prev)) return false;
        if (IsSpace(next)) return true;
        return (IsUnspaced(prev) || IsUnspaced(next)) && !MustStayWithPrevious(next) &&
               !MustStayWithNext(prev);
    };
    while (start < atoms.size()) {
        // The longest run of whole words that fits; measured only where the line may break.
        std::size_t end = 0;
        for (std::size_t at = start + 1; at <= atoms.size(); ++at) {
            // The end of the text always counts as a break; testing for it first keeps
            // breakableBefore within the atoms.
            if (at < atoms.size() && !breakableBefore(at)) continue;
            if (end != 0 && measure(text(start, at)) > maxWidth) break;
            if (end == 0 && measure(text(start, at)) > maxWidth) {
                // A first word wider than the line: cut it between characters.
                end = start + 1;
                // One character is taken even if it is too wide, or the outer loop would never
                // advance.
                while (end < at && measure(text(start, end + 1)) <= maxWidth)
                    ++end;
                break;
            }
            end = at;
        }
        std::size_t trimmed = end;
        while (trimmed > start && IsSpace(atoms[trimmed - 1].code))
            --trimmed;
        result.push_back(LineOf(atoms, start, trimmed, line));
        start = end;
        while (start < atoms.size() && IsSpace(atoms[start].code))
            ++start;
    }
    return result;
}

// The returned fit stays valid until a call with changed input overwrites it. Everything the
// layout depends on must be in the key, or a change of it would return the old fit.
const LabelFit& Label::Fit(float pixelScale) const {
    const TextMeasure& measure = TextMeasure::Get();
    FitKey key{text, fontSize, minFontSize, measure.generation, width, height, pixelScale, overflow, color};
    if (key == fitKey_) return fit_;
    fitKey_ = key;
    const std::vector<LabelLine> parsed = Lines();
    auto layout = [&](int size) {
        LabelFit fit;
        fit.fontSize = size;
        auto lineWidth = [&](std::string_view line) { return measure.Width(line, size, pixelScale); };
        for (const LabelLine& line : parsed) {
            if (overflow == LabelOverflow::Wrap) {
                for (LabelLine& piece : WrapLine(line, width, lineWidth))
                    fit.lines.push_back(std::move(piece));
            } else {
                fit.lines.push_back(line);
            }
        }
        for (const LabelLine& line : fit.lines)
            fit.width = std::max(fit.width, lineWidth(line.PlainText()));
        fit.height = measure.LineHeight(size, pixelScale) * static_cast<float>(fit.lines.size());
        // Half a unit of slack: measures are rounded to whole pixels.
        fit.fits = fit.width <= width + 0.5f && fit.height <= height + 0.5f;
        return fit;
    };
    fit_ = layout(fontSize);
    if (overflow == LabelOverflow::Overflow || fit_.fits) return fit_;
    // The largest size that fits, found by halving (a smaller font never needs more room).
    int lo = std::min(minFontSize, fontSize), hi = fontSize - 1;
    LabelFit best = layout(lo);
    // Even the smallest size is too big: it is used all the same, with `fits` false. The same exit
    // is taken when minFontSize is not below fontSize.
    if (!best.fits) {
        fit_ = std::move(best);
        return fit_;
    }
    // `lo` always fits and `best` is its layout. For sizes 10 to 29 with 17 the largest that fits,
    // the trials are 20, 15, 17 and 18.
    while (lo < hi) {
        // Rounded up, since with lo 20 and hi 21 a fitting mid of 20 would repeat forever.
        const int mid = (lo + hi + 1) / 2;
        LabelFit trial = layout(mid);
        if (trial.fits) {
            lo = mid;
            best = std::move(trial);
        } else {
            hi = mid - 1;
        }
    }
    fit_ = std::move(best);
    return fit_;
}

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
        .Field("outlineColor", &Label::outlineColor)
        .Field("overflow", &Label::overflow)
        .Field("minFontSize", &Label::minFontSize);
}

// For example, "A[FF0000]B[-]C" gives one line of three runs, of which only B has fromMarkup set.
// There is always at least one line, and open colours carry over a line break.
std::vector<LabelLine> Label::ParseMarkup(std::string_view text, const glm::vec4& baseColor) {
    std::vector<LabelLine> lines(1);
    // Colours opened and not yet closed; the label's own colour lies beneath them.
    std::vector<glm::vec4> stack;
    auto current = [&] { return stack.empty() ? baseColor : stack.back(); };
    std::string pending;
    // Must run before the stack changes, because the run takes the colour on top at this moment.
    auto flush = [&] {
        if (pending.empty()) return;
        lines.back().runs.push_back(LabelRun{std::move(pending), current(), !stack.empty()});
        // A moved-from string may hold anything, so it is emptied explicitly.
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
                    // Fades marked text with its label: at a label alpha of 0.5, a tag alpha of 1
                    // becomes 0.5.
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

// Shares ReadTag with ParseMarkup, so both drop the same tags; line breaks stay, carriage returns
// go.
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
