#pragma once
#include <string>
#include <string_view>

#include "profile/PrefsKeys.h"

namespace rr {

// Settings and flags in the checked store, addressed by their PrefsKeys name.
class Prefs {
  public:
    // Once per process; every other operation runs it first if nobody has.
    static void Initialize();

    static int GetInt(PrefsKeys key, int defaultValue);
    static void SetInt(PrefsKeys key, int value);
    static std::string GetString(PrefsKeys key, std::string_view defaultValue);
    static void SetString(PrefsKeys key, std::string_view value);
    static float GetFloat(PrefsKeys key, float defaultValue);
    static void SetFloat(PrefsKeys key, float value);
    // Stored as "True" / "False"; a missing or edited entry is written back with the default.
    static bool GetBoolean(PrefsKeys key, bool defaultValue);
    static void SetBoolean(PrefsKeys key, bool value);
    static void Delete(PrefsKeys key);

    static std::string KeyName(PrefsKeys key);

  private:
    static bool init;
};

}  // namespace rr
