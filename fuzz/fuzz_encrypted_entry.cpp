// Feeds arbitrary text to the encrypted store's entry decoder, as if the preference file had been edited.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "profile/SecurityPlayerPrefs.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rr::engine::Log::SetPrintLevel(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    using rr::SecurityPlayerPrefs;
    if (auto bytes = SecurityPlayerPrefs::FromBase64(text)) {
        if (SecurityPlayerPrefs::ToBase64(*bytes) != text) std::abort();  // only canonical text decodes
        (void)SecurityPlayerPrefs::Decrypt(*bytes);
    }
    if (auto value = SecurityPlayerPrefs::DecodeEntry(text)) {
        if (SecurityPlayerPrefs::DecodeEntry(SecurityPlayerPrefs::EncodeEntry(*value)) != value) std::abort();
    }
    // The input as a value: it must survive the store's own encoding.
    auto stored = SecurityPlayerPrefs::EncodeEntry(text);
    auto back = SecurityPlayerPrefs::DecodeEntry(stored);
    if (!back || *back != text) std::abort();
    return 0;
}
