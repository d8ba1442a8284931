/*
 * Pins down the format of the encrypted string store, so that saved entries stay readable. A key
 * becomes a salted hash used as the entry name, and a value is encrypted together with a hash of
 * itself and stored as Base64. ReadString tells valid, missing and damaged entries apart, while
 * GetString and the number getters turn the last two into the caller's default. The tests use
 * store() to plant or alter raw entries beneath that layer.
 */
#include "profile/SecurityPlayerPrefs.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>

#include "engine/Preferences.h"
#include "profile/StoreSecrets.h"
#include "profile/StoreTestHelpers.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

using Entry = SecurityPlayerPrefs::Entry;

class SecurityPlayerPrefsTest : public EngineTest {
  protected:
    engine::Preferences& store() { return engine.preferences(); }
    std::string& StoredText(std::string_view key) {
        text_ = store().GetString(SecurityPlayerPrefs::EntryName(key));
        return text_;
    }

  private:
    std::string text_;
};

TEST_F(SecurityPlayerPrefsTest, RoundTripLeavesNoPlainKeyOrValueInTheRawStore) {
    ASSERT_TRUE(SecurityPlayerPrefs::SetString("k", "hello"));
    EXPECT_EQ(SecurityPlayerPrefs::GetString("k", ""), "hello");
    // A different default gives the same answer, so the value really comes from the store.
    EXPECT_EQ(SecurityPlayerPrefs::GetString("k", "other"), "hello");

    std::string raw = RawStoreText();  // SetString saved the store to disk
    EXPECT_EQ(raw.find("hello"), std::string::npos);
    auto entries = RawStoreEntries();
    // One entry per key: the hash travels inside the encrypted value, not in entries of its own as
    // in the settings store.
    ASSERT_EQ(entries.size(), 1u);
    for (const auto& [name, value] : entries.items()) {
        EXPECT_NE(name, "k");
        EXPECT_EQ(name, SecurityPlayerPrefs::EntryName("k"));
        EXPECT_EQ(value.dump().find("hello"), std::string::npos);
    }
}

TEST_F(SecurityPlayerPrefsTest, EntryNamesAreSaltedHashes) {
    std::string name = SecurityPlayerPrefs::EntryName("OrlenvaleUserinfo");
    EXPECT_EQ(name.size(), 32u);
    EXPECT_EQ(name.find_first_not_of("0123456789abcdef"), std::string::npos);
    // Salted: not the plain MD5 of the key.
    EXPECT_NE(name, SecurityPlayerPrefs::MakeHash("OrlenvaleUserinfo"));
    // The two keys differ only in the case of the last letter, so names are case-sensitive.
    EXPECT_NE(name, SecurityPlayerPrefs::EntryName("OrlenvaleUserinfO"));
}

// Derived straight from the build's key file with OpenSSL, so that stores stay readable across versions.
std::vector<std::uint8_t> Pbkdf2(std::string_view passPhrase, int length) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(length));
    const auto& salt = StoreSecrets::Salt();
    // The 8 salt bytes and 1000 rounds are part of the format: with other numbers the derived
    // names and keys would no longer match stored entries.
    PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()), salt.data(), 8, 1000,
                           length, out.data());
    return out;
}

TEST_F(SecurityPlayerPrefsTest, KeyMaterialIsPbkdf2OfThePassPhrasesWithTheSalt) {
    auto forKey = Pbkdf2(StoreSecrets::PassPhraseA(), 16);
    std::string saltForKey = SecurityPlayerPrefs::ToBase64(forKey);
    // 16 bytes fill six Base64 groups of four characters, the last one padded: 24 in all. The name
    // hashes the key followed by this text, not by the raw bytes.
    ASSERT_EQ(saltForKey.size(), 24u);
    EXPECT_EQ(SecurityPlayerPrefs::EntryName("k"), SecurityPlayerPrefs::MakeHash("k" + saltForKey));

    // Key and IV come from one derivation. A separate call for 16 bytes would start the stream
    // again and return the first half of the key as the IV.
    auto stream = Pbkdf2(StoreSecrets::PassPhraseB(), 48);  // key: bytes 0-31, IV: bytes 32-47
    std::string plain = "hello";
    std::vector<std::uint8_t> expected(32);
    int n = 0;
    int tail = 0;
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, stream.data(), stream.data() + 32);
    EVP_EncryptUpdate(ctx, expected.data(), &n, reinterpret_cast<const unsigned char*>(plain.data()), 5);
    EVP_EncryptFinal_ex(ctx, expected.data() + n, &tail);
    EVP_CIPHER_CTX_free(ctx);
    // Five bytes fill no block, so the update step writes 0 bytes and the final step writes one
    // padded block of 16, which leaves 16 of the 32 reserved.
    expected.resize(static_cast<std::size_t>(n + tail));
    EXPECT_EQ(SecurityPlayerPrefs::Encrypt(plain), SecurityPlayerPrefs::ToBase64(expected));
}

TEST_F(SecurityPlayerPrefsTest, MakeHashIsLowercaseHexMd5OfUtf8) {
    EXPECT_EQ(SecurityPlayerPrefs::MakeHash(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(SecurityPlayerPrefs::MakeHash("hello"), "5d41402abc4b2a76b9719d911017c592");
    // The hash runs over the three UTF-8 bytes, so another text encoding would give another
    // digest.
    EXPECT_EQ(SecurityPlayerPrefs::MakeHash("\xed\x95\x9c"),
              "f7ad7dea32e2e9f801a2e8472e4089a5");  // a Korean syllable in UTF-8
}

TEST_F(SecurityPlayerPrefsTest, EmptyOrMissingValueReadsAsTheDefault) {
    EXPECT_EQ(SecurityPlayerPrefs::GetString("never", "fallback"), "fallback");
    // An empty string can be stored but can't be told from an absent entry afterwards: even
    // ReadString calls it missing.
    SecurityPlayerPrefs::SetString("k", "");
    EXPECT_EQ(SecurityPlayerPrefs::GetString("k", "fallback"), "fallback");
    std::string value;
    EXPECT_EQ(SecurityPlayerPrefs::ReadString("k", value), Entry::Missing);
}

TEST_F(SecurityPlayerPrefsTest, EveryAlteredCharacterMakesTheEntryReadAsDamaged) {
    SecurityPlayerPrefs::SetString("k", "a profile that matters");
    const std::string original = store().GetString(SecurityPlayerPrefs::EntryName("k"));
    ASSERT_FALSE(original.empty());
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Starts from the original each time, so exactly one character differs.
        std::string altered = original;
        // 'A' becomes 'B' and anything else becomes 'A', so the replacement is a real change at
        // each position. It may spoil the Base64, the padding or the hashed text, and the outcome
        // has to be the same.
        altered[at] = altered[at] == 'A' ? 'B' : 'A';
        store().SetString(SecurityPlayerPrefs::EntryName("k"), altered);
        std::string value;
        EXPECT_EQ(SecurityPlayerPrefs::ReadString("k", value), Entry::Damaged) << "character " << at;
        EXPECT_EQ(SecurityPlayerPrefs::GetString("k", "default"), "default") << "character " << at;
    }
}

TEST_F(SecurityPlayerPrefsTest, ForeignEntriesUnderTheHashedNameAreDamaged) {
    const std::string name = SecurityPlayerPrefs::EntryName("k");
    // Each case breaks a different condition. "aGVsbG8=" is good Base64 but decodes to the five
    // bytes of "hello", which is no whole cipher block. The last two decrypt properly and are
    // caught by the hash alone.
    struct Case {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"not Base64", [&] { store().SetString(name, "%%%%"); }},
        {"Base64 of no cipher text", [&] { store().SetString(name, "aGVsbG8="); }},
        {"an int entry", [&] { store().SetInt(name, 7); }},
        {"cipher text of a value without its hash",
         [&] { store().SetString(name, SecurityPlayerPrefs::Encrypt("hi")); }},
        {"value with another value's hash",
         [&] {
             store().SetString(name,
                               SecurityPlayerPrefs::Encrypt("hi" + SecurityPlayerPrefs::MakeHash("ho")));
         }},
    };
    for (const auto& c : cases) {
        c.write();
        std::string value;
        EXPECT_EQ(SecurityPlayerPrefs::ReadString("k", value), Entry::Damaged) << c.what;
        // A damaged entry hands out no text, not even the part that decrypted.
        EXPECT_TRUE(value.empty()) << c.what;
    }
}

TEST_F(SecurityPlayerPrefsTest, NumbersRoundTripAndUnparsableTextReadsAsTheDefault) {
    SecurityPlayerPrefs::SetInt("i", -123456);
    SecurityPlayerPrefs::SetLong("l", 9'000'000'000'123LL);
    SecurityPlayerPrefs::SetFloat("f", 0.1f);
    EXPECT_EQ(SecurityPlayerPrefs::GetInt("i", 0), -123456);
    EXPECT_EQ(SecurityPlayerPrefs::GetLong("l", 0), 9'000'000'000'123LL);
    // 0.1f has no exact decimal short form in binary, so the stored text must carry enough digits
    // to give back the identical float.
    EXPECT_EQ(SecurityPlayerPrefs::GetFloat("f", 0.0f), 0.1f);
    // Numbers are kept as text, so another getter may read the entry. 9000000000123 is above the
    // int limit of 2147483647 and gives the default instead of a cut-off number.
    EXPECT_EQ(SecurityPlayerPrefs::GetInt("l", 5), 5);  // too large for an int

    // The whole text has to be a number: "12abc" is not read as 12.
    SecurityPlayerPrefs::SetString("i", "12abc");
    EXPECT_EQ(SecurityPlayerPrefs::GetInt("i", 42), 42);
    EXPECT_EQ(SecurityPlayerPrefs::GetFloat("i", 1.5f), 1.5f);
    EXPECT_EQ(SecurityPlayerPrefs::GetLong("missing", -1), -1);
}

TEST_F(SecurityPlayerPrefsTest, EncryptionIsAes256CbcWithPkcs7Padding) {
    // Every plain length gives whole blocks, always one more than the full blocks of plain text.
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
        std::vector<std::uint8_t> plain(length, 0x5a);
        auto cipher = SecurityPlayerPrefs::Encrypt(plain);
        // Length 0 gives 16 bytes, 15 gives 16, 16 gives 32 and 100 gives 112. A full last block
        // gets a whole block of padding, so that decryption can tell padding from data.
        EXPECT_EQ(cipher.size(), (length / 16 + 1) * 16) << length;
        auto back = SecurityPlayerPrefs::Decrypt(cipher);
        ASSERT_TRUE(back.has_value()) << length;
        EXPECT_EQ(*back, plain);
    }
    // 15 bytes are not a whole block, and empty input lacks the padding block that even an empty
    // plain text produces.
    EXPECT_FALSE(SecurityPlayerPrefs::Decrypt(std::vector<std::uint8_t>(15, 1)).has_value());
    EXPECT_FALSE(SecurityPlayerPrefs::Decrypt(std::vector<std::uint8_t>{}).has_value());
}

TEST_F(SecurityPlayerPrefsTest, Base64DecodingIsStrict) {
    // In "aGk=" three characters carry 18 bits for two bytes, so the last two bits must be zero.
    // 'k' is 36 and ends in 00; 'l' is 37 and ends in 01, which is why "aGl=" is refused.
    // Accepting it would let an altered character go unnoticed.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"aGk=", true},
        {"aGVsbG8=", true},
        {"aGVsbA==", true},
        {"aGk", false},
        {"aG k=", false},
        {"aGk==", false},
        {"a=Gk", false},
        {"aGl=", false},  // unused bits set: not the canonical spelling
        {"aGVs\nbG8=", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecurityPlayerPrefs::FromBase64(c.text).has_value(), c.valid) << c.text;
    auto hi = SecurityPlayerPrefs::FromBase64("aGk=");
    ASSERT_TRUE(hi);
    EXPECT_EQ(std::string(hi->begin(), hi->end()), "hi");
}

}  // namespace
}  // namespace rr::test
