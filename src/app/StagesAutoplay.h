#pragma once
#include "app/CommandLine.h"

namespace rr::app {

// `--autoplay stages A-B`: plays stage A with the aim bot and goes on to stage B through the stage-clear
// panel's next-stage button, retrying a failed stage through the restart button. Prints the medal, gold and
// experience of each clear and the profile at the end; the profile is the player's own (or --data-dir's), so
// it carries over from one run to the next.
int PlayStages(const Options& options);

// "1-5", "3" or "1 5" as the first and last stage (numbered from 1); false when it is none of these.
bool ParseStageRange(const std::vector<std::string>& args, int& first, int& last);

}  // namespace rr::app
