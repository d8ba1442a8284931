/*
 * Loads package resources by kind and settles which language the game's texts use.
 * GetSystemLanguage tries the saved name first; failing that, GetDeviceLang passes the locale text
 * from DeviceLanguageCode to LanguageFromCode, and the answer is saved for the next start. The
 * preference goes through the functions in LanguageLinks when they are set, otherwise to the
 * engine's preferences. Without a current engine, an uncached load comes back empty and an
 * unlinked preference reads as "" and is not saved.
 */
#include "core/Common.h"

#include <cctype>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Preferences.h"

namespace rr {

namespace {

constexpr std::string_view kLanguageKey = "Language";

// A text shorter than the prefix gives a shorter substr and compares unequal, so no length check
// is needed.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// An empty variable counts as unset, which lets the caller move on to the next one.
const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

}  // namespace

// A cache hit is returned whatever fileType says. A fresh load is not stored here, so a repeated
// call asks the engine again.
LoadedResource Common::ResourceLoad(std::string_view path, ResourceFileType fileType, bool /*isPool*/) {
    if (auto it = resourceCache_.find(path); it != resourceCache_.end()) return it->second;
    LoadedResource resource;
    if (!engine::Engine::HasCurrent()) {
        engine::Log::Error("ResourceLoad: no engine for " + std::string(path));
        return resource;
    }
    engine::Resources& resources = engine::Engine::Current().resources();
    switch (fileType) {
        case ResourceFileType::Prefab:
            resource.prefab = resources.LoadPrefab(path);
            break;
        case ResourceFileType::Text:
            resource.text = resources.LoadText(path);
            break;
        case ResourceFileType::Texture:
            resource.texture = resources.LoadTexture(path);
            break;
        case ResourceFileType::Audio:
            resource.audio = resources.LoadAudio(path);
            break;
    }
    return resource;
}

void Common::ResourceUnload(std::string_view path) {
    if (auto it = resourceCache_.find(path); it != resourceCache_.end()) resourceCache_.erase(it);
}

Common::LanguagePreferenceLinks& Common::LanguageLinks() {
    // Built on first call, so it is ready even for code that sets the links during static
    // initialisation.
    static LanguagePreferenceLinks links;
    return links;
}

std::string Common::LoadLanguagePreference() {
    if (LanguageLinks().load) return LanguageLinks().load();
    if (!engine::Engine::HasCurrent()) return {};
    return engine::Engine::Current().preferences().GetString(kLanguageKey);
}

void Common::SaveLanguagePreference(std::string_view languageName) {
    // A linked function replaces the preferences entirely; the choice is not written to both.
    if (LanguageLinks().save) return LanguageLinks().save(languageName);
    if (!engine::Engine::HasCurrent()) return;
    engine::Preferences& preferences = engine::Engine::Current().preferences();
    preferences.SetString(kLanguageKey, languageName);
    preferences.Save();
}

LanguageType Common::GetSystemLanguage() {
    std::string saved = LoadLanguagePreference();
    if (!saved.empty()) {
        auto language = ParseEnum<LanguageType>(saved);
        // "Size" is in the enumeration's name table and parses, but it is a count and has no text
        // column, so it must be refused here.
        if (language && *language != LanguageType::Size) return *language;
        // A damaged entry is treated like a first run rather than leaving the texts without a column.
        engine::Log::Warning("Saved language \"" + saved + "\" is not a language; using the device's");
    }
    LanguageType device = GetDeviceLang();
    // Once saved, this counts as the stored choice, and a later change of the device's locale no
    // longer switches the texts.
    SaveLanguagePreference(EnumName(device));
    return device;
}

std::string Common::DeviceLanguageCode() {
    std::string code;
    if (const char* language = NonEmptyEnv("LANGUAGE")) {
        code = language;
        // LANGUAGE may list several codes by preference: "ko:en" gives "ko". Without a colon, find
        // returns npos and the whole text stays.
        code = code.substr(0, code.find(':'));
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (!code.empty()) break;
        if (const char* value = NonEmptyEnv(name)) code = value;
    }
    // These locales name no language. The empty result becomes English in LanguageFromCode and
    // "en" in GetDeviceLangByAds.
    if (code == "C" || code == "POSIX" || StartsWith(code, "C.") || StartsWith(code, "POSIX.")) return {};
    return code;
}

LanguageType Common::LanguageFromCode(std::string_view code) {
    struct Prefix {
        std::string_view prefix;
        LanguageType language;
    };
    static constexpr Prefix kPrefixes[] = {
        {"en", LanguageType::English},    {"ko", LanguageType::Korean},
        {"ja", LanguageType::Japanese},   {"zh", LanguageType::Size},  // decided below
        {"pt", LanguageType::Portuguese}, {"es", LanguageType::Spanish},
        {"id", LanguageType::Indonesian}, {"in_ID", LanguageType::Indonesian},
        {"fr", LanguageType::French},     {"de", LanguageType::German},
        {"it", LanguageType::Italian},    {"ru", LanguageType::Russian},
        {"th", LanguageType::Thai},       {"tr", LanguageType::Turkish},
        {"vi", LanguageType::Vietnamese}, {"hi", LanguageType::Hindi},
    };
    for (const Prefix& entry : kPrefixes) {
        if (!StartsWith(code, entry.prefix)) continue;
        LanguageType language = entry.language;
        // Size marks the Chinese entry, where the region decides: "zh_CN" gives Simplified,
        // "zh_TW" Traditional.
        if (language == LanguageType::Size)
            language = StartsWith(code, "zh-CN") || StartsWith(code, "zh_CN")
                           ? LanguageType::Chinese_Simplified
                           : LanguageType::Chinese_Traditional;
        engine::Log::Info(">>>>>>>>>>>>>>>>>>>>>>>>>>> GetDeviceLang : " + EnumName(language));
        return language;
    }
    engine::Log::Info(">>>>>>>>>>>>>>>>>>>>>>>>>>> GetDeviceLang : " + EnumName(LanguageType::English));
    return LanguageType::English;
}

LanguageType Common::GetDeviceLang() {
    std::string code = DeviceLanguageCode();
    engine::Log::Info(">>>>>>>>>>>>>>>>>>>>>>>>>>> GetDeviceLang : " + code);
    return LanguageFromCode(code);
}

std::string Common::GetDeviceLangByAds() {
    std::string code = DeviceLanguageCode();
    std::string language;
    // Stops at the first non-letter, so "ko_KR.UTF-8" gives "ko". The unsigned char casts matter
    // because the cctype functions are undefined for negative values.
    for (char c : code) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return language.size() >= 2 ? language : "en";
}

}  // namespace rr
