#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace rr {

// Parses a JSON text; when it nests too deeply or has a syntax error, logs the file and why and gives none.
std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file);

// Loads a text resource of the package and parses it; none (with the reason logged) when either fails.
std::optional<nlohmann::json> LoadJsonResource(std::string_view path);

}  // namespace rr
