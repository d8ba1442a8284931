#pragma once
#include <map>

#include "engine/Engine.h"
#include "platform/services/Consent.h"

namespace rr::platform {

// Consent kept on this machine, in panels of the game itself that say what the game stores and where: the
// agreement (Agree / Disagree, asked once) and, inside the consent region, the privacy options (personalised
// adverts or not). Answers go to the game's preference store through the Memory it sets.
class LocalConsent : public Consent {
  public:
    void SetMemory(Memory memory) override { memory_ = std::move(memory); }
    void DecideRegion(std::string_view locale) override;
    bool IsConsentRegion() const override { return region_; }
    std::string RegionCountry() const override { return country_; }
    bool ShouldShowAgreement() const override;
    void ShowAgreement(Done done) override;
    void ShowPrivacyOptionsForm(Done done) override;
    std::string ConsentString() const override;

    // The player's buttons.
    void Agree();
    void Disagree();
    void SetPersonalisedAds(bool allowed);
    bool isShowing() const { return static_cast<bool>(screen_); }

  private:
    std::optional<bool> Load(Answer answer) const;
    void Save(Answer answer, bool value);
    void Close();

    Memory memory_;
    std::map<Answer, bool> kept_;  // when the game set no memory
    bool region_ = false;
    std::string country_;
    Done agreementDone_;
    Done formDone_;
    engine::Ref<engine::Node> screen_;
};

}  // namespace rr::platform
