#include "core/JsonText.h"

#include <string>

#include "core/Common.h"
#include "engine/Log.h"

namespace rr {

std::optional<nlohmann::json> ParseJsonText(std::string_view text, std::string_view file) {
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& error) {
        engine::Log::Error(std::string(file) + ": not valid JSON at byte " + std::to_string(error.byte) +
                           ": " + error.what());
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Error(std::string(file) + ": not valid JSON: " + error.what());
    }
    return std::nullopt;
}

std::optional<nlohmann::json> LoadJsonResource(std::string_view path) {
    LoadedResource resource = Common::ResourceLoad(path, ResourceFileType::Text);
    if (!resource.text) {
        engine::Log::Error(std::string(path) + ": no such text resource");
        return std::nullopt;
    }
    return ParseJsonText(*resource.text, path);
}

}  // namespace rr
