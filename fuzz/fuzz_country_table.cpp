// Feeds arbitrary text to the country table reader ("Data/iso3166-1").
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/JsonText.h"
#include "engine/Log.h"
#include "text/CountryCodeDatabase.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    rr::engine::Log::SetPrintLevel(3);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document =
        rr::ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "Data/iso3166-1");
    if (!document) return 0;
    rr::CountryCodeDatabase::Initialize(*document, "Data/iso3166-1");
    // Every country read is found again by its code.
    for (const rr::CountryCodeData& country : rr::CountryCodeDatabase::countries())
        if (rr::CountryCodeDatabase::GetCountryCodeData(country.a2Code) == nullptr) std::abort();
    (void)rr::CountryCodeDatabase::GetNationalFlagName("kr");
    return 0;
}
