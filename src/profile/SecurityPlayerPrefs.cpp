/*
 * Stores strings and numbers in the engine's preference store under hashed names and in encrypted
 * form. A write appends the value's MD5, encrypts the whole, turns it into Base64 and saves; a
 * read undoes these steps and accepts the value only if the hash still matches. Numbers take the
 * same path as decimal text. The name salt, key and IV come from StoreSecrets and are cached until
 * its revision changes. ForeignEntries uses the fixed shape of names and values to find entries
 * that none of the given keys explains.
 */
#include "profile/SecurityPlayerPrefs.h"

#include <algorithm>

#include <openssl/evp.h>

#include <array>
#include <charconv>
#include <memory>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "profile/StoreSecrets.h"

namespace rr {
namespace {

// Part of the key derivation: another count gives other names and keys, and entries already stored
// could no longer be found or decrypted.
constexpr int kIterations = 1000;

// Derived from the build's key file on first use (again only if a test swaps the key material).
struct Material {
    // Base64 text of 16 derived bytes, 24 characters long, which EntryName appends to a key before
    // hashing.
    std::string _saltForKey;
    std::array<std::uint8_t, 32> _keys{};
    std::array<std::uint8_t, 16> _iv{};
};

const Material& GetMaterial() {
    // Starting one below the current revision makes the first call differ, and so derive the
    // material.
    static int revision = StoreSecrets::Revision() - 1;
    static Material material;
    if (revision == StoreSecrets::Revision()) return material;
    revision = StoreSecrets::Revision();
    material = [] {
        Material m;
        const auto& salt = StoreSecrets::Salt();
        std::array<std::uint8_t, 16> forKey{};
        std::string_view a = StoreSecrets::PassPhraseA();
        std::string_view b = StoreSecrets::PassPhraseB();
        PKCS5_PBKDF2_HMAC_SHA1(a.data(), static_cast<int>(a.size()), salt.data(),
                               static_cast<int>(salt.size()), kIterations, static_cast<int>(forKey.size()),
                               forKey.data());
        m._saltForKey = SecurityPlayerPrefs::ToBase64(forKey);
        // Key and IV are consecutive bytes of one derived stream.
        std::array<std::uint8_t, 48> stream{};
        PKCS5_PBKDF2_HMAC_SHA1(b.data(), static_cast<int>(b.size()), salt.data(),
                               static_cast<int>(salt.size()), kIterations, static_cast<int>(stream.size()),
                               stream.data());
        // Bytes 0 to 31 are the AES-256 key and bytes 32 to 47 the IV; moving this split makes
        // stored values undecryptable.
        std::copy(stream.begin(), stream.begin() + 32, m._keys.begin());
        std::copy(stream.begin() + 32, stream.end(), m._iv.begin());
        return m;
    }();
    return material;
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherPtr = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

// Runs AES-256-CBC in either direction over the whole input at once. The context is freed on each
// return path by CipherPtr, and a failing step gives nothing rather than partial output.
std::optional<std::vector<std::uint8_t>> RunCipher(std::span<const std::uint8_t> input, bool encrypt) {
    const Material& m = GetMaterial();
    CipherPtr ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return std::nullopt;
    if (EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, m._keys.data(), m._iv.data(),
                          encrypt ? 1 : 0) != 1)
        return std::nullopt;
    // Padding adds 1 to 16 bytes when encrypting, so one spare block is enough: 5 bytes become 16,
    // and 16 become 32.
    std::vector<std::uint8_t> out(input.size() + 16);
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        return std::nullopt;
    // When decrypting, this step checks and removes the padding, so a wrong key or altered bytes
    // usually fail here; what slips through is left to the hash in DecodeEntry.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1) return std::nullopt;
    out.resize(static_cast<std::size_t>(written + tail));
    return out;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The whole text has to be one number in range: "12" parses, while "", "12x" and an int of
// "5000000000" give nothing.
template <class T>
std::optional<T> ParseNumber(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Independent of the locale, and for floats the shortest text that ParseNumber reads back to the
// same value.
template <class T>
std::string NumberText(T value) {
    std::array<char, 64> buffer{};
    auto [ptr, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), ec == std::errc() ? ptr : buffer.data());
}

engine::Preferences& Store() {
    return engine::Engine::Current().preferences();
}

}  // namespace

std::string SecurityPlayerPrefs::MakeHash(std::string_view original) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(original.data(), original.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x4f becomes "4f" and the 16 bytes of an MD5 become 32
        // characters.
        text.push_back(kHex[digest[i] >> 4]);
        text.push_back(kHex[digest[i] & 0x0f]);
    }
    return text;
}

std::string SecurityPlayerPrefs::ToBase64(std::span<const std::uint8_t> bytes) {
    // Four characters for each started group of three bytes: 16 bytes need 24. EVP_EncodeBlock
    // also writes a closing zero, which falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(n));
    return text;
}

std::optional<std::vector<std::uint8_t>> SecurityPlayerPrefs::FromBase64(std::string_view text) {
    // EVP_DecodeBlock skips blanks and ignores misplaced padding, so the form is checked here first.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '+' || c == '/';
        if (c == '=') {
            // Padding may stand only in the last two places: in a text of 8 characters, at index 6
            // or 7. The next branch refuses a letter after '='.
            if (i + 2 < text.size()) return std::nullopt;
            ++padding;
        } else if (!alphabet || padding > 0) {
            return std::nullopt;
        }
    }
    std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
    if (text.empty()) return bytes;
    int n = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as zero bytes, so "QQ==" reports 3 bytes and taking off the 2
    // padding characters leaves the single byte "A".
    if (n < 0 || static_cast<std::size_t>(n) < padding) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n) - padding);
    // Only the one canonical spelling of the bytes is accepted (unused bits of the last quad must be 0).
    if (ToBase64(bytes) != text) return std::nullopt;
    return bytes;
}

// An empty result means failure, since even empty input encrypts to one full block of padding.
std::vector<std::uint8_t> SecurityPlayerPrefs::Encrypt(std::span<const std::uint8_t> plain) {
    auto out = RunCipher(plain, true);
    if (!out) {
        engine::Log::Error("SecurityPlayerPrefs: encryption failed");
        return {};
    }
    return *out;
}

std::optional<std::vector<std::uint8_t>> SecurityPlayerPrefs::Decrypt(std::span<const std::uint8_t> cipher) {
    // Padded CBC output is at least one block and a multiple of 16 bytes, so other sizes are
    // refused before the cipher runs.
    if (cipher.empty() || cipher.size() % 16 != 0) return std::nullopt;
    return RunCipher(cipher, false);
}

std::string SecurityPlayerPrefs::Encrypt(std::string_view plain) {
    return ToBase64(Encrypt(Bytes(plain)));
}

std::optional<std::string> SecurityPlayerPrefs::Decrypt(std::string_view base64Cipher) {
    auto cipher = FromBase64(base64Cipher);
    if (!cipher) return std::nullopt;
    auto plain = Decrypt(*cipher);
    if (!plain) return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

// The same key gives the same name while the key material is unchanged, which is how a read finds
// what a write stored. The name cannot be turned back into the key.
std::string SecurityPlayerPrefs::EntryName(std::string_view key) {
    std::string salted(key);
    salted += GetMaterial()._saltForKey;
    return MakeHash(salted);
}

// The hash goes at the end, where its fixed length lets DecodeEntry cut it off. The value "5"
// makes 33 bytes of plain text, 48 after padding and 64 characters in Base64.
std::string SecurityPlayerPrefs::EncodeEntry(std::string_view value) {
    std::string plain(value);
    plain += MakeHash(value);
    return Encrypt(plain);
}

std::optional<std::string> SecurityPlayerPrefs::DecodeEntry(std::string_view stored) {
    auto plain = Decrypt(stored);
    if (!plain || plain->size() < static_cast<std::size_t>(_hashLen)) return std::nullopt;
    std::string_view text(*plain);
    // Cutting from the end leaves the value free to hold any characters. Both views point into
    // plain, so the result is copied out before it goes.
    std::string_view value = text.substr(0, text.size() - _hashLen);
    if (MakeHash(value) != text.substr(text.size() - _hashLen)) return std::nullopt;
    return std::string(value);
}

bool SecurityPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    engine::Preferences& store = Store();
    store.SetString(EntryName(key), EncodeEntry(value));
    return store.Save();
}

SecurityPlayerPrefs::Entry SecurityPlayerPrefs::ReadString(std::string_view key, std::string& value) {
    // Cleared first, so the caller never sees an old value beside Missing or Damaged.
    value.clear();
    engine::Preferences& store = Store();
    std::string name = EntryName(key);
    if (!store.HasKey(name)) return Entry::Missing;
    // An int or float under the hashed name is not ours either.
    std::string stored = store.GetString(name, "\x01");
    if (stored == "\x01") return Entry::Damaged;
    if (stored.empty()) return Entry::Missing;
    auto decoded = DecodeEntry(stored);
    if (!decoded) return Entry::Damaged;
    value = std::move(*decoded);
    // A properly stored empty string also counts as Missing, so GetString returns the default for
    // it.
    return value.empty() ? Entry::Missing : Entry::Valid;
}

std::string SecurityPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::string value;
    if (ReadString(key, value) != Entry::Valid) return std::string(defaultValue);
    return value;
}

bool SecurityPlayerPrefs::SetInt(std::string_view key, int value) {
    return SetString(key, NumberText(value));
}
bool SecurityPlayerPrefs::SetLong(std::string_view key, std::int64_t value) {
    return SetString(key, NumberText(value));
}
bool SecurityPlayerPrefs::SetFloat(std::string_view key, float value) {
    return SetString(key, NumberText(value));
}

// Missing, damaged and non-numeric entries all end in the default, because GetString hands back ""
// and that does not parse. The type is not recorded: a float stored as "1.5" read here gives the
// default too.
int SecurityPlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return ParseNumber<int>(GetString(key, "")).value_or(defaultValue);
}
std::int64_t SecurityPlayerPrefs::GetLong(std::string_view key, std::int64_t defaultValue) {
    return ParseNumber<std::int64_t>(GetString(key, "")).value_or(defaultValue);
}
float SecurityPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return ParseNumber<float>(GetString(key, "")).value_or(defaultValue);
}

// Does not call Save itself, unlike SetString.
void SecurityPlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(EntryName(key));
}

// Tells only that the entry exists; a damaged one counts as well, and ReadString is needed to tell
// them apart.
bool SecurityPlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(EntryName(key));
}

// Names cannot be turned back into keys, so the given keys are hashed and compared with the names
// in the store. KnownKeys is not consulted here; the caller has to include those keys in ownKeys.
std::vector<std::string> SecurityPlayerPrefs::ForeignEntries(std::span<const std::string_view> ownKeys) {
    std::vector<std::string> own;
    for (std::string_view key : ownKeys)
        own.push_back(EntryName(key));
    engine::Preferences& store = Store();
    std::vector<std::string> foreign;
    for (const std::string& name : store.Keys()) {
        // Entries of the checked store share this preference store, but a name such as "Language"
        // is not 32 hexadecimal characters and is passed over.
        bool hashed = name.size() == 32 && name.find_first_not_of("0123456789abcdef") == std::string::npos;
        if (!hashed || std::find(own.begin(), own.end(), name) != own.end()) continue;
        std::string stored = store.GetString(name, "");
        auto cipher = FromBase64(stored);
        // FromBase64 turns an empty text into an empty list rather than a failure, hence the
        // separate test for empty.
        if (cipher && !cipher->empty() && cipher->size() % 16 == 0) foreign.push_back(name);
    }
    return foreign;
}

// Adding a key twice has no effect. Only the view is kept, so the key's text must outlive the
// list, as a string literal does.
void SecurityPlayerPrefs::AddKnownKey(std::string_view key) {
    // The cast is valid because the list inside KnownKeys is itself not const.
    auto& keys = const_cast<std::vector<std::string_view>&>(KnownKeys());
    for (std::string_view known : keys)
        if (known == key) return;
    keys.push_back(key);
}

const std::vector<std::string_view>& SecurityPlayerPrefs::KnownKeys() {
    // Created on first use, so a key can be added even while other static objects are still being
    // set up.
    static std::vector<std::string_view> keys;
    return keys;
}

}  // namespace rr
