#pragma once
#include "app/CommandLine.h"

namespace rr::app {

// `--autoplay shop`: a short round of shopping as a player would do it: a dia pack on the local store
// (confirmed on its panel), a gold pack bought with dia, the next rifle bought and equipped (playing
// stages first while its level is not reached), a stage played with it and the rifle repaired. Prints the
// balances and the equipped items after each step; the profile stays in the data folder.
int PlayShop(const Options& options);

}  // namespace rr::app
