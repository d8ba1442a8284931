#pragma once
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace rr::engine {

// How deeply arrays and objects may nest in any JSON file the game reads (data tables, strings, scenes,
// prefabs, the preference store). Our deepest content nests 18 levels; the readers and the error reports
// walk documents recursively, so a hostile file is refused on its text before anything walks it.
inline constexpr int kMaxJsonNesting = 64;

// Error messages quote a bad value or name by at most this many characters.
inline constexpr std::size_t kMaxQuotedLength = 48;

// Empty when the text nests no deeper than kMaxJsonNesting; otherwise why it is refused (with the byte).
// The scan never recurses, so it is safe on any input, valid JSON or not.
std::string JsonNestingProblem(std::string_view text);

// Parses a JSON file's text after the nesting check; none, with `file` and the reason logged, when the
// text nests too deeply or is not valid JSON.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view file);

// A short prefix of a text or of a value's JSON spelling for error messages, marked with "..." when cut.
// Quoting a value costs only the characters it keeps, however large or deep the value is.
std::string QuoteText(std::string_view text, std::size_t limit = kMaxQuotedLength);
std::string QuoteJson(const nlohmann::json& value, std::size_t limit = kMaxQuotedLength);

}  // namespace rr::engine
