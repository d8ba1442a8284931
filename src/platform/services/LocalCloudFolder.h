#pragma once
#include <filesystem>

#include "platform/services/CloudStorage.h"

namespace rr::platform {

// The default cloud: a backup folder on this machine. Each copy is the file the game has always written,
// with its metadata in "<file>.meta.json" beside it; both are written atomically (temporary file, flush,
// rename, folder flush), content first, so a torn write shows as a copy that fails its checksum.
class LocalCloudFolder : public CloudStorage {
  public:
    explicit LocalCloudFolder(std::filesystem::path root);

    std::string location() const override;
    void Upload(const std::string& uid, std::vector<std::uint8_t> content, CloudMeta meta,
                std::int64_t expectedGeneration, Done done) override;
    void Download(const std::string& uid, Done done) override;
    void Stat(const std::string& uid, Done done) override;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path ContentFile(const std::string& uid) const;
    std::filesystem::path MetaFile(const std::string& uid) const;

    // The folder used when none is given: "riflerange-cloud" beside the data folders.
    static std::filesystem::path DefaultRoot();

  private:
    CloudResult ReadMeta(const std::string& uid) const;
    CloudResult Write(const std::string& uid, std::vector<std::uint8_t> content, CloudMeta meta,
                      std::int64_t expectedGeneration);
    void Finish(CloudResult result, Done done);

    std::filesystem::path root_;
};

// Writes bytes to a file atomically; the reason in `error` on failure (the old file is then untouched).
bool WriteFileAtomically(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                         std::string& error);

}  // namespace rr::platform
