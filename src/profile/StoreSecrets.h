#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace rr {

// The local store's keys, set by the build's key file. Nothing may print, log or persist them.
struct StoreSecrets {
    static const std::array<std::uint8_t, 8>& Salt();
    static std::string_view PassPhraseA();
    static std::string_view PassPhraseB();
    static std::string_view PrivateKey();
    static const std::array<std::string_view, 5>& SaltWords();
};

}  // namespace rr
