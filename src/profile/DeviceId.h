#pragma once
#include <functional>
#include <string>

namespace rr {

// The device's unique id for a new profile. The platform layer may supply its own source; without one the
// id is derived from the machine id (never the machine id itself), or drawn at random once.
class DeviceId {
  public:
    static std::string Get();
    static void SetSource(std::function<std::string()> source);

  private:
    static std::string FromMachine();
};

}  // namespace rr
