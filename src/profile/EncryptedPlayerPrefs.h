#pragma once
#include <array>
#include <string>
#include <string_view>

namespace rr {

// The checked store: each value sits in plain form beside a keyed MD5 check and the index of the salt word
// used, so a value edited outside the game reads back as the caller's default.
class EncryptedPlayerPrefs {
  public:
    // The five salt words; filled once by Prefs::Initialize.
    static void SetKeys(const std::array<std::string_view, 5>& saltWords);
    static bool HasKeys();

    // Each set writes the value and its two check entries, then saves the store.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static void DeleteKey(std::string_view key);

    // MD5 of type + "_" + private key + "_" + salt word + "_" + value text.
    static std::string Check(std::string_view type, int saltIndex, std::string_view valueText);
    static std::string FloatText(float value);

  private:
    static void WriteCheck(std::string_view key, std::string_view type, std::string_view valueText);
    static bool CheckMatches(std::string_view key, std::string_view type, std::string_view valueText);

    static std::array<std::string, 5> keys;
    static bool keysSet;
};

}  // namespace rr
