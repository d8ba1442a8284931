#pragma once
#include <memory>

#include "platform/services/CloudStorage.h"
#include "platform/services/ServerConnection.h"

namespace rr::platform {

// The cloud copy kept by our server: conditional writes by generation, checked downloads.
class ServerCloudStorage : public CloudStorage {
  public:
    explicit ServerCloudStorage(std::shared_ptr<ServerConnection> connection);

    std::string location() const override { return connection_->address(); }
    void Upload(const std::string& uid, std::vector<std::uint8_t> content, CloudMeta meta,
                std::int64_t expectedGeneration, Done done) override;
    void Download(const std::string& uid, Done done) override;
    void Stat(const std::string& uid, Done done) override;

  private:
    std::shared_ptr<ServerConnection> connection_;
};

}  // namespace rr::platform
