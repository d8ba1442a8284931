/*
 * Gives typed access to settings by turning the enumerator into its name and passing it to
 * EncryptedPlayerPrefs. Each read, write or delete reaches Initialize first, directly or through
 * GetString and SetString, so the salt words are in place before a check is computed. Booleans
 * have no form of their own and travel as strings.
 */
#include "profile/Prefs.h"

#include <algorithm>
#include <cctype>

#include "profile/EncryptedPlayerPrefs.h"
#include "profile/StoreSecrets.h"

namespace rr {
namespace {

// The four-iterator std::equal also compares lengths, so "Tru" does not match "True".
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

bool Prefs::init = false;

void Prefs::Initialize() {
    if (init) return;
    init = true;
    EncryptedPlayerPrefs::SetKeys(StoreSecrets::SaltWords());
}

// This name is the key in the store, so renaming an enumerator loses the value saved under the old
// name.
std::string Prefs::KeyName(PrefsKeys key) {
    return EnumName(key);
}

int Prefs::GetInt(PrefsKeys key, int defaultValue) {
    Initialize();
    return EncryptedPlayerPrefs::GetInt(KeyName(key), defaultValue);
}

void Prefs::SetInt(PrefsKeys key, int value) {
    Initialize();
    EncryptedPlayerPrefs::SetInt(KeyName(key), value);
}

std::string Prefs::GetString(PrefsKeys key, std::string_view defaultValue) {
    Initialize();
    return EncryptedPlayerPrefs::GetString(KeyName(key), defaultValue);
}

void Prefs::SetString(PrefsKeys key, std::string_view value) {
    Initialize();
    EncryptedPlayerPrefs::SetString(KeyName(key), value);
}

float Prefs::GetFloat(PrefsKeys key, float defaultValue) {
    Initialize();
    return EncryptedPlayerPrefs::GetFloat(KeyName(key), defaultValue);
}

void Prefs::SetFloat(PrefsKeys key, float value) {
    Initialize();
    EncryptedPlayerPrefs::SetFloat(KeyName(key), value);
}

bool Prefs::GetBoolean(PrefsKeys key, bool defaultValue) {
    std::string text = GetString(key, "");
    // Empty stands for a missing entry, a failed check or a stored empty string alike. Writing the
    // default makes the next read find a valid entry, which also means a later change of the
    // default in code has no effect on it.
    if (text.empty()) {
        SetBoolean(key, defaultValue);
        return defaultValue;
    }
    if (EqualsIgnoreCase(text, "True")) return true;
    if (EqualsIgnoreCase(text, "False")) return false;
    return defaultValue;  // a checked string that is no boolean
}

void Prefs::SetBoolean(PrefsKeys key, bool value) {
    SetString(key, value ? "True" : "False");
}

void Prefs::Delete(PrefsKeys key) {
    Initialize();
    EncryptedPlayerPrefs::DeleteKey(KeyName(key));
}

}  // namespace rr
