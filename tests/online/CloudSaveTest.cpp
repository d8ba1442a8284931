// The cloud copy of the profile through the local backup folder and through our server (a real process).
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>

#include "core/Common.h"
#include "engine/EngineComponents.h"
#include "lobby/LobbyComponents.h"
#include "online/Adapter.h"
#include "online/FirebaseStoregeManager.h"
#include "online/GPGSManager.h"
#include "online/LoginManager.h"
#include "online/OnlineComponents.h"
#include "online/OnlineServices.h"
#include "platform/services/AccountService.h"
#include "platform/services/LocalAccount.h"
#include "platform/services/LocalCloudFolder.h"
#include "platform/services/ServerAccount.h"
#include "platform/services/ServerCloudStorage.h"
#include "profile/Prefs.h"
#include "profile/SecurityPlayerPrefs.h"
#include "profile/Serializer.h"
#include "profile/UserInfo.h"
#include "support/EngineTest.h"
#include "support/ServerProcess.h"
#include "ui/UiComponents.h"

namespace rr::test {
namespace {

// Records the named calls it gets, as a screen waiting for sign-in would.
class CallRecorder : public engine::Component {
  public:
    int calls = 0;
    void Done() { ++calls; }
    static void Reflect(engine::TypeBuilder<CallRecorder>& t) { t.Call("Done", &CallRecorder::Done); }
};

// Reads raw bytes in binary mode, so none is skipped or translated. A file that cannot be opened
// gives an empty vector, not an error.
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The usual path is to start from a saved profile with known values, pick a backend with UseFolder
// or UseServer, and run saves and loads through the storage manager while stepping frames. The
// backend has to be installed before sign-in, because account and storage are reached through the
// installed services.
class CloudSaveTest : public EngineTest {
  protected:
    CloudSaveTest() {
        engine::RegisterEngineComponents();
        ui::RegisterUiComponents();
        RegisterLobbyComponents();
        RegisterOnlineComponents();
        engine::RegisterComponent<CallRecorder>("CallRecorder");
        Prefs::Initialize();
        Common::mainUserInfo = std::make_shared<UserInfo>();
        Common::mainUserInfo->Init();
        Common::mainUserInfo->gold = 1234;
        Common::mainUserInfo->level = 7;
        Common::mainUserInfo->SaveData();
    }
    ~CloudSaveTest() override { Common::mainUserInfo.reset(); }

    // Steps frames, waiting on the services between them, until the condition holds (bounded in frames and
    // real time).
    bool Settle(const std::function<bool()>& done) {
        // Whichever bound is met first ends the wait. A frame is stepped before the condition is
        // looked at, so work queued by the caller gets a chance to run even if the condition
        // already holds.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
        for (int frame = 0; frame < 4000 && std::chrono::steady_clock::now() < deadline; ++frame) {
            Frame();
            if (done()) return true;
            OnlineServices::AwaitResults(10);
        }
        return false;
    }
    bool SignIn() {
        GPGSManager::Instance()->initGPGS();
        // Waits for either answer, so a refused sign-in ends the wait at once instead of running
        // to the deadline. The second check then tells success from failure.
        return Settle([] { return Adapter::isSign() || Adapter::signInFailures() > 0; }) && Adapter::isSign();
    }
    FirebaseStoregeManager& Storage() { return *FirebaseStoregeManager::Instance(); }
    // Starts one load or save and waits for its end. The returned reference points into the
    // manager's lastOutcome, which the next Run resets, so read it before running again.
    const FirebaseStoregeManager::Outcome& Run(bool load) {
        // An outcome left by an earlier run would satisfy the wait below before the new run has
        // finished.
        Storage().lastOutcome.reset();
        if (load)
            Storage().LoadData(nullptr, "", nullptr);
        else
            Storage().SaveData(nullptr, "", false, nullptr);
        EXPECT_TRUE(Settle([this] { return Storage().lastOutcome.has_value() && !Storage().busy(); }));
        static FirebaseStoregeManager::Outcome none;
        return Storage().lastOutcome ? *Storage().lastOutcome : none;
    }
    std::string ProfileText() { return Serializer::ObjectToStringSerialize(*Common::mainUserInfo); }
    // The copy in the preferences, while ProfileText serializes the object in memory. Tests look
    // at both, since a load must change or keep the two together.
    std::string StoredProfile() { return SecurityPlayerPrefs::GetString(UserInfo::saveKey, ""); }
    platform::LocalCloudFolder& UseFolder() {
        auto folder = std::make_unique<platform::LocalCloudFolder>(dataDir / "cloud");
        // Taken before the move below: CloudStorage owns the folder afterwards, and the returned
        // reference is good only as long as that storage stays installed.
        auto* raw = folder.get();
        platform::AccountService::Install(std::make_unique<platform::LocalAccount>());
        platform::CloudStorage::Install(std::move(folder));
        return *raw;
    }
    // Our server with a fresh account, signed in.
    bool UseServer(ServerProcess& server) {
        if (!server.Start(RR_SERVER_BINARY, dataDir / "server")) return false;
        OnlineServices::UseServer(server.address());
        // Empty until the server answers, so no answer and a refused account stay distinct. The
        // last line signs in only after the account was made.
        std::optional<bool> made;
        OnlineServices::CreateAccount("ann", [&](bool ok, std::string) { made = ok; });
        GPGSManager::Instance();
        return Settle([&] { return made.has_value(); }) && *made && SignIn();
    }
};

TEST_F(CloudSaveTest, BackupChangeRestoreGivesTheSavedProfileByteForByte) {
    auto& folder = UseFolder();
    ASSERT_TRUE(SignIn());
    ASSERT_TRUE(Run(false).ok);
    const std::string uid = platform::AccountService::Get().accountId();
    std::vector<std::uint8_t> uploaded = ReadBytes(folder.ContentFile(uid));
    // Taken after the upload, so it already includes the save date. Equality with the uploaded
    // bytes means the date was put into the profile before it was sent, not after.
    const std::string atBackup = ProfileText();
    EXPECT_EQ(FirebaseStoregeManager::GetBytes(atBackup), uploaded)
        << "the copy carries the save date it records";

    // Makes memory and preferences differ from the copy (5 against 1234), so the restore has
    // something to undo in both.
    Common::mainUserInfo->gold = 5;
    Common::mainUserInfo->SaveData();
    const auto& restored = Run(true);
    ASSERT_TRUE(restored.ok) << restored.detail;
    EXPECT_EQ(ProfileText(), atBackup);
    EXPECT_EQ(StoredProfile(), atBackup);
    EXPECT_EQ(Common::mainUserInfo->gold, 1234);
}

TEST_F(CloudSaveTest, LoadWithoutACopyFailsWithTheLoadKeysAndKeepsTheProfile) {
    UseFolder();
    ASSERT_TRUE(SignIn());
    const std::string before = StoredProfile();
    const auto& outcome = Run(true);
    EXPECT_FALSE(outcome.ok);
    // A missing copy carries a different title key from a damaged one, which gives
    // UI_CloudGameLoadFailed.
    EXPECT_EQ(outcome.titleKey, "UI_CloudGameLoadTitle");
    EXPECT_EQ(outcome.descKey, "UI_CloudGameLoadFailedDesc");
    EXPECT_EQ(StoredProfile(), before);
    EXPECT_EQ(Common::mainUserInfo->gold, 1234);
}

// For each row a good copy is uploaded, spoiled on disk, and the load is expected to refuse it.
// The first two rows leave the record alone, so its size or checksum gives them away. In the last
// two the record agrees, so the refusal has to come from the content itself.
TEST_F(CloudSaveTest, DamagedCopiesAreRefusedAndTheProfileKept) {
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        bool mendMeta;  // rewrite the record so size and checksum match the damaged bytes
    };
    // Truncation removes two bytes, a whole character, so the length stays even and the record has
    // to show the loss. The single added byte makes the length odd, which text at two bytes per
    // character cannot have.
    const Case cases[] = {
        {"flipped byte", [](auto& b) { b[10] ^= 1; }, false},
        {"truncated", [](auto& b) { b.resize(b.size() - 2); }, false},
        {"odd length, record agrees", [](auto& b) { b.push_back('A'); }, true},
        {"not a profile, record agrees",
         [](auto& b) {
             // Eight bytes that decode to the text ABCD: the size and checksum will match and the
             // length is even, yet it is no profile.
             b.assign({'A', 0, 'B', 0, 'C', 0, 'D', 0});
         },
         true},
    };
    auto& folder = UseFolder();
    ASSERT_TRUE(SignIn());
    const std::string uid = platform::AccountService::Get().accountId();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Run(false).ok);
        std::vector<std::uint8_t> bytes = ReadBytes(folder.ContentFile(uid));
        c.damage(bytes);
        std::string error;
        ASSERT_TRUE(platform::WriteFileAtomically(folder.ContentFile(uid), bytes, error));
        if (c.mendMeta) {
            auto meta = platform::CloudMeta::FromJson([&] {
                auto raw = ReadBytes(folder.MetaFile(uid));
                return std::string(raw.begin(), raw.end());
            }());
            ASSERT_TRUE(meta);
            meta->size = static_cast<std::int64_t>(bytes.size());
            meta->sha256 = platform::Sha256Hex(bytes);
            // Kept in a variable because the span passed below only views its characters and must
            // not outlive them.
            std::string json = meta->ToJson();
            ASSERT_TRUE(platform::WriteFileAtomically(
                folder.MetaFile(uid),
                std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()), error));
        }
        Common::mainUserInfo->gold = 77;
        Common::mainUserInfo->SaveData();
        const std::string before = StoredProfile();
        const auto& outcome = Run(true);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.titleKey, "UI_CloudGameLoadFailed");
        EXPECT_EQ(StoredProfile(), before);
        EXPECT_EQ(Common::mainUserInfo->gold, 77);
    }
}

TEST_F(CloudSaveTest, SavesAskedForInARowMakeOneUploadOfTheNewest) {
    auto& folder = UseFolder();
    ASSERT_TRUE(SignIn());
    for (int gold : {100, 200, 300}) {
        Common::mainUserInfo->gold = gold;
        Common::mainUserInfo->SaveData();
        Storage().SaveData(nullptr, "", true, nullptr);
    }
    ASSERT_TRUE(Settle([this] { return Storage().lastOutcome.has_value() && !Storage().busy(); }));
    EXPECT_TRUE(Storage().lastOutcome->ok);
    const std::string uid = platform::AccountService::Get().accountId();
    auto raw = ReadBytes(folder.MetaFile(uid));
    auto meta = platform::CloudMeta::FromJson(std::string(raw.begin(), raw.end()));
    ASSERT_TRUE(meta);
    // Generation 1 together with gold 300 means the copy was stored once and from the last state.
    // Uploads of 100 or 200 before it would have raised the generation.
    EXPECT_EQ(meta->generation, 1);
    EXPECT_EQ(meta->gold, 300);
}

TEST_F(CloudSaveTest, AFortyCharacterTextTravelsAsEightyBytes) {
    const std::string text(40, 'Q');
    std::vector<std::uint8_t> bytes = FirebaseStoregeManager::GetBytes(text);
    ASSERT_EQ(bytes.size(), 80u);
    EXPECT_EQ(bytes[0], 'Q');
    // Low byte first: 'Q' is followed by a zero byte, so 40 characters make 40 * 2 = 80 bytes.
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(FirebaseStoregeManager::GetString(bytes), text);

    ServerProcess server;
    ASSERT_TRUE(UseServer(server));
    std::optional<platform::CloudResult> stored;
    const std::string uid = platform::AccountService::Get().accountId();
    // Goes past the storage manager, so the server gets the bare text instead of a profile.
    // Expected generation 0 fits an account that has no copy yet.
    platform::CloudStorage::Get().Upload(uid, bytes, {}, 0, [&](platform::CloudResult r) { stored = r; });
    ASSERT_TRUE(Settle([&] { return stored.has_value(); }));
    ASSERT_EQ(stored->status, platform::CloudStatus::Ok) << stored->error;
    EXPECT_EQ(stored->meta.size, 80);
    std::optional<platform::CloudResult> fetched;
    platform::CloudStorage::Get().Download(uid, [&](platform::CloudResult r) { fetched = r; });
    ASSERT_TRUE(Settle([&] { return fetched.has_value(); }));
    EXPECT_EQ(fetched->content, bytes);
}

TEST_F(CloudSaveTest, TheServerRefusesAStaleGenerationAndAWrongToken) {
    ServerProcess server;
    ASSERT_TRUE(UseServer(server));
    const std::string uid = platform::AccountService::Get().accountId();
    std::vector<std::uint8_t> bytes = FirebaseStoregeManager::GetBytes("AAAA");
    std::vector<platform::CloudStatus> results;
    // Generation 0 matches the empty account and the copy becomes 1; 0 again is behind and gives
    // Conflict; 1 matches, which also shows that the refused upload did not move the count.
    for (std::int64_t expected : {0, 0, 1}) {
        std::optional<platform::CloudResult> r;
        platform::CloudStorage::Get().Upload(uid, bytes, {}, expected,
                                             [&](platform::CloudResult x) { r = x; });
        ASSERT_TRUE(Settle([&] { return r.has_value(); }));
        results.push_back(r->status);
    }
    EXPECT_EQ(results, (std::vector{platform::CloudStatus::Ok, platform::CloudStatus::Conflict,
                                    platform::CloudStatus::Ok}));

    // Another token for the same id: signing in and reading the copy are refused.
    std::string token = SecurityPlayerPrefs::GetString(OnlineServices::serverTokenKey, "");
    ASSERT_FALSE(token.empty());
    // Changes just the last character, and to one it was not: 0 becomes 1 and anything else
    // becomes 0. The length stays the same, so the token is wrong only in value.
    token.back() = token.back() == '0' ? '1' : '0';
    auto connection = std::make_shared<platform::ServerConnection>(server.address());
    platform::AccountService::Install(std::make_unique<platform::ServerAccount>(connection, uid, token));
    platform::CloudStorage::Install(std::make_unique<platform::ServerCloudStorage>(connection));
    std::optional<bool> signedIn;
    platform::AccountService::Get().SignIn(true, [&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(Settle([&] { return signedIn.has_value(); }));
    EXPECT_FALSE(*signedIn);
    std::optional<platform::CloudResult> read;
    // Asked for although sign-in failed, to check that the copy stays out of reach even when the
    // caller carries on regardless.
    platform::CloudStorage::Get().Download(uid, [&](platform::CloudResult r) { read = r; });
    ASSERT_TRUE(Settle([&] { return read.has_value(); }));
    EXPECT_EQ(read->status, platform::CloudStatus::Failed);
    EXPECT_TRUE(read->content.empty());
}

TEST_F(CloudSaveTest, AFailedSignInCallsBackAndLeavesNoSaveWaitingForALaterOne) {
    ServerProcess server;
    ASSERT_TRUE(server.Start(RR_SERVER_BINARY, dataDir / "server"));
    // No account kept for this server: sign-in fails.
    OnlineServices::UseServer(server.address());
    engine::Node* screen = engine.CreateNode("Screen");
    auto* recorder = screen->AddComponent<CallRecorder>();
    LoginManager::Instance()->LoginCheck(nullptr, screen, "Done", false);
    // The call comes on failure as well, so a waiting screen is not left hanging. It has to ask
    // isSign which way it went.
    ASSERT_TRUE(Settle([&] { return recorder->calls > 0; }));
    EXPECT_FALSE(Adapter::isSign());

    const auto& outcome = Run(false);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.titleKey, "UI_CloudGameSaveTitle");
    // With no direct call left pending, a later successful sign-in does not start this refused
    // save by itself.
    EXPECT_EQ(Storage().directCall, FirebaseStoregeManager::DirectCall::None);
}

TEST_F(CloudSaveTest, AServerKilledMidUploadShowsTheFailureAndTheProfileSurvives) {
    ServerProcess server;
    ASSERT_TRUE(UseServer(server));
    const std::string before = StoredProfile();
    // Stopping freezes the process with its sockets open, so the upload hangs unanswered and busy
    // can be observed before the kill.
    server.Signal(SIGSTOP);
    Storage().lastOutcome.reset();
    Storage().SaveData(nullptr, "", false, nullptr);
    Frames(3);
    EXPECT_TRUE(Storage().busy());
    server.Stop(SIGKILL);
    ASSERT_TRUE(Settle([this] { return Storage().lastOutcome.has_value() && !Storage().busy(); }));
    EXPECT_FALSE(Storage().lastOutcome->ok);
    EXPECT_EQ(Storage().lastOutcome->titleKey, "UI_CloudGameSaveFailed");
    EXPECT_EQ(StoredProfile(), before);
    EXPECT_EQ(Common::mainUserInfo->saveDate, 0) << "no save date without a saved copy";
}

TEST_F(CloudSaveTest, ServerBackupAndRestoreRoundTripAndBoardsKeepTheBest) {
    ServerProcess server;
    ASSERT_TRUE(UseServer(server));
    ASSERT_TRUE(Run(false).ok);
    const std::string atBackup = ProfileText();
    Common::mainUserInfo->gold = 1;
    Common::mainUserInfo->SaveData();
    ASSERT_TRUE(Run(true).ok);
    EXPECT_EQ(ProfileText(), atBackup);

    // Counts successes, so reaching 2 means the lower score of 20 was accepted too. The board
    // still keeps the best: one entry for the account, with 50.
    int answered = 0;
    for (std::int64_t value : {50, 20})
        platform::AccountService::Get().ReportScore("stage_experience", value,
                                                    [&](bool ok) { answered += ok; });
    ASSERT_TRUE(Settle([&] { return answered == 2; }));
    std::vector<platform::ScoreEntry> entries;
    bool fetched = false;
    platform::AccountService::Get().FetchScores("stage_experience", [&](bool ok, auto list) {
        fetched = ok;
        entries = list;
    });
    ASSERT_TRUE(Settle([&] { return fetched; }));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, 50);
    EXPECT_TRUE(entries[0].isMine);
}

}  // namespace
}  // namespace rr::test
