// Feeds arbitrary bytes to the match packet reader, as a hostile or broken rival game would send them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/Log.h"
#include "net/MatchPackets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rr::engine::Log::SetPrintLevel(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto packet = rr::net::ReadPacket(bytes);
    if (!packet) return 0;
    // Whatever was accepted must write back to text that reads as the same packet.
    auto again = rr::net::ReadPacket(rr::net::WritePacket(*packet));
    if (!again || HeaderOf(*again) != HeaderOf(*packet)) std::abort();
    return 0;
}
