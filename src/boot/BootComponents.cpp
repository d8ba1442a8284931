/*
 * Connects the boot scenes and the platform's consent screens to the game: registers the scene
 * components, supplies translated text for the service screens, and keeps consent answers in
 * Prefs.
 */
#include "boot/BootComponents.h"

#include "boot/IntroLoading.h"
#include "boot/SafeareaScene.h"
#include "boot/VantrelScene.h"
#include "engine/TypeRegistry.h"
#include "platform/services/Consent.h"
#include "platform/services/ServiceScreen.h"
#include "profile/Prefs.h"
#include "text/LocalStringDatabase.h"
#include "text/StringDatabase.h"

namespace rr {
namespace {

PrefsKeys KeyOf(platform::Consent::Answer answer) {
    switch (answer) {
        case platform::Consent::Answer::Agreement:
            return PrefsKeys::UserAgreement;
        case platform::Consent::Answer::PersonalisedAds:
            return PrefsKeys::isAgreeGDPR;
        case platform::Consent::Answer::ConsentRegion:
            return PrefsKeys::is_GDPR_EU_Country;
    }
    // Reached only by a value outside the enumerators, which is then treated as the agreement.
    return PrefsKeys::UserAgreement;
}

}  // namespace

void RegisterBootComponents() {
    engine::RegisterComponent<SafeareaScene>("SafeareaScene");
    engine::RegisterComponent<VantrelScene>("VantrelScene");
    engine::RegisterComponent<IntroLoading>("IntroLoading");
    // The services' screens speak the player's language: the main table once loaded, the intro's before.
    platform::SetServiceTextSource([](std::string_view key) -> std::optional<std::string> {
        // Looked up anew on each call, so the screens switch to the main table once it has the
        // key; no value means neither table knows it.
        if (StringDatabase::HasString(key)) return StringDatabase::GetString(key);
        if (LocalStringDatabase::HasString(key)) return LocalStringDatabase::GetString(key);
        return std::nullopt;
    });
}

platform::Consent::Memory ConsentMemoryInPrefs() {
    platform::Consent::Memory memory;
    memory.load = [](platform::Consent::Answer answer) -> std::optional<bool> {
        // Read as text because a boolean with a default could not tell a refusal from a question
        // never answered; anything but these two exact spellings counts as unanswered.
        const std::string text = Prefs::GetString(KeyOf(answer), "");
        if (text == "True") return true;
        if (text == "False") return false;
        return std::nullopt;
    };
    memory.save = [](platform::Consent::Answer answer, bool value) {
        Prefs::SetBoolean(KeyOf(answer), value);
    };
    return memory;
}

}  // namespace rr
