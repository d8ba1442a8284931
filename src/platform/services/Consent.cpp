/*
 * Keeps the engine's consent service and works out from a locale whether consent rules apply.
 * CountryFromLocale yields a two-letter capital code, the form IsConsentRegionCountry looks up in
 * its table.
 */
#include "platform/services/Consent.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/Engine.h"
#include "platform/services/LocalConsent.h"

namespace rr::platform {
namespace {
struct ConsentSlot {
    std::unique_ptr<Consent> service;
};
std::unique_ptr<Consent>& Slot() {
    return engine::Engine::Current().Service<ConsentSlot>().service;
}

// The EU and EEA members, the United Kingdom and Switzerland.
constexpr std::array<std::string_view, 32> kConsentCountries = {
    "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV",
    "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "IS", "LI", "NO", "GB", "CH"};
}  // namespace

Consent& Consent::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalConsent>();
    return *Slot();
}

void Consent::Install(std::unique_ptr<Consent> service) {
    Slot() = std::move(service);
}

std::string CountryFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]; browsers and some systems write a hyphen.
    locale = locale.substr(0, std::min(locale.find('.'), locale.find('@')));
    std::size_t sep = locale.find_first_of("_-");
    if (sep == std::string_view::npos) return {};
    // Everything after the first separator must be exactly two letters: "de_DE" gives "DE", while
    // "es_419" and plain "de" give an empty string.
    std::string_view territory = locale.substr(sep + 1);
    // The cast matters because isalpha is undefined for negative char values, which bytes above
    // 127 can be.
    if (territory.size() != 2 || !std::isalpha(static_cast<unsigned char>(territory[0])) ||
        !std::isalpha(static_cast<unsigned char>(territory[1])))
        return {};
    std::string out(territory);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// The match is exact, so "de" in small letters or an empty country counts as outside the region.
bool IsConsentRegionCountry(std::string_view country) {
    return std::find(kConsentCountries.begin(), kConsentCountries.end(), country) != kConsentCountries.end();
}

}  // namespace rr::platform
