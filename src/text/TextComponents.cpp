#include "text/TextComponents.h"

#include "core/GameManager.h"
#include "text/CountryCodeDatabase.h"

namespace rr {

void RegisterTextComponents() {
    GameManager::Links().initializeCountryCodes = [] { return CountryCodeDatabase::Initialize(); };
}

}  // namespace rr
