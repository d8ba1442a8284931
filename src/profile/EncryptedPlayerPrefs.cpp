/*
 * Keeps each setting as three entries in the engine's preference store: the plain value, a hash
 * over it and the index of the salt word that went into the hash. A setter stores the value, then
 * WriteCheck adds the other two and saves. A getter reads the raw value, turns it into the same
 * text and lets CheckMatches hash it again; on a mismatch the caller's default is returned. The
 * salt words are shared static state, so SetKeys has to run before the first read or write.
 */
#include "profile/EncryptedPlayerPrefs.h"

#include <charconv>
#include <random>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "profile/SecurityPlayerPrefs.h"
#include "profile/StoreSecrets.h"

namespace rr {
namespace {

// Both suffixes are part of the stored entry names; changing one makes existing values read back
// as defaults.
constexpr std::string_view kCheckSuffix = "_encryption_check";
constexpr std::string_view kUsedKeySuffix = "_used_key";

engine::Preferences& Store() {
    return engine::Engine::Current().preferences();
}

std::string Name(std::string_view key, std::string_view suffix) {
    std::string name(key);
    name += suffix;
    return name;
}

}  // namespace

std::array<std::string, 5> EncryptedPlayerPrefs::keys;
bool EncryptedPlayerPrefs::keysSet = false;

void EncryptedPlayerPrefs::SetKeys(const std::array<std::string_view, 5>& saltWords) {
    for (std::size_t i = 0; i < keys.size(); ++i)
        keys[i] = std::string(saltWords[i]);
    keysSet = true;
}

bool EncryptedPlayerPrefs::HasKeys() {
    return keysSet;
}

// The type takes part in the hash, so an int 5 and a string "5" have different checks.
// Check("int", 2, "5") hashes "int_", the private key, "_", keys[2] and "_5". The index must be 0
// to 4, since it is used on the array directly.
std::string EncryptedPlayerPrefs::Check(std::string_view type, int saltIndex, std::string_view valueText) {
    std::string text(type);
    text += '_';
    text += StoreSecrets::PrivateKey();
    text += '_';
    text += keys[static_cast<std::size_t>(saltIndex)];
    text += '_';
    text += valueText;
    return SecurityPlayerPrefs::MakeHash(text);
}

// Gives the shortest text that parses back to the same float, such as "0.5", so writing and
// reading hash identical text whatever the locale.
std::string EncryptedPlayerPrefs::FloatText(float value) {
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, ptr) : std::string();
}

void EncryptedPlayerPrefs::WriteCheck(std::string_view key, std::string_view type,
                                      std::string_view valueText) {
    if (!keysSet) engine::Log::Error("EncryptedPlayerPrefs used before Prefs::Initialize");
    // Its own generator: saving a setting must not shift the game's seeded random sequence.
    static std::minstd_rand generator{std::random_device{}()};
    // Both bounds are inclusive, hence the minus one: five words give an index from 0 to 4.
    int index = std::uniform_int_distribution<int>(0, static_cast<int>(keys.size()) - 1)(generator);
    engine::Preferences& store = Store();
    store.SetString(Name(key, kCheckSuffix), Check(type, index, valueText));
    store.SetInt(Name(key, kUsedKeySuffix), index);
    // Value and check become durable together, so a crash never leaves a value that fails its own check.
    store.Save();
}

bool EncryptedPlayerPrefs::CheckMatches(std::string_view key, std::string_view type,
                                        std::string_view valueText) {
    engine::Preferences& store = Store();
    std::string checkName = Name(key, kCheckSuffix);
    // A value without a check entry was not written through this class, or was never written at
    // all.
    if (!store.HasKey(checkName)) return false;
    int index = store.GetInt(Name(key, kUsedKeySuffix), 0);
    // The index comes from the store and may hold any number, so it is bounded before Check uses
    // it on the array.
    if (index < 0 || index >= static_cast<int>(keys.size())) return false;
    return store.GetString(checkName) == Check(type, index, valueText);
}

void EncryptedPlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
    WriteCheck(key, "int", std::to_string(value));
}

void EncryptedPlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
    WriteCheck(key, "float", FloatText(value));
}

void EncryptedPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
    WriteCheck(key, "string", value);
}

int EncryptedPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    // The 0 used for an absent entry is only a placeholder; with no matching check the caller's
    // default is returned instead.
    int raw = Store().GetInt(key, 0);
    return CheckMatches(key, "int", std::to_string(raw)) ? raw : defaultValue;
}

float EncryptedPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    float raw = Store().GetFloat(key, 0.0f);
    return CheckMatches(key, "float", FloatText(raw)) ? raw : defaultValue;
}

std::string EncryptedPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string raw = Store().GetString(key, "");
    return CheckMatches(key, "string", raw) ? raw : std::string(defaultValue);
}

void EncryptedPlayerPrefs::DeleteKey(std::string_view key) {
    engine::Preferences& store = Store();
    store.DeleteKey(key);
    store.DeleteKey(Name(key, kCheckSuffix));
    store.DeleteKey(Name(key, kUsedKeySuffix));
    store.Save();
}

}  // namespace rr
