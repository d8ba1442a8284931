#pragma once
#include "platform/services/Consent.h"

namespace rr {

// The boot scenes' controllers, and the links the boot gives the platform services (their texts and the
// preference names consent answers are kept under).
void RegisterBootComponents();
// Consent answers kept under the game's preference names (UserAgreement, isAgreeGDPR, is_GDPR_EU_Country).
platform::Consent::Memory ConsentMemoryInPrefs();

}  // namespace rr
