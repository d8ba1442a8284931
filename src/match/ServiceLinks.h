#pragma once

namespace rr {

// Connects the lobby's seams to the platform services (device, pages, web requests, consent), for every
// engine made from now on. Part of RegisterGameComponents: module tests that skip it keep the fallbacks.
void InstallServiceLinks();

}  // namespace rr
