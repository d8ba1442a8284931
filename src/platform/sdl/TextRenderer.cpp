/*
 * Measures and draws text that mixes scripts, using one font face for each script. Text is decoded
 * from UTF-8 and split into runs by script; characters a face lacks are then moved to another
 * face, and the runs are measured or drawn side by side on a shared baseline. Measuring, drawing
 * and glyph checks all go through the same run splitting, so they agree on which face serves a
 * character. Open faces are shared and resized on demand, so a font pointer holds its size only
 * until the same face is asked for at another size.
 */
#include "platform/sdl/TextRenderer.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "engine/Log.h"

namespace rr::platform {
namespace {

// Decodes the UTF-8 character at `at` and moves `at` past it; `at` must be inside the text. The
// lead byte's top bits tell how many bytes follow, and each of those adds six bits: C3 A9 gives
// 0x03 << 6 | 0x29 = 0xE9. At least one byte is consumed even on bad input, so callers' loops
// always end.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(at);
    std::uint32_t cp = 0;
    int extra = 0;
    if (c < 0x80)
        cp = c;
    else if ((c >> 5) == 0x6)
        cp = c & 0x1f, extra = 1;
    else if ((c >> 4) == 0xe)
        cp = c & 0x0f, extra = 2;
    else if ((c >> 3) == 0x1e)
        cp = c & 0x07, extra = 3;
    else
        cp = 0xfffd;
    ++at;
    for (int i = 0; i < extra && at < text.size(); ++i, ++at) {
        // The offending byte is not consumed, so the next call reads it as the start of a
        // character.
        if ((byte(at) >> 6) != 0x2) return 0xfffd;
        cp = (cp << 6) | (byte(at) & 0x3f);
    }
    return cp;
}

// Neutral characters (spaces, digits, punctuation) belong to the run they stand in.
bool IsNeutral(std::uint32_t cp) {
    // Setting bit 0x20 folds capitals onto small letters, so one range test covers both: 'A'
    // (0x41) becomes 'a' (0x61), while '[' (0x5B) becomes 0x7B, just past 'z', and stays neutral.
    return cp < 0x80 && !((cp | 0x20) >= 'a' && (cp | 0x20) <= 'z');
}

// Sorts a character by Unicode block. Whatever is outside the listed ranges, including the
// replacement character 0xFFFD, falls to Latin.
TextScript ScriptOf(std::uint32_t cp) {
    if (cp >= 0x0E00 && cp <= 0x0E7F) return TextScript::Thai;
    if ((cp >= 0x0900 && cp <= 0x097F) || (cp >= 0xA8E0 && cp <= 0xA8FF)) return TextScript::Devanagari;
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xA960 && cp <= 0xA97F) ||
        (cp >= 0xAC00 && cp <= 0xD7FF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF))
        return TextScript::Cjk;
    return TextScript::Latin;
}

// Four-letter script tags that HarfBuzz uses to choose shaping rules. All CJK text shares the Han
// tag, kana and Hangul included.
const char* HarfBuzzScript(TextScript script) {
    switch (script) {
        case TextScript::Thai:
            return "Thai";
        case TextScript::Devanagari:
            return "Deva";
        case TextScript::Cjk:
            return "Hani";
        default:
            return "Latn";
    }
}

}  // namespace

TextRenderer::TextRenderer(std::string cjkLanguage) : cjkLanguage_(std::move(cjkLanguage)) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        error_ = std::string("cannot start the font library: ") + TTF_GetError();
        return;
    }
    if (!FcInit()) {
        error_ = "cannot start fontconfig";
        return;
    }
    // All four scripts are looked up here, and ok_ is set only if each has a file. The faces
    // themselves are opened later, on first use in Font.
    for (TextScript script : {TextScript::Latin, TextScript::Thai, TextScript::Devanagari, TextScript::Cjk}) {
        FontFile file = FindFont(script);
        if (file.path.empty()) {
            error_ = "no font found for a script; install fonts-noto-core and fonts-noto-cjk";
            return;
        }
        files_[static_cast<int>(script)] = file;
    }
    ok_ = true;
}

TextRenderer::~TextRenderer() {
    for (auto& [key, open] : fonts_)
        TTF_CloseFont(open.font);
    fonts_.clear();
}

void TextRenderer::SetCjkLanguage(std::string language) {
    if (language == cjkLanguage_) return;
    cjkLanguage_ = std::move(language);
    // The kept heights include the CJK face, so they no longer hold once that face changes.
    tallest_.clear();
    // Only CJK faces are closed, at every outline; the other scripts do not depend on the
    // language. Font opens the new file the next time it is asked.
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (std::get<0>(it->first) == static_cast<int>(TextScript::Cjk)) {
            TTF_CloseFont(it->second.font);
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    // FindFont reads cjkLanguage_, so this must come after the assignment above.
    files_[static_cast<int>(TextScript::Cjk)] = FindFont(TextScript::Cjk);
}

TextRenderer::FontFile TextRenderer::FindFont(TextScript script) const {
    std::string family = "Noto Sans";
    std::string lang = "en";
    switch (script) {
        case TextScript::Thai:
            family = "Noto Sans Thai";
            lang = "th";
            break;
        case TextScript::Devanagari:
            family = "Noto Sans Devanagari";
            lang = "hi";
            break;
        case TextScript::Cjk:
            // The CJK fonts differ by region in how they draw shared characters, so the language
            // picks the family. An unlisted language gets the Japanese one.
            family = cjkLanguage_ == "ko"        ? "Noto Sans CJK KR"
                     : cjkLanguage_ == "zh-Hans" ? "Noto Sans CJK SC"
                     : cjkLanguage_ == "zh-Hant" ? "Noto Sans CJK TC"
                                                 : "Noto Sans CJK JP";
            lang = cjkLanguage_;
            break;
        default:
            break;
    }
    FontFile found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    // Both substitutions must run before matching: they apply the user's font configuration and
    // fill in defaults. The match is the nearest installed font, so the family is a preference and
    // not a guarantee.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match != nullptr) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to the match pattern, so it is copied into the result before the
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            found.path = reinterpret_cast<const char*>(file);
        // One font file can hold several faces; the index says which of them to open.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

// One open face per script and outline, set to the size asked for: a face opened anew for every size kept
// a copy of the font's tables each (hundreds of sizes once labels are fitted, about 90 MB).
TTF_Font* TextRenderer::Font(TextScript script, int pixelSize, int outline) {
    // The size is left out of the key because a face can be resized, while the outline is set only
    // when the face is opened and so needs a face of its own.
    auto key = std::make_tuple(static_cast<int>(script), outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) {
        OpenFont& open = it->second;
        if (open.pixelSize != pixelSize) {
            if (TTF_SetFontSize(open.font, pixelSize) != 0) {
                engine::Log::Error(std::string("Cannot size font: ") + TTF_GetError());
                return nullptr;
            }
            open.pixelSize = pixelSize;
        }
        return open.font;
    }
    const FontFile& file = files_[static_cast<int>(script)];
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    // A failed open is not kept, so the next request tries again.
    if (font == nullptr) {
        engine::Log::Error("Cannot open font " + file.path + ": " + TTF_GetError());
        return nullptr;
    }
    TTF_SetFontScriptName(font, HarfBuzzScript(script));
    TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = OpenFont{font, pixelSize};
    return font;
}

// Groups text into runs of one script. A neutral character joins the run before it, so Latin
// letters, a space, Thai letters and "12" become two runs: the letters with the space, and the
// Thai with the digits. Joining the pieces gives back the input.
std::vector<TextRenderer::Run> TextRenderer::SplitRuns(std::string_view utf8) {
    std::vector<Run> runs;
    std::size_t at = 0;
    while (at < utf8.size()) {
        std::size_t start = at;
        std::uint32_t cp = NextCodePoint(utf8, at);
        std::string_view piece = utf8.substr(start, at - start);
        if (IsNeutral(cp) && !runs.empty()) {
            runs.back().text.append(piece);
            continue;
        }
        // Reached by a neutral only when there is no run yet; it then opens a Latin run for the
        // time being.
        TextScript script = IsNeutral(cp) ? TextScript::Latin : ScriptOf(cp);
        // Leading neutrals join the first real run.
        if (!runs.empty() && runs.size() == 1 && runs[0].script == TextScript::Latin &&
            runs[0].text.find_first_not_of(" 0123456789.,:;!?-+%()[]/'\"#") == std::string::npos &&
            script != TextScript::Latin) {
            // The run is relabelled in place, so the check below appends to it: "12 " followed by
            // Thai letters becomes one Thai run and not two runs.
            runs[0].script = script;
        }
        if (!runs.empty() && runs.back().script == script)
            runs.back().text.append(piece);
        else
            runs.push_back({script, std::string(piece)});
    }
    return runs;
}

// Takes the runs of SplitRuns and checks every character against its run's face, so "?" after Thai
// letters can end up in a Latin run. Neighbours with the same face are merged again, so that as
// much text as possible is shaped together.
std::vector<TextRenderer::Run> TextRenderer::ResolveRuns(std::string_view utf8, int pixelSize, int outline) {
    // A script font may lack common punctuation (the Thai face has no '?'): such characters go to the Latin
    // face, then the CJK face, as runs of their own.
    std::vector<Run> resolved;
    for (const Run& run : SplitRuns(utf8)) {
        TTF_Font* font = Font(run.script, pixelSize, outline);
        std::size_t at = 0;
        while (at < run.text.size()) {
            std::size_t start = at;
            std::uint32_t cp = NextCodePoint(run.text, at);
            TextScript script = run.script;
            if (font != nullptr && TTF_GlyphIsProvided32(font, cp) == 0) {
                // The first face that has the glyph wins. If none does, the character keeps its
                // own script, and AllGlyphsFound can then report it.
                for (TextScript other :
                     {TextScript::Latin, TextScript::Cjk, TextScript::Thai, TextScript::Devanagari}) {
                    TTF_Font* candidate = Font(other, pixelSize, outline);
                    if (candidate != nullptr && TTF_GlyphIsProvided32(candidate, cp) != 0) {
                        script = other;
                        break;
                    }
                }
            }
            std::string_view piece = std::string_view(run.text).substr(start, at - start);
            if (!resolved.empty() && resolved.back().script == script)
                resolved.back().text.append(piece);
            else
                resolved.push_back({script, std::string(piece)});
        }
    }
    return resolved;
}

int TextRenderer::LineHeight(int pixelSize) {
    TTF_Font* font = Font(TextScript::Latin, pixelSize, 0);
    // The fallback keeps a usable height when the Latin face cannot be opened.
    return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

// Kept per size: fitting a label asks for it at every size it tries, and each would move all four faces.
int TextRenderer::TallestLineHeight(int pixelSize) {
    if (auto it = tallest_.find(pixelSize); it != tallest_.end()) return it->second;
    // Starting from the Latin line spacing means the result is never below LineHeight. A face that
    // cannot be opened is left out.
    int tallest = LineHeight(pixelSize);
    for (TextScript script : {TextScript::Latin, TextScript::Thai, TextScript::Devanagari, TextScript::Cjk})
        if (TTF_Font* font = Font(script, pixelSize, 0)) tallest = std::max(tallest, TTF_FontHeight(font));
    tallest_[pixelSize] = tallest;
    return tallest;
}

// Adds up the run widths without any outline. Each run is measured by itself, so there is no
// kerning across a change of face.
int TextRenderer::LineWidth(std::string_view line, int pixelSize) {
    if (!ok_) return 0;
    int width = 0;
    for (const Run& run : ResolveRuns(line, pixelSize, 0)) {
        TTF_Font* font = Font(run.script, pixelSize, 0);
        int w = 0, h = 0;
        if (font != nullptr && TTF_SizeUTF8(font, run.text.c_str(), &w, &h) == 0) width += w;
    }
    return width;
}

// Draws one line in white on a transparent surface, which passes to the caller. The runs are drawn
// first to learn their sizes, then copied side by side once the line's extent is known.
SDL_Surface* TextRenderer::RenderLine(std::string_view line, int pixelSize, int outline) {
    std::vector<SDL_Surface*> parts;
    std::vector<int> ascents;
    int width = 0, ascent = 0, descent = 0;
    for (const Run& run : ResolveRuns(line, pixelSize, outline)) {
        TTF_Font* font = Font(run.script, pixelSize, outline);
        if (font == nullptr) continue;
        SDL_Surface* part = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (part == nullptr) continue;
        parts.push_back(part);
        ascents.push_back(TTF_FontAscent(font));
        width += part->w;
        ascent = std::max(ascent, TTF_FontAscent(font));
        // The part of the run below its baseline. The largest ascent and the largest descent may
        // come from different faces, so they are tracked separately.
        descent = std::max(descent, part->h - TTF_FontAscent(font));
    }
    // An empty line has no runs but still takes a full line height, which keeps blank lines in
    // Render.
    int height = std::max(ascent + descent, LineHeight(pixelSize));
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    // The background is white with zero alpha, so drawn and empty pixels differ only in alpha.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Without blending, the copy carries the glyphs' alpha over unchanged instead of mixing it
        // with the empty background.
        SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
        // Lines up the baselines: with ascents of 20 and 26, the first run is moved down by 6
        // pixels and the second by none.
        SDL_Rect dst{x, ascent - ascents[i], parts[i]->w, parts[i]->h};
        SDL_BlitSurface(parts[i], nullptr, out, &dst);
        x += parts[i]->w;
        SDL_FreeSurface(parts[i]);
    }
    return out;
}

// Draws each line by itself, then stacks them on one surface that the caller must free. Null means
// the fonts could not be set up.
SDL_Surface* TextRenderer::Render(std::string_view utf8, int pixelSize, int outlinePixels) {
    if (!ok_) return nullptr;
    std::vector<SDL_Surface*> lines;
    std::size_t start = 0;
    // Runs once more than there are newlines, so empty text gives one line and a trailing newline
    // adds a blank one.
    while (true) {
        std::size_t end = utf8.find('\n', start);
        lines.push_back(RenderLine(
            utf8.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start),
            pixelSize, outlinePixels));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    int width = 1, height = 0;
    for (SDL_Surface* line : lines) {
        width = std::max(width, line->w);
        height += line->h;
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, std::max(height, 1), 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int y = 0;
    for (SDL_Surface* line : lines) {
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE);
        SDL_Rect dst{(width - line->w) / 2, y, line->w, line->h};
        SDL_BlitSurface(line, nullptr, out, &dst);
        y += line->h;
        SDL_FreeSurface(line);
    }
    return out;
}

// ResolveRuns has already tried the other faces, so a glyph missing here is missing from every
// face that could be opened. Stops at the first such character and stores it if `missing` is
// given; otherwise `missing` is left untouched. Glyph coverage does not depend on size, so one
// fixed size will do.
bool TextRenderer::AllGlyphsFound(std::string_view utf8, std::uint32_t* missing) {
    for (const Run& run : ResolveRuns(utf8, 24, 0)) {
        TTF_Font* font = Font(run.script, 24, 0);
        std::size_t at = 0;
        while (at < run.text.size()) {
            std::uint32_t cp = NextCodePoint(run.text, at);
            // Line breaks, spaces and zero-width characters draw nothing visible, so a face
            // without them still passes.
            if (cp == '\n' || cp == ' ' || cp == 0x200B || cp == 0x200C || cp == 0x200D) continue;
            if (font == nullptr || TTF_GlyphIsProvided32(font, cp) == 0) {
                if (missing != nullptr) *missing = cp;
                return false;
            }
        }
    }
    return true;
}

}  // namespace rr::platform
