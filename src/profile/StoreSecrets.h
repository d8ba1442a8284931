#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rr {

// The local store's keys, set by the build's key file. Nothing may print, log or persist them.
struct StoreSecrets {
    static const std::array<std::uint8_t, 8>& Salt();
    static std::string_view PassPhraseA();
    static std::string_view PassPhraseB();
    static std::string_view PrivateKey();
    static const std::array<std::string_view, 5>& SaltWords();

    // Other key material in place of the build's, so a test can read a store written with fixed test keys;
    // nothing puts the build's back but UseForTests(std::nullopt). The game never calls it.
    struct Values {
        std::array<std::uint8_t, 8> salt{};
        std::string passPhraseA;
        std::string passPhraseB;
        std::string privateKey;
        std::array<std::string, 5> saltWords;
    };
    static void UseForTests(std::optional<Values> values);
    // Changes whenever the key material does; whoever derives keys from it compares this first.
    static int Revision();
};

}  // namespace rr
