/*
 * Holds the engine's cloud store and the record format and checks its copies rely on. Get falls
 * back to a local folder when nothing was installed. CloudMeta goes to JSON and back, and
 * CheckedCopy then compares downloaded bytes with that record, using Sha256Hex for the checksum.
 */
#include "platform/services/CloudStorage.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "platform/services/LocalCloudFolder.h"

namespace rr::platform {
namespace {
struct CloudSlot {
    std::unique_ptr<CloudStorage> service;
};
std::unique_ptr<CloudStorage>& Slot() {
    return engine::Engine::Current().Service<CloudSlot>().service;
}

bool IsHex64(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

CloudStorage& CloudStorage::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalCloudFolder>(LocalCloudFolder::DefaultRoot());
    return *Slot();
}

void CloudStorage::Install(std::unique_ptr<CloudStorage> service) {
    Slot() = std::move(service);
}

// Does no checking of its own, so the uid must already have passed IsSafeUid: an empty one would
// give "user//path/to/.dat".
std::string CloudStorage::FilePath(const std::string& uid) {
    return "user/" + uid + "/path/to/" + uid + ".dat";
}

bool CloudStorage::IsSafeUid(const std::string& uid) {
    if (uid.empty() || uid.size() > 64) return false;
    for (char c : uid) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string CloudMeta::ToJson() const {
    nlohmann::json j = {{"generation", generation}, {"saveDate", saveDate}, {"device", device},
                        {"level", level},           {"gold", gold},         {"size", size},
                        {"sha256", sha256}};
    return j.dump();
}

std::optional<CloudMeta> CloudMeta::FromJson(const std::string& text) {
    // With exceptions turned off, broken text gives a discarded value, which is not an object and
    // so ends at the next test.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return std::nullopt;
    CloudMeta meta;
    // Both readers leave the field untouched and return false when the member is missing or has
    // another type; 3.0 or "3" does not count as an integer.
    auto integer = [&](const char* name, auto& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->template get<std::decay_t<decltype(out)>>();
        return true;
    };
    auto text_ = [&](const char* name, std::string& out) {
        auto it = j.find(name);
        if (it == j.end() || !it->is_string()) return false;
        out = it->get<std::string>();
        return true;
    };
    if (!integer("generation", meta.generation) || !integer("saveDate", meta.saveDate) ||
        !text_("device", meta.device) || !integer("level", meta.level) || !integer("gold", meta.gold) ||
        !integer("size", meta.size) || !text_("sha256", meta.sha256))
        return std::nullopt;
    // Generation 0 stands for "no copy", so a stored record starts at 1. Uppercase digits are
    // refused because CheckedCopy compares the checksum as text with lowercase output.
    if (meta.generation < 1 || meta.size < 0 || !IsHex64(meta.sha256)) return std::nullopt;
    return meta;
}

std::string Sha256Hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, then low: byte 0xAF becomes "af", so the 32 bytes of a digest give 64
        // characters.
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

CloudResult CheckedCopy(CloudMeta meta, std::vector<std::uint8_t> content) {
    CloudResult result;
    result.meta = std::move(meta);
    // Compares with result.meta because meta has been moved from. The content is attached only on
    // success, so a Corrupt result carries the record but no bytes.
    if (static_cast<std::int64_t>(content.size()) != result.meta.size) {
        result.status = CloudStatus::Corrupt;
        result.error = "the copy holds " + std::to_string(content.size()) + " bytes, its record says " +
                       std::to_string(result.meta.size);
        return result;
    }
    if (Sha256Hex(content) != result.meta.sha256) {
        result.status = CloudStatus::Corrupt;
        result.error = "the copy fails its checksum";
        return result;
    }
    result.status = CloudStatus::Ok;
    result.content = std::move(content);
    return result;
}

}  // namespace rr::platform
