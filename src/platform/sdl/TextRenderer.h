#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace rr::platform {

// Which family of Noto fonts a stretch of text needs.
enum class TextScript { Latin, Thai, Devanagari, Cjk };

// Text in every script the game speaks: the text is cut into runs by script, each run shaped by HarfBuzz
// (through SDL_ttf) in the Noto font that fontconfig finds for it, and the runs laid side by side.
class TextRenderer {
  public:
    // Which Chinese/Japanese/Korean face to prefer for ideographs: "ja", "ko", "zh-Hans" or "zh-Hant".
    explicit TextRenderer(std::string cjkLanguage = "ja");
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ok() const { return ok_; }
    const std::string& error() const { return error_; }
    void SetCjkLanguage(std::string language);

    struct Run {
        TextScript script;
        std::string text;
    };
    static std::vector<Run> SplitRuns(std::string_view utf8);

    // White text with alpha coverage (tint it when drawing); line breaks stack lines. Owned by the caller.
    SDL_Surface* Render(std::string_view utf8, int pixelSize, int outlinePixels = 0);
    // Whether every character has a glyph in the font its run uses; the first missing one is reported.
    bool AllGlyphsFound(std::string_view utf8, std::uint32_t* missing = nullptr);
    int LineHeight(int pixelSize);
    // The height a line of any script may take: fonts of some scripts stand taller than the Latin one.
    int TallestLineHeight(int pixelSize);
    // Width in pixels of one line as Render draws it (no line breaks).
    int LineWidth(std::string_view line, int pixelSize);

  private:
    struct FontFile {
        std::string path;
        int index = 0;
    };
    TTF_Font* Font(TextScript script, int pixelSize, int outline);
    std::vector<Run> ResolveRuns(std::string_view utf8, int pixelSize, int outline);
    FontFile FindFont(TextScript script) const;
    SDL_Surface* RenderLine(std::string_view line, int pixelSize, int outline);

    std::string cjkLanguage_;
    struct OpenFont {
        TTF_Font* font = nullptr;
        int pixelSize = 0;  // the size the face is set to now
    };
    std::map<std::tuple<int, int>, OpenFont> fonts_;  // (script, outline) → face
    std::map<int, FontFile> files_;
    std::map<int, int> tallest_;  // pixel size → TallestLineHeight
    bool ok_ = false;
    std::string error_;
};

}  // namespace rr::platform
