/*
 * Checks two values the game takes from the profile side: the chosen language, and the stake and
 * prize as changed by the equipped gear. The constructor registers the links and the destructor
 * clears them again, because they sit behind static accessors and would outlast the test.
 */
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "core/GameManager.h"
#include "engine/Preferences.h"
#include "profile/Prefs.h"
#include "profile/PrefsKeys.h"
#include "profile/ProfileComponents.h"

namespace rr::test {
namespace {

class ProfileLinksTest : public ProfileTest {
  protected:
    ProfileLinksTest() { RegisterProfileComponents(); }
    ~ProfileLinksTest() override {
        Common::LanguageLinks() = {};
        GameManager::Links().equippedGearBonus = nullptr;
    }
};

TEST_F(ProfileLinksTest, ChosenLanguageLivesInTheCheckedStoreAndAHandEditedEntryIsIgnored) {
    Prefs::SetString(PrefsKeys::Language, "Korean");
    EXPECT_EQ(Common::GetSystemLanguage(), LanguageType::Korean);
    // A plain entry written over the checked one does not pass for a choice.
    engine.preferences().SetString("Language", "Thai");
    EXPECT_NE(Common::GetSystemLanguage(), LanguageType::Thai);
}

TEST_F(ProfileLinksTest, StakeAndPrizeFollowTheEquippedGear) {
    auto gear = std::make_shared<ArmData>();
    gear->index = 2;
    gear->loseBonus = 0.1f;
    gear->winBonus = 0.1f;
    data->armDatase[2] = gear;
    user().currentArmIndex = 2;
    GameManager* manager = GameManager::Instance();
    // A loseBonus of 0.1 takes a tenth off the plain stake of 5000 checked at the end: 5000 - 500
    // = 4500.
    EXPECT_EQ(manager->GetMultiPlayBettingPrice(1), 4500);
    manager->MultiWinPrice(1);
    EXPECT_EQ(manager->multiWinPrice, 10800);
    user().currentArmIndex = 0;  // no record: no bonus
    EXPECT_EQ(manager->GetMultiPlayBettingPrice(1), 5000);
}

}  // namespace
}  // namespace rr::test
