/*
 * Turns package text into JSON for the data loaders.
 */
#include "core/JsonText.h"

#include <string>

#include "core/Common.h"
#include "engine/JsonGuard.h"
#include "engine/Log.h"

namespace rr {

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file) {
    return engine::ParseJson(text, file);
}

std::optional<nlohmann::json> LoadJsonResource(std::string_view path) {
    LoadedResource resource = Common::ResourceLoad(path, ResourceFileType::Text);
    // Logged here because the parser is never reached; syntax faults are logged by ParseJsonText,
    // so callers need to handle just the empty result.
    if (!resource.text) {
        engine::Log::Error(std::string(path) + ": no such text resource");
        return std::nullopt;
    }
    return ParseJsonText(*resource.text, path);
}

}  // namespace rr
