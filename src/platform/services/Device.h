#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"

namespace rr::platform {

// What the game asks about the machine it runs on: its own version and build code, the locale, the safe
// area and screen shape, whether a network is there, and opening a page.
class Device {
  public:
    virtual ~Device() = default;

    static Device& Get();
    static void Install(std::unique_ptr<Device> service);

    // The project's version ("1.0.0") and the source revision it was built from.
    virtual std::string version() const = 0;
    virtual std::string buildCode() const = 0;
    // The locale the player runs the game in ("de_DE.UTF-8"; "" when none is set).
    virtual std::string locale() const = 0;
    virtual engine::Rect safeArea() const = 0;
    // A screen cut-out (notch) that the interface must keep clear of.
    virtual bool hasNotch() const = 0;
    virtual bool isFoldable() const = 0;
    virtual bool IsNetworkReachable() const = 0;
    // Opens a page in the player's browser; false when it could not be opened.
    virtual bool OpenURL(const std::string& url) = 0;
};

// The local device: facts from the build, the environment and the engine's screen; pages open through the
// opener the window installs (headless they are only recorded).
class LocalDevice : public Device {
  public:
    using Opener = std::function<bool(const std::string&)>;

    std::string version() const override;
    std::string buildCode() const override;
    std::string locale() const override;
    engine::Rect safeArea() const override;
    bool hasNotch() const override;
    bool isFoldable() const override { return false; }
    bool IsNetworkReachable() const override;
    bool OpenURL(const std::string& url) override;

    // Every page asked for, in order.
    const std::vector<std::string>& openedUrls() const { return opened_; }

    // How the window opens pages; process-wide, since the window outlives each engine.
    static void SetOpener(Opener opener);

  private:
    std::vector<std::string> opened_;
};

}  // namespace rr::platform
