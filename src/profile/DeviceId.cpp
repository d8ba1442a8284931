/*
 * Finds a device id by asking the supplied source first, then hashing a machine id file, and last
 * falling back to a random value.
 */
#include "profile/DeviceId.h"

#include <fstream>
#include <random>

#include "profile/SecurityPlayerPrefs.h"

namespace rr {
namespace {
std::function<std::string()>& Source() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

void DeviceId::SetSource(std::function<std::string()> source) {
    Source() = std::move(source);
}

std::string DeviceId::Get() {
    if (Source()) {
        std::string id = Source()();
        // An empty answer counts as no answer; the source is asked again on the next Get.
        if (!id.empty()) return id;
    }
    return FromMachine();
}

std::string DeviceId::FromMachine() {
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::ifstream in(path);
        std::string machine;
        // A missing, unreadable or shorter file just leads on to the next path.
        if (in >> machine && machine.size() >= 16)
            return SecurityPlayerPrefs::MakeHash("riflerange-device:" +
                                                 machine);  // app-specific, not reversible
    }
    // Drawn once, so later calls in this process return the same id; a new process draws another.
    static const std::string random = [] {
        std::random_device device;
        std::string text;
        for (int i = 0; i < 4; ++i)
            text += std::to_string(device());
        return SecurityPlayerPrefs::MakeHash(text);
    }();
    return random;
}

}  // namespace rr
