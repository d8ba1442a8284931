#include "engine/JsonGuard.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"

namespace rr::engine {

std::string JsonNestingProblem(std::string_view text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonNesting)
                return "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) +
                       " levels (at byte " + std::to_string(at) + ")";
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return {};
}

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view file) {
    if (std::string problem = JsonNestingProblem(text); !problem.empty()) {
        Log::Error(std::string(file) + ": refused: " + problem);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        // The library's message ends with the last token read, which may be a whole huge string.
        Log::Error(std::string(file) + ": not valid JSON at byte " + std::to_string(error.byte) + ": " +
                   QuoteText(error.what(), 160));
    } catch (const nlohmann::json::exception& error) {
        Log::Error(std::string(file) + ": not valid JSON: " + QuoteText(error.what(), 160));
    }
    return std::nullopt;
}

std::string QuoteText(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return std::string(text);
    // Cut on a character boundary so that a log line stays valid UTF-8.
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string(text.substr(0, cut)) + "...";
}

namespace {

// A text as a JSON string; bytes that are not UTF-8 (a cut character) show as replacement characters.
std::string Spell(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Appends the value's spelling until `out` holds more than `limit` characters; recursion is bounded by the
// limit too, since every level writes at least one character first.
void AppendPrefix(const nlohmann::json& value, std::size_t limit, std::string& out) {
    if (out.size() > limit) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            AppendPrefix(item, limit, out);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            out += Spell(QuoteText(key, limit));
            out += ':';
            AppendPrefix(item, limit, out);
        }
        out += '}';
    } else if (value.is_string()) {
        // Only the kept part of a long text is escaped, so a huge string costs no more than a short one.
        const auto& text = value.get_ref<const std::string&>();
        out += Spell(text.substr(0, limit + 1));
    } else {
        out += value.dump();
    }
}

}  // namespace

std::string QuoteJson(const nlohmann::json& value, std::size_t limit) {
    std::string out;
    AppendPrefix(value, limit, out);
    return QuoteText(out, limit);
}

}  // namespace rr::engine
