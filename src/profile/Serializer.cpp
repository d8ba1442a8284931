/*
 * Holds the serializer's non-template helpers: Base64 conversion is passed on to
 * SecurityPlayerPrefs, and a failed read becomes a logged warning that names the class and the
 * reason.
 */
#include "profile/Serializer.h"

#include "engine/Log.h"
#include "profile/SecurityPlayerPrefs.h"

namespace rr {

std::string Serializer::ToBase64(const std::vector<std::uint8_t>& bytes) {
    return SecurityPlayerPrefs::ToBase64(bytes);
}

std::optional<std::vector<std::uint8_t>> Serializer::FromBase64(std::string_view text) {
    return SecurityPlayerPrefs::FromBase64(text);
}

void Serializer::Report(std::string_view className, const std::string& error) {
    engine::Log::Warning("Serializer: could not read a " + std::string(className) + ": " + error);
}

}  // namespace rr
