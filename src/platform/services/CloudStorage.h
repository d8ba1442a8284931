#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/services/CompletionQueue.h"

namespace rr::platform {

// What travels beside each cloud copy, so a restore can be checked and a save can tell whose copy it would
// replace.
struct CloudMeta {
    std::int64_t generation = 0;  // 1 for the first copy, +1 for every write; 0 = no copy
    std::int64_t saveDate = 0;    // the profile's binary date of this copy
    std::string device;           // the installation that wrote it
    int level = 0;
    int gold = 0;
    std::int64_t size = 0;  // bytes of the content
    std::string sha256;     // of the content, 64 lowercase hexadecimal characters

    std::string ToJson() const;
    // Nothing when the text is not a whole, well-formed record.
    static std::optional<CloudMeta> FromJson(const std::string& text);
};

enum class CloudStatus {
    Ok,
    NotFound,  // no copy yet
    Conflict,  // the copy changed since the generation the write expected
    Corrupt,   // the copy does not match its own metadata
    Failed,    // the store could not be reached or refused the call
};

struct CloudResult {
    CloudStatus status = CloudStatus::Failed;
    std::string error;
    CloudMeta meta;                     // of the stored copy (after a write: of the new one)
    std::vector<std::uint8_t> content;  // after a download
};

// The cloud copy of the profile: one file per account at the path the game has always used, written only
// when the caller's expected generation is still the stored one.
class CloudStorage {
  public:
    using Done = std::function<void(CloudResult)>;

    virtual ~CloudStorage() = default;

    // The current engine's service (a local backup folder unless the platform installed another).
    static CloudStorage& Get();
    static void Install(std::unique_ptr<CloudStorage> service);

    // "user/" + uid + "/path/to/" + uid + ".dat": where an account's copy lives inside the store.
    static std::string FilePath(const std::string& uid);
    // Account ids are letters, digits, '-' and '_' only, so an id can never leave its own folder.
    static bool IsSafeUid(const std::string& uid);

    // What the player sees as the store's place ("local backup folder ..." or the server's address).
    virtual std::string location() const = 0;
    // Writes content when the stored generation equals expectedGeneration (0: there must be no copy yet).
    virtual void Upload(const std::string& uid, std::vector<std::uint8_t> content, CloudMeta meta,
                        std::int64_t expectedGeneration, Done done) = 0;
    // The copy and its metadata, checked against each other (Corrupt when they disagree).
    virtual void Download(const std::string& uid, Done done) = 0;
    // Only the metadata of the stored copy.
    virtual void Stat(const std::string& uid, Done done) = 0;

    int Poll() {
        // Held here: a completion may replace this very service.
        std::shared_ptr<CompletionQueue> keep = completions_;
        return keep->RunPending();
    }
    CompletionQueue& completions() { return *completions_; }
    const std::shared_ptr<CompletionQueue>& completions_shared() const { return completions_; }

  protected:
    std::shared_ptr<CompletionQueue> completions_ = std::make_shared<CompletionQueue>();
};

std::string Sha256Hex(std::span<const std::uint8_t> bytes);
// The checks every download goes through: size and checksum as the metadata says.
CloudResult CheckedCopy(CloudMeta meta, std::vector<std::uint8_t> content);

}  // namespace rr::platform
