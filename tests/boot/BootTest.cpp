/*
 * Tests the start of the game: the intro's screen fit and dot count as plain functions, the intro
 * scene run on real assets, and purchases granted to the user profile. IntroTest registers the
 * components and resets the static state that would otherwise leak from one test to the next;
 * GrantTest adds the game data and a receipts file. A payment travels from the LocalPurchases
 * store through InappListener into Common::mainUserInfo. Restarts are played out by building a new
 * store on the same file and loading the profile again, so that only what was saved counts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "boot/BootComponents.h"
#include "boot/BootLinks.h"
#include "boot/InappListener.h"
#include "boot/IntroLoading.h"
#include "boot/VantrelScene.h"
#include "core/Common.h"
#include "core/CoreComponents.h"
#include "data/GameDataBase.h"
#include "engine/Paths.h"
#include "lobby/LobbyComponents.h"
#include "lobby/PopupDialogController.h"
#include "platform/services/LocalPurchases.h"
#include "platform/services/ServiceScreen.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "text/LocalStringDatabase.h"
#include "text/TextComponents.h"
#include "ui/Label.h"
#include "ui/UiComponents.h"
#include "ui/UiRoot.h"

namespace rr::test {
namespace {

TEST(IntroFit, TallScreensFitWidthWithALargerBackground) {
    struct Case {
        float width, height;
        bool notched;
        bool fitWidth;
        float background;
        glm::vec2 shift;
    };
    // The limit is height over width above 16/9: at a width of 1080 that is exactly 1920, so 1921
    // already fits width. The tablet, at 1.33, stays well below.
    const Case cases[] = {
        {1080, 2400, false, true, 1.2f, {0, 0}},   // 2.22: taller than 16:9
        {1080, 1920, false, false, 1.0f, {0, 0}},  // exactly 16:9 is not taller
        {1080, 1921, false, true, 1.2f, {0, 0}},   {1536, 2048, false, false, 1.0f, {0, 0}},  // a tablet
        {1080, 1920, true, true, 1.2f, {0, -100}},  // a notch always fits width and clears the corner
    };
    for (const Case& c : cases) {
        // Names the failing row by its screen size, since the checks below are shared by all rows.
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << (c.notched ? " notched" : ""));
        IntroLoading::Fit fit = IntroLoading::ChooseFit(c.width, c.height, c.notched);
        EXPECT_EQ(fit.fitWidth, c.fitWidth);
        EXPECT_FLOAT_EQ(fit.backgroundScale, c.background);
        EXPECT_EQ(fit.topRightShift, c.shift);
    }
}

TEST(IntroDots, OneTwoThreeDotsThenAgain) {
    struct Case {
        double t;
        int dots;
    };
    // The values match the time modulo 3, rounded up: 1.01 gives 2, 3.5 becomes 0.5 and gives 1,
    // and an exact 3.0 falls back to 0.
    const Case cases[] = {{0.0, 0},  {0.1, 1}, {1.0, 1}, {1.01, 2}, {2.0, 2}, {2.01, 3},
                          {2.99, 3}, {3.0, 0}, {3.5, 1}, {4.5, 2},  {5.5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(IntroLoading::DotCount(c.t), c.dots);
    }
}

// The real intro scene on a fresh engine, with the whole game data of the assets.
class IntroTest : public EngineTest {
  protected:
    IntroTest() {
        ui::RegisterUiComponents();
        RegisterCoreComponents();
        RegisterTextComponents();
        RegisterLobbyComponents();
        RegisterBootComponents();
        // A ratio of 2.22, taller than 16:9, so the intro takes the branch that fits width and
        // enlarges the background to 1.2.
        platform.SetScreenSize(1080, 2400);
        // These statics outlive the engine of a single test, so each test puts them back to the
        // state of a first start.
        IntroLoading::isFirst = true;
        BootReport::Get() = {};
        Common::mainUserInfo.reset();
    }
    // Drops the profile and texts, and undoes the assets folder that the broken-data test points
    // elsewhere.
    ~IntroTest() override {
        Common::mainUserInfo.reset();
        LocalStringDatabase::Clear();
        engine::Paths::SetAssetsDir({});
    }
    // Gives null when the scene holds no IntroLoading, so callers assert on the result before
    // using it.
    IntroLoading* LoadIntro() {
        EXPECT_TRUE(engine.LoadScene("0_Intro"));
        return engine.FindObjectOfType<IntroLoading>();
    }
    // A missing node yields a marker text, so a wrong path shows up as a readable mismatch and not
    // as a crash.
    std::string Text(const char* path) {
        engine::Node* node = engine.FindNode(path);
        return node != nullptr ? node->GetComponent<ui::Label>()->GetText() : "(missing)";
    }
};

TEST_F(IntroTest, LoadingDotsCycleEveryOneAndAHalfSeconds) {
    IntroLoading* intro = LoadIntro();
    ASSERT_NE(intro, nullptr);
    platform.RunSeconds(2.0f);  // the loading starts after 2 s
    const std::string base = LocalStringDatabase::GetString("Intro_Loading1");
    ASSERT_FALSE(base.empty());
    std::vector<std::string> seen;
    for (int frame = 0; frame < 90 * 2; ++frame) {  // 3 s at 60 frames a second
        Frame();
        std::string text = Text("UI Root/Center/InitLoadingUIGroup/LoadingLabel");
        // Keeps a text only when it differs from the last one, which turns 180 frames into the
        // sequence of dot states.
        if (seen.empty() || seen.back() != text) seen.push_back(text);
    }
    // Two cycles of three states fit into the three seconds, hence at least six entries.
    ASSERT_GE(seen.size(), 6u);
    // The length beyond the base text is the number of dots. The formula leads 1 to 2, 2 to 3 and
    // 3 back to 1, and also lets a sequence begin with 0.
    for (std::size_t i = 0; i + 1 < seen.size(); ++i)
        EXPECT_EQ(seen[i + 1].size() - base.size(), (seen[i].size() - base.size()) % 3 + 1) << i;
}

TEST_F(IntroTest, FitsTheScreenAndShowsTheVersion) {
    IntroLoading* intro = LoadIntro();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->uiRoot->fitWidth);
    EXPECT_FLOAT_EQ(intro->BG->localScale().x, 1.2f);
    const std::string version = Text("UI Root/TopRightAnchor/VersionLabel");
    // Searching backwards from position 0 can match only at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(version.rfind("VER.", 0), 0u) << version;
    EXPECT_NE(version.find(' '), std::string::npos);
    EXPECT_EQ(engine.time().targetFrameRate, 35);
}

TEST_F(IntroTest, ThePrivacyButtonDoesNotStartTheLoadingASecondTime) {
    IntroLoading* intro = LoadIntro();
    ASSERT_NE(intro, nullptr);
    // Asking both before and after the timer covers the two moments at which the button could set
    // off an extra loading; the count must stay at 1.
    intro->OnCheckGDPR();  // before the timer
    platform.RunSeconds(2.5f);
    intro->OnCheckGDPR();  // after it
    intro->OnAgreeGDPR();
    EXPECT_EQ(intro->loadingStarts(), 1);
    // Long enough for the intro to finish, so that a second run or a second advert registration
    // would show in the report.
    platform.RunSeconds(4.0f);
    EXPECT_EQ(BootReport::Get().introRuns, 1);
    EXPECT_EQ(BootReport::Get().advertCallbackRegistrations, 1);
}

TEST_F(IntroTest, AFailedDataLoadShowsAnErrorAndStops) {
    // A copy of the content whose data file is cut short.
    std::filesystem::path assets = FreshDir("assets-broken");
    // Read before SetAssetsDir redirects the path, as the copies below need the real folder.
    const std::filesystem::path real = engine::Paths::AssetsDir();
    for (const char* folder : {"Scenes", "Prefabs/UI", "Graphics/Sprite", "Sound"}) {
        // Only the parent is made here, for example Prefabs for Prefabs/UI; the recursive copy
        // creates the last folder itself.
        std::filesystem::create_directories((assets / folder).parent_path());
        std::filesystem::copy(real / folder, assets / folder, std::filesystem::copy_options::recursive);
    }
    std::filesystem::create_directories(assets / "Data");
    std::filesystem::copy(real / "Data/localString.json", assets / "Data/localString.json");
    std::filesystem::copy(real / "Data/iso3166-1.json", assets / "Data/iso3166-1.json");
    // An array that is never closed, so parsing must fail. The temporary stream closes at the end
    // of the statement, which puts the text on disk before the intro reads it.
    std::ofstream(assets / "Data/data.json") << "{\"StageData\": [";
    engine::Paths::SetAssetsDir(assets);

    IntroLoading* intro = LoadIntro();
    ASSERT_NE(intro, nullptr);
    platform.RunSeconds(12.0f);
    EXPECT_TRUE(intro->loadFailed());
    EXPECT_EQ(engine.activeSceneName(), "0_Intro");  // no empty lobby
    EXPECT_FALSE(Common::mainUserInfo);              // nothing was loaded or saved over
    auto* box = engine.FindObjectOfType<PopupDialogController>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleLabel->GetText(), LocalStringDatabase::GetString("Intro_DataLoadFailTitle"));
    // The box's confirm button is tied to KillProcess, not to a way on into the game.
    EXPECT_EQ(box->confirmEventFuncName, "KillProcess");
}

// The store's grants, with the real data and a profile in a fresh data folder.
class GrantTest : public IntroTest {
  protected:
    // The game data comes first because the pack totals and the grants are looked up in it. All
    // stores of a test share this one receipts file.
    GrantTest() {
        GameDataBase::GetInstance()->LoadData();
        receiptsFile = dataDir / "receipts.json";
    }
    // Every call builds a new store and a new listener over the same file, as a restart would, so
    // nothing remembered in memory can prevent a second grant.
    std::unique_ptr<platform::LocalPurchases> NewStore() {
        auto store = std::make_unique<platform::LocalPurchases>(receiptsFile);
        store->Initialize(VantrelScene::INAPP_PIDS(), {}, std::make_shared<InappListener>());
        return store;
    }
    // Replaces the profile in memory with the saved one; a change that was not saved is lost, just
    // as after a kill.
    void LoadProfile() {
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->LoadData();
    }
    int Cash() const { return Common::mainUserInfo->cash; }
    // Taken from the shop data, so the expected amounts follow the data when prices or bonuses
    // change.
    int PackTotal(const char* id) const {
        return GameDataBase::GetInstance()->GetShopDataByItemID(id)->totalValue();
    }
    std::filesystem::path receiptsFile;
};

TEST_F(GrantTest, APaidReceiptIsGrantedOnceHoweverOftenItIsDelivered) {
    LoadProfile();
    const int before = Cash();
    auto store = NewStore();
    // Settles the purchase at once, without the confirmation screen that the cancel test goes
    // through.
    store->nextOutcome = platform::LocalPurchases::Outcome::Buy;
    ASSERT_TRUE(store->Purchase("duvelkorn_cash_3000"));
    EXPECT_EQ(Cash(), before + PackTotal("duvelkorn_cash_3000"));
    // Both ways of delivering again are tried, and neither may add cash for the receipt already
    // marked as granted.
    store->Restore();
    store->DeliverPending();
    EXPECT_EQ(Cash(), before + PackTotal("duvelkorn_cash_3000"));
    ASSERT_EQ(store->receipts().receipts().size(), 1u);
    EXPECT_TRUE(store->receipts().receipts()[0].granted);
    // The grant reached the saved profile, not only memory.
    LoadProfile();
    EXPECT_EQ(Cash(), before + PackTotal("duvelkorn_cash_3000"));
}

TEST_F(GrantTest, ARestoreBeforeTheProfileExistsWaitsForIt) {
    auto paid = NewStore();
    // Records the payment without delivering it. Dropping the store then leaves the file as the
    // only trace of it.
    ASSERT_NE(paid->RecordPayment("duvelkorn_cash_5000"), nullptr);
    paid.reset();

    auto store = NewStore();
    store->Restore();  // the splash restores before the intro has loaded a profile
    EXPECT_FALSE(Common::mainUserInfo);
    // Without a profile there is nowhere to put the cash, so the receipt must stay ungranted and
    // not be used up.
    EXPECT_EQ(store->receipts().Ungranted().size(), 1u);
    LoadProfile();
    const int before = Cash();
    store->DeliverPending();
    EXPECT_EQ(Cash(), before + PackTotal("duvelkorn_cash_5000"));
    EXPECT_TRUE(store->receipts().Ungranted().empty());
}

TEST_F(GrantTest, AKillBetweenPaymentAndGrantGrantsOnceAtTheNextStart) {
    // Killed right after paying: the receipt is on disk, the profile has nothing yet.
    LoadProfile();
    const int before = Cash();
    // The temporary store is gone after this statement, which stands for the kill right after
    // payment.
    NewStore()->RecordPayment("duvelkorn_cash_10000");
    // Next start.
    LoadProfile();
    auto store = NewStore();
    store->DeliverPending();
    EXPECT_EQ(Cash(), before + PackTotal("duvelkorn_cash_10000"));

    // Killed after the grant was saved but before the receipt was marked: no second grant.
    const platform::PurchaseReceipt* again = store->RecordPayment("duvelkorn_cash_3000");
    ASSERT_NE(again, nullptr);
    InappListener listener;
    // Calling the listener directly grants and saves the profile but does not mark the store's
    // receipt, which is exactly the gap between the two saves.
    EXPECT_EQ(listener.OnPurchaseComplete(*again), platform::GrantResult::Granted);
    const int granted = Cash();
    LoadProfile();
    auto restarted = NewStore();
    // The file still calls the receipt ungranted, so the next delivery really does offer it a
    // second time.
    ASSERT_EQ(restarted->receipts().Ungranted().size(), 1u);
    restarted->DeliverPending();
    // The saved profile already counts this transaction, so the cash stays as it was, while the
    // receipt is marked and not offered again.
    EXPECT_EQ(Cash(), granted);
    EXPECT_TRUE(restarted->receipts().Ungranted().empty());
}

TEST_F(GrantTest, APackageGrantsEveryPartAndUnknownProductsGrantNothing) {
    LoadProfile();
    // A full copy, because the purchase changes the live profile that the reference below points
    // to.
    UserInfo before = *Common::mainUserInfo;
    const PackageData* pack = GameDataBase::GetInstance()->GetPackageDataByItemID("duvelkorn_upack_30000");
    ASSERT_NE(pack, nullptr);
    auto store = NewStore();
    store->nextOutcome = platform::LocalPurchases::Outcome::Buy;
    store->Purchase("duvelkorn_upack_30000");
    const UserInfo& after = *Common::mainUserInfo;
    EXPECT_TRUE(after.package[static_cast<std::size_t>(pack->index)]);
    EXPECT_EQ(after.gold, before.gold + pack->goldvalue);
    EXPECT_EQ(after.cash, before.cash + pack->cashvalue);
    EXPECT_EQ(after.noWindItemCount, before.noWindItemCount + pack->winditemvalue);
    EXPECT_EQ(after.zoomItemCount, before.zoomItemCount + pack->zoomitemvalue);

    InappListener listener;
    const int cash = after.cash;
    // A product that the game data does not know is answered with Unknown, not Granted, and the
    // cash stays the same.
    EXPECT_EQ(listener.OnPurchaseComplete({"tx-unknown", "gold_pack_0", false}),
              platform::GrantResult::Unknown);
    EXPECT_EQ(Common::mainUserInfo->cash, cash);
}

TEST_F(GrantTest, TheTestStoreSaysNoMoneyIsChargedAndReportsACancel) {
    LoadProfile();
    std::vector<std::string> outcomes;
    // The hook is static and captures a local vector by reference, so it has to be cleared before
    // the test ends.
    InappListener::Shop() = [&](const std::string& id, InappListener::Outcome o) {
        outcomes.push_back(id + (o == InappListener::Outcome::Cancelled ? " cancelled" : " other"));
    };
    platform.SetScreenSize(720, 1280);
    auto store = NewStore();
    store->SetLocalPrices({{"duvelkorn_cash_3000", "$2.99"}});
    const int before = Cash();
    // No outcome is set beforehand, so this opens the confirmation screen; true means the purchase
    // has begun, not that it is paid.
    ASSERT_TRUE(store->Purchase("duvelkorn_cash_3000"));
    EXPECT_FALSE(store->Purchase("duvelkorn_cash_5000"));  // one confirmation at a time
    Frame();
    EXPECT_NE(Text("TestStoreScreen/Note").find("No money is charged"), std::string::npos);
    EXPECT_EQ(Text("TestStoreScreen/Price"), "$2.99");
    engine::Node* cancel = engine.FindNode("TestStoreScreen/CancelButton");
    ASSERT_NE(cancel, nullptr);
    // Goes through real input: the button's place is turned into a screen point and tapped.
    platform.Tap(platform::ServiceScreen::ScreenPoint(*cancel));
    Frames(3);
    // Exactly one entry, so the refused second purchase reported nothing to the shop.
    EXPECT_EQ(outcomes, std::vector<std::string>{"duvelkorn_cash_3000 cancelled"});
    EXPECT_EQ(Cash(), before);
    // A cancel leaves no receipt, so a later delivery has nothing to grant.
    EXPECT_TRUE(store->receipts().receipts().empty());
    InappListener::Shop() = nullptr;
}

}  // namespace
}  // namespace rr::test
