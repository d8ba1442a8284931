#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rr::platform {

// What the game asks of the privacy-consent service: whether its agreement screen must be shown and the
// answer to it, the privacy-options form with its callback, and the consent region (inside it, use of the
// advertising id needs the consent string to start with "1").
class Consent {
  public:
    using Done = std::function<void(bool)>;

    // The answers the service keeps; the game stores them under its own preference names.
    enum class Answer { Agreement, PersonalisedAds, ConsentRegion };
    struct Memory {
        std::function<std::optional<bool>(Answer)> load;
        std::function<void(Answer, bool)> save;
    };

    virtual ~Consent() = default;

    static Consent& Get();
    static void Install(std::unique_ptr<Consent> service);

    virtual void SetMemory(Memory memory) = 0;
    // Decides the consent region from a device locale ("de_DE.UTF-8") and remembers it.
    virtual void DecideRegion(std::string_view locale) = 0;
    virtual bool IsConsentRegion() const = 0;
    // The country the region was decided from (two capital letters, or "" when the locale named none).
    virtual std::string RegionCountry() const = 0;

    virtual bool ShouldShowAgreement() const = 0;
    // Opens the agreement screen; `done(true)` on agree, `done(false)` on disagree.
    virtual void ShowAgreement(Done done) = 0;
    // Opens the privacy-options form where it applies (it may show nothing); `done(true)` when advertising
    // may be initialised.
    virtual void ShowPrivacyOptionsForm(Done done) = 0;
    // "1" when personalised advertising was allowed, "0" otherwise ("" before any answer).
    virtual std::string ConsentString() const = 0;
};

// The country of a locale code ("de_DE.UTF-8" -> "DE", "pt-BR" -> "BR"); "" when it names none.
std::string CountryFromLocale(std::string_view locale);
// Whether a country's players must give consent before personalised advertising (EU, EEA, UK, Switzerland).
bool IsConsentRegionCountry(std::string_view country);

}  // namespace rr::platform
