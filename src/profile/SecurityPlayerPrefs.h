#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rr {

// The encrypted store over the engine's preference store: entry names are hashed, values are AES-256
// encrypted and carry their own MD5, so an entry edited outside the game reads as absent.
class SecurityPlayerPrefs {
  public:
    static constexpr int keySize = 256;
    static constexpr int blockSize = 128;
    static constexpr int _hashLen = 32;

    // What a read found under a key.
    enum class Entry {
        Missing,  // no entry, or an empty one
        Damaged,  // an entry that does not decrypt or fails its check
        Valid,
    };

    // Stores the value encrypted and saves the preference store; false when the save failed.
    static bool SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // The stored value in `value` when Valid; tells a damaged entry apart from a missing one.
    static Entry ReadString(std::string_view key, std::string& value);

    static bool SetInt(std::string_view key, int value);
    static bool SetLong(std::string_view key, std::int64_t value);
    static bool SetFloat(std::string_view key, float value);
    static int GetInt(std::string_view key, int defaultValue);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);

    static void DeleteKey(std::string_view key);
    static bool HasKey(std::string_view key);
    // Entries that have the form of this store's (a hashed name holding a cipher text) but belong to none of
    // the given keys: written by a build with other store keys, so they can never be read here.
    static std::vector<std::string> ForeignEntries(std::span<const std::string_view> ownKeys);
    // Keys other modules keep in this store (the server account's), so they are never taken for foreign.
    static void AddKnownKey(std::string_view key);
    static const std::vector<std::string_view>& KnownKeys();

    // MD5 of the UTF-8 text, 32 lowercase hexadecimal characters.
    static std::string MakeHash(std::string_view original);

    static std::vector<std::uint8_t> Encrypt(std::span<const std::uint8_t> plain);
    // Nothing when the bytes are not a whole, correctly padded cipher text.
    static std::optional<std::vector<std::uint8_t>> Decrypt(std::span<const std::uint8_t> cipher);
    static std::string Encrypt(std::string_view plain);
    static std::optional<std::string> Decrypt(std::string_view base64Cipher);

    // The hashed entry name of a key, and the stored form of a value and back.
    static std::string EntryName(std::string_view key);
    static std::string EncodeEntry(std::string_view value);
    static std::optional<std::string> DecodeEntry(std::string_view stored);

    // Standard Base64; decoding is strict (whole quads, '=' only at the end) and gives nothing otherwise.
    static std::string ToBase64(std::span<const std::uint8_t> bytes);
    static std::optional<std::vector<std::uint8_t>> FromBase64(std::string_view text);
};

}  // namespace rr
