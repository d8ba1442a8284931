/*
 * Keeps the player's yes/no consent answers and asks for two of them in full-screen panels.
 * Opening a panel stores a callback; the button handlers save the answer, close the panel and then
 * run that callback. Load and Save use the game's Memory functions when set and the kept_ map
 * otherwise. Both panels share screen_, so opening one closes the other. DecideRegion has to run
 * before the privacy form, because region_ starts false and the form then finishes without asking.
 */
#include "platform/services/LocalConsent.h"

#include "engine/Paths.h"
#include "platform/services/ServiceScreen.h"

namespace rr::platform {

// Three results matter to the callers: true, false, and nullopt for a question not yet answered.
std::optional<bool> LocalConsent::Load(Answer answer) const {
    if (memory_.load) return memory_.load(answer);
    auto found = kept_.find(answer);
    return found != kept_.end() ? std::optional<bool>(found->second) : std::nullopt;
}

void LocalConsent::Save(Answer answer, bool value) {
    if (memory_.save)
        memory_.save(answer, value);
    else
        kept_[answer] = value;
}

void LocalConsent::DecideRegion(std::string_view locale) {
    country_ = CountryFromLocale(locale);
    region_ = IsConsentRegionCountry(country_);
    Save(Answer::ConsentRegion, region_);
}

// Only a stored true skips the agreement. A missing answer and a stored false both show it, so a
// player who disagreed is asked again.
bool LocalConsent::ShouldShowAgreement() const {
    return Load(Answer::Agreement) != std::optional<bool>(true);
}

void LocalConsent::ShowAgreement(Done done) {
    Close();
    agreementDone_ = std::move(done);
    engine::Node* root = ServiceScreen::Open("AgreementScreen", 95000);
    ServiceScreen::AddLabel(root, "Title", ServiceText("Consent_AgreementTitle", "Before you play"), {0, 360},
                            48);
    const std::string where = engine::Paths::DataDir().string();
    ServiceScreen::AddLabel(
        root, "Body",
        ServiceText("Consent_AgreementDesc",
                    "This game keeps your progress and settings on this computer only, in its data "
                    "folder.\nNothing is sent anywhere unless you ask for it.\nAgree to play; disagree "
                    "closes the game."),
        {0, 120}, 28, 640);
    ServiceScreen::AddLabel(root, "Folder", where, {0, -40}, 22, 660);
    ServiceScreen::AddButton(root, "AgreeButton", ServiceText("Consent_Agree", "Agree"), {-160, -260},
                             [this] { Agree(); });
    ServiceScreen::AddButton(root, "DisagreeButton", ServiceText("Consent_Disagree", "Disagree"), {160, -260},
                             [this] { Disagree(); });
    screen_ = root;
}

void LocalConsent::Agree() {
    // The stored callback doubles as the sign that the question is open, so a second press does
    // nothing.
    if (!agreementDone_) return;
    Save(Answer::Agreement, true);
    Close();
    // Emptied before the call, so the callback may open another agreement without its new callback
    // being wiped afterwards.
    auto done = std::exchange(agreementDone_, {});
    done(true);
}

void LocalConsent::Disagree() {
    if (!agreementDone_) return;
    Save(Answer::Agreement, false);
    Close();
    auto done = std::exchange(agreementDone_, {});
    done(false);
}

void LocalConsent::ShowPrivacyOptionsForm(Done done) {
    // Outside the region, or once answered, there is nothing to ask.
    if (!region_ || Load(Answer::PersonalisedAds).has_value()) {
        // True means there is nothing left to ask, not that personalised adverts are allowed;
        // SetPersonalisedAds also reports true for either choice.
        if (done) done(true);
        return;
    }
    Close();
    formDone_ = std::move(done);
    engine::Node* root = ServiceScreen::Open("PrivacyOptionsScreen", 95000);
    ServiceScreen::AddLabel(root, "Title", ServiceText("Consent_PrivacyTitle", "Privacy options"), {0, 360},
                            48);
    ServiceScreen::AddLabel(root, "Body",
                            ServiceText("Consent_PrivacyDesc",
                                        "The adverts in this game are shown by the game itself and use no "
                                        "advertising id.\nYour choice is kept on this computer and can be "
                                        "changed in the settings."),
                            {0, 120}, 28, 640);
    ServiceScreen::AddButton(root, "AllowButton", ServiceText("Consent_AllowPersonal", "Allow"), {-160, -260},
                             [this] { SetPersonalisedAds(true); });
    ServiceScreen::AddButton(root, "DenyButton", ServiceText("Consent_DenyPersonal", "Do not allow"),
                             {160, -260}, [this] { SetPersonalisedAds(false); });
    screen_ = root;
}

void LocalConsent::SetPersonalisedAds(bool allowed) {
    if (!formDone_) return;
    Save(Answer::PersonalisedAds, allowed);
    Close();
    auto done = std::exchange(formDone_, {});
    done(true);
}

std::string LocalConsent::ConsentString() const {
    std::optional<bool> personal = Load(Answer::PersonalisedAds);
    // Tests whether an answer exists, not its value: after "Do not allow" the optional holds false
    // and the result is "0", while no answer gives an empty string.
    if (!personal) return {};
    return *personal ? "1" : "0";
}

void LocalConsent::Close() {
    if (engine::Node* node = screen_.get()) engine::Destroy(node);
    screen_.reset();
}

}  // namespace rr::platform
