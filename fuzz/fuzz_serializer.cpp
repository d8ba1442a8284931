// Feeds arbitrary bytes and text to the profile's record reader.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/Log.h"
#include "profile/SerialRecord.h"
#include "profile/Serializer.h"
#include "profile/UserInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rr::engine::Log::SetPrintLevel(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    if (auto record = rr::SerialRecord::Decode(bytes)) {
        // The format has one spelling per record: reading and writing again gives the same bytes.
        auto again = record->Encode();
        // The size test comes first because std::equal takes its length from the rewritten bytes
        // alone and would read past data if they were longer.
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    }
    // A looser rule than for the raw record above: the rewritten bytes are not compared, but the
    // four fields tested here must come back equal.
    if (auto profile = rr::Serializer::Deserialize<rr::UserInfo>(bytes)) {
        auto reread =
            rr::Serializer::Deserialize<rr::UserInfo>(rr::Serializer::ObjectToByteArraySerialize(*profile));
        if (!reread || reread->gold != profile->gold ||
            reread->riffleDurability != profile->riffleDurability ||
            reread->currentMedalTypes != profile->currentMedalTypes || reread->userUUID != profile->userUUID)
            std::abort();
    }
    // The same input through the text overload. The result is dropped, so only a failure inside
    // the reader shows up here.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)rr::Serializer::Deserialize<rr::UserInfo>(text);
    return 0;
}
