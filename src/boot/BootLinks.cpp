/*
 * Both accessors create their object on first use and share it process-wide.
 */
#include "boot/BootLinks.h"

namespace rr {

BootLinks& BootLinks::Get() {
    static BootLinks links;
    return links;
}

BootReport& BootReport::Get() {
    static BootReport report;
    return report;
}

}  // namespace rr
