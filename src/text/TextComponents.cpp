/*
 * Registers the UI components and LocalizedLabel, and gives the session a hook that loads the
 * country table only when it is called.
 */
#include "text/TextComponents.h"

#include "core/GameManager.h"
#include "engine/TypeRegistry.h"
#include "text/CountryCodeDatabase.h"
#include "text/LocalizedLabel.h"
#include "ui/UiComponents.h"

namespace rr {

void RegisterTextComponents() {
    ui::RegisterUiComponents();
    engine::RegisterComponent<LocalizedLabel>("LocalizedLabel");
    GameManager::Links().initializeCountryCodes = [] { return CountryCodeDatabase::Initialize(); };
}

}  // namespace rr
