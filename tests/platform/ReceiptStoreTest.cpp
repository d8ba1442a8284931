/*
 * Checks that ReceiptStore keeps purchase receipts across a save and a reload, and that it loses
 * nothing when a file is damaged or a write fails. The tests use real files in a directory of
 * their own and compare contents byte for byte. Changes made by Add and MarkGranted are in memory
 * until Save writes them, so persistence is checked by loading a second store from the same path.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/services/ReceiptStore.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using platform::PurchaseReceipt;
using platform::ReceiptStore;

std::string ReadAll(const std::filesystem::path& file) {
    // Binary mode here and in Write keeps line endings untouched, so that the text read back can
    // be compared exactly.
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void Write(const std::filesystem::path& file, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a store opens it.
    std::ofstream(file, std::ios::binary) << text;
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        out.push_back(entry.path().filename());
    // A directory iterator gives entries in no set order, so they are sorted to make the
    // comparison stable.
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ReceiptStore, ReceiptsSurviveAReloadAndNoTemporaryFileIsLeft) {
    std::filesystem::path dir = FreshDir("receipts");
    ReceiptStore store(dir / "receipts.json");
    // No receipts have been saved at this path yet, and Load must still succeed: a missing file is
    // a first start, not damage.
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.Add({"t1", "duvelkorn_cash_3000", false}));
    ASSERT_TRUE(store.Add({"t2", "duvelkorn_upack_30000", false}));
    ASSERT_TRUE(store.MarkGranted("t1"));
    ASSERT_TRUE(store.Save());

    ReceiptStore again(dir / "receipts.json");
    ASSERT_TRUE(again.Load());
    ASSERT_EQ(again.receipts().size(), 2u);
    EXPECT_TRUE(again.Find("t1")->granted);
    ASSERT_EQ(again.Ungranted().size(), 1u);
    EXPECT_EQ(again.Ungranted()[0].productId, "duvelkorn_upack_30000");
    EXPECT_EQ(Files(dir), std::vector<std::filesystem::path>{"receipts.json"});
}

TEST(ReceiptStore, ATransactionIdIsTakenOnce) {
    ReceiptStore store(FreshDir("receipts") / "receipts.json");
    EXPECT_TRUE(store.Add({"t1", "a", false}));
    // A repeated id is refused and leaves the first receipt as it was, so the product stays "a".
    // An empty id is refused as well.
    EXPECT_FALSE(store.Add({"t1", "b", false}));
    EXPECT_FALSE(store.Add({"", "c", false}));
    ASSERT_EQ(store.receipts().size(), 1u);
    EXPECT_EQ(store.receipts()[0].productId, "a");
    EXPECT_FALSE(store.MarkGranted("unknown"));
}

TEST(ReceiptStore, ADamagedFileIsKeptAsideWholeAndTheStoreStartsEmpty) {
    // The last text holds one valid receipt before the stray 7. It shows that a single bad entry
    // rejects the whole file, including the entries already read.
    const char* damaged[] = {
        "{\"receipts\": [",                                                     // cut short
        "[1, 2]",                                                               // not an object
        "{\"version\": 1}",                                                     // no list
        "{\"receipts\": [{\"transactionId\": \"t1\", \"productId\": \"p\"}]}",  // no granted flag
        "{\"receipts\": [{\"transactionId\": \"\", \"productId\": \"p\", \"granted\": false}]}",  // no id
        "{\"receipts\": [{\"transactionId\": \"t1\", \"productId\": \"p\", \"granted\": false}, 7]}",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        std::filesystem::path dir = FreshDir("receipts-damaged");
        Write(dir / "receipts.json", text);
        ReceiptStore store(dir / "receipts.json");
        EXPECT_FALSE(store.Load());
        EXPECT_TRUE(store.receipts().empty());  // never half-applied
        ASSERT_FALSE(store.keptAside().empty());
        EXPECT_EQ(ReadAll(store.keptAside()), text);
        // The damaged file is moved and not copied, which leaves the normal path free for the next
        // save.
        EXPECT_FALSE(std::filesystem::exists(dir / "receipts.json"));
        // The store goes on working with a fresh file beside the kept copy.
        ASSERT_TRUE(store.Add({"t9", "p", false}));
        ASSERT_TRUE(store.Save());
        ReceiptStore again(dir / "receipts.json");
        EXPECT_TRUE(again.Load());
        EXPECT_NE(again.Find("t9"), nullptr);
        // Saving and reloading the fresh file must not remove the kept copy.
        EXPECT_TRUE(std::filesystem::exists(store.keptAside()));
    }
}

TEST(ReceiptStore, ASaveThatCannotBeWrittenSaysWhyAndKeepsTheOldFile) {
    std::filesystem::path dir = FreshDir("receipts-blocked");
    ReceiptStore store(dir / "receipts.json");
    ASSERT_TRUE(store.Add({"t1", "p", false}));
    ASSERT_TRUE(store.Save());
    const std::string before = ReadAll(dir / "receipts.json");
    // A folder where the temporary file would go makes the write fail.
    std::filesystem::create_directory(dir / ("receipts.json.tmp-" + std::to_string(::getpid())));
    // This makes the contents in memory differ from the file, so an unchanged file afterwards
    // proves that the failed save did not touch it.
    ASSERT_TRUE(store.MarkGranted("t1"));
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.lastError().empty());
    EXPECT_EQ(ReadAll(dir / "receipts.json"), before);
}

}  // namespace
}  // namespace rr::test
