/*
 * Answers questions about the machine from build macros, environment variables, the engine's input
 * state and the system's network interfaces. The device object belongs to the current engine and
 * is built on first use, while the page opener is shared by the whole process.
 */
#include "platform/services/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Log.h"

#ifndef RR_VERSION
#define RR_VERSION "0.0.0"
#endif
#ifndef RR_BUILD_CODE
#define RR_BUILD_CODE "unknown"
#endif

namespace rr::platform {
namespace {
struct DeviceSlot {
    std::unique_ptr<Device> service;
};
std::unique_ptr<Device>& Slot() {
    return engine::Engine::Current().Service<DeviceSlot>().service;
}
LocalDevice::Opener& OpenerSlot() {
    // A function static rather than an engine service, so the opener stays set when engines come
    // and go.
    static LocalDevice::Opener opener;
    return opener;
}
}  // namespace

Device& Device::Get() {
    if (!Slot()) Slot() = std::make_unique<LocalDevice>();
    return *Slot();
}

void Device::Install(std::unique_ptr<Device> service) {
    Slot() = std::move(service);
}

std::string LocalDevice::version() const {
    return RR_VERSION;
}

std::string LocalDevice::buildCode() const {
    return RR_BUILD_CODE;
}

std::string LocalDevice::locale() const {
    // The order the C library itself reads them in for messages.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || value[0] == '\0') continue;
        std::string text = value;
        // The first variable that is set decides, even when it names no language: LC_ALL=C with
        // LANG=de_DE.UTF-8 gives "", not German. The prefix test also catches "C.UTF-8".
        if (text == "C" || text == "POSIX" || text.rfind("C.", 0) == 0) return {};
        return text;
    }
    return {};
}

engine::Rect LocalDevice::safeArea() const {
    return engine::Engine::Current().input().safeArea();
}

bool LocalDevice::hasNotch() const {
    const engine::InputState& input = engine::Engine::Current().input();
    // A height of 0 counts as no notch. Half a pixel is allowed for rounding: on a 2400 screen,
    // 2399.7 is no notch but 2300 is one.
    engine::Rect safe = input.safeArea();
    // A safe area shorter than the screen means something cuts into the top or bottom.
    return safe.height > 0.0f && safe.height + 0.5f < static_cast<float>(input.screenHeight());
}

bool LocalDevice::IsNetworkReachable() const {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* a = list; a != nullptr && !reachable; a = a->ifa_next) {
        // An interface without an address has a null pointer here.
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        const bool up = (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_RUNNING) != 0;
        // One running interface with an IPv4 or IPv6 address, loopback aside, is enough. It shows
        // that a network is attached, not that a server answers.
        reachable = up && (a->ifa_flags & IFF_LOOPBACK) == 0 && (family == AF_INET || family == AF_INET6);
    }
    ::freeifaddrs(list);
    return reachable;
}

bool LocalDevice::OpenURL(const std::string& url) {
    opened_.push_back(url);
    engine::Log::Info("Device: open " + url);
    if (!OpenerSlot()) return true;  // headless: recorded only
    return OpenerSlot()(url);
}

void LocalDevice::SetOpener(Opener opener) {
    OpenerSlot() = std::move(opener);
}

}  // namespace rr::platform
