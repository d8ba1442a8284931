/*
 * Checks how a country is read from a locale string, which countries count as the consent region,
 * and how LocalConsent asks its questions and keeps the answers. The fixture backs the consent
 * memory with a map, so a test can read what was stored, and presses buttons through simulated
 * taps at their screen position. A form must be shown and a frame run before its buttons are
 * looked up; the answer then comes back through the callback handed to the Show call.
 */
#include <gtest/gtest.h>

#include "platform/services/LocalConsent.h"
#include "platform/services/ServiceScreen.h"
#include "support/EngineTest.h"
#include "ui/UiComponents.h"

namespace rr::test {
namespace {

using platform::Consent;
using platform::LocalConsent;

TEST(ConsentRegion, CountryAndRegionComeFromTheLocale) {
    struct Case {
        const char* locale;
        const char* country;
        bool region;
    };
    // The country must be two letters and comes out in upper case: "es_es" gives "ES", while
    // "en_001" and "zz_Z1" give nothing. An empty country is outside the region.
    const Case cases[] = {
        {"de_DE.UTF-8", "DE", true},
        {"fr_FR@euro", "FR", true},
        {"en_GB.UTF-8", "GB", true},
        {"nb_NO", "NO", true},
        {"de_CH.UTF-8", "CH", true},
        {"pt-BR", "BR", false},
        {"en_US.UTF-8", "US", false},
        {"ko_KR.UTF-8", "KR", false},
        {"es_es", "ES", true},
        {"en", "", false},
        {"C", "", false},
        {"", "", false},
        {"en_001", "", false},
        {"zz_Z1", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(platform::CountryFromLocale(c.locale), c.country);
        EXPECT_EQ(platform::IsConsentRegionCountry(c.country), c.region);
    }
}

class LocalConsentTest : public EngineTest {
  protected:
    LocalConsentTest() {
        ui::RegisterUiComponents();
        platform.SetScreenSize(720, 1280);
        // The reader returns nullopt for an answer never stored, which keeps "not asked yet" apart
        // from a stored false.
        consent.SetMemory({[this](Consent::Answer a) -> std::optional<bool> {
                               auto found = stored.find(a);
                               return found != stored.end() ? std::optional<bool>(found->second)
                                                            : std::nullopt;
                           },
                           [this](Consent::Answer a, bool v) { stored[a] = v; }});
    }
    // The ASSERT leaves only this helper, so after a missing button the calling test still runs on
    // to its own checks.
    void Tap(const char* path) {
        engine::Node* button = engine.FindNode(path);
        ASSERT_NE(button, nullptr) << path;
        platform.Tap(platform::ServiceScreen::ScreenPoint(*button));
        Frames(2);
    }
    LocalConsent consent;
    std::map<Consent::Answer, bool> stored;
};

TEST_F(LocalConsentTest, AgreementIsAskedUntilAgreedAndTheAnswerIsKept) {
    EXPECT_TRUE(consent.ShouldShowAgreement());
    std::vector<bool> answers;
    consent.ShowAgreement([&](bool agreed) { answers.push_back(agreed); });
    Frame();
    Tap("AgreementScreen/DisagreeButton");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(consent.ShouldShowAgreement());  // a refusal is asked again next time

    consent.ShowAgreement([&](bool agreed) { answers.push_back(agreed); });
    Frame();
    Tap("AgreementScreen/AgreeButton");
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    EXPECT_EQ(stored.at(Consent::Answer::Agreement), true);
    EXPECT_FALSE(consent.ShouldShowAgreement());
    EXPECT_EQ(engine.FindNode("AgreementScreen"), nullptr);
}

TEST_F(LocalConsentTest, PrivacyFormAsksOnlyInsideTheRegionAndOnlyOnce) {
    // Success adds 1 and failure adds 100, so one number shows both how often the callback ran and
    // with what result: three successes give 3, while one failure among them would give 102.
    int calls = 0;
    consent.DecideRegion("en_US.UTF-8");
    EXPECT_FALSE(stored.at(Consent::Answer::ConsentRegion));
    consent.ShowPrivacyOptionsForm([&](bool ok) { calls += ok ? 1 : 100; });
    EXPECT_EQ(calls, 1);  // nothing to ask outside the region
    EXPECT_FALSE(consent.isShowing());

    consent.DecideRegion("it_IT.UTF-8");
    EXPECT_TRUE(consent.IsConsentRegion());
    EXPECT_EQ(consent.ConsentString(), "");
    consent.ShowPrivacyOptionsForm([&](bool ok) { calls += ok ? 1 : 100; });
    Frame();
    EXPECT_EQ(calls, 1);  // waits for the player
    Tap("PrivacyOptionsScreen/AllowButton");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(consent.ConsentString(), "1");
    consent.ShowPrivacyOptionsForm([&](bool ok) { calls += ok ? 1 : 100; });
    EXPECT_EQ(calls, 3);  // answered before: no form
    EXPECT_FALSE(consent.isShowing());
}

}  // namespace
}  // namespace rr::test
