/*
 * Serves the store's key material from the build's constants, or from a replacement set through
 * UseForTests. Each accessor looks at the replacement first, and the revision number tells users
 * of derived keys when to derive them again.
 */
#include "profile/StoreSecrets.h"

// The one file that sees the generated key header.
#include "rr_store_secrets.h"

namespace rr {
namespace {
// Takes the size from sizeof, which counts the terminator, so the last byte is dropped.
constexpr std::string_view Text(const char* bytes, std::size_t sizeWithNul) {
    return {bytes, sizeWithNul - 1};
}

// saltWords are views into values.saltWords, so they must be set after values has reached its
// final place.
struct Replacement {
    StoreSecrets::Values values;
    std::array<std::string_view, 5> saltWords;
};
std::optional<Replacement> replacement;
int revision = 0;
}  // namespace

const std::array<std::uint8_t, 8>& StoreSecrets::Salt() {
    static const std::array<std::uint8_t, 8> salt = [] {
        std::array<std::uint8_t, 8> bytes{};
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = secrets::kSalt[i];
        return bytes;
    }();
    return replacement ? replacement->values.salt : salt;
}

std::string_view StoreSecrets::PassPhraseA() {
    if (replacement) return replacement->values.passPhraseA;
    return Text(secrets::kPassPhraseA, sizeof secrets::kPassPhraseA);
}
std::string_view StoreSecrets::PassPhraseB() {
    if (replacement) return replacement->values.passPhraseB;
    return Text(secrets::kPassPhraseB, sizeof secrets::kPassPhraseB);
}
std::string_view StoreSecrets::PrivateKey() {
    if (replacement) return replacement->values.privateKey;
    return Text(secrets::kPrivateKey, sizeof secrets::kPrivateKey);
}

const std::array<std::string_view, 5>& StoreSecrets::SaltWords() {
    static const std::array<std::string_view, 5> words = {
        Text(secrets::kSaltWord0, sizeof secrets::kSaltWord0),
        Text(secrets::kSaltWord1, sizeof secrets::kSaltWord1),
        Text(secrets::kSaltWord2, sizeof secrets::kSaltWord2),
        Text(secrets::kSaltWord3, sizeof secrets::kSaltWord3),
        Text(secrets::kSaltWord4, sizeof secrets::kSaltWord4)};
    return replacement ? replacement->saltWords : words;
}

// Views and references obtained from an earlier replacement dangle after this call.
void StoreSecrets::UseForTests(std::optional<Values> values) {
    replacement.reset();
    if (values) {
        replacement.emplace();
        replacement->values = std::move(*values);
        for (std::size_t i = 0; i < replacement->saltWords.size(); ++i)
            replacement->saltWords[i] = replacement->values.saltWords[i];
    }
    // Counts up on removal too, since that also changes the keys in force.
    ++revision;
}

int StoreSecrets::Revision() {
    return revision;
}

}  // namespace rr
