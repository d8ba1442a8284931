/*
 * Keeps each account's backup as a content file with a JSON record beside it, under one root
 * folder. Upload, Download and Stat all begin with ReadMeta, which checks the id and sorts the
 * copy into present, absent or damaged. Write then compares generation numbers, so an upload based
 * on an outdated copy is answered with a conflict instead of replacing newer progress. The file
 * work is done inside the call, and Finish posts the result to completions_.
 */
#include "platform/services/LocalCloudFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/AtomicFile.h"
#include "engine/Paths.h"

namespace rr::platform {
namespace fs = std::filesystem;

namespace {

// An empty file gives an empty vector; no value means it could not be opened or read.
std::optional<std::vector<std::uint8_t>> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

bool WriteFileAtomically(const fs::path& file, std::span<const std::uint8_t> bytes, std::string& error) {
    std::error_code ec;
    // Makes the folders on demand, so the first upload works before the root exists.
    fs::create_directories(file.parent_path(), ec);
    if (ec) return error = "cannot make " + file.parent_path().string() + ": " + ec.message(), false;
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!engine::ReplaceFileAtomically(file, data, error)) {
        // The right side is built from the old text before the assignment, so the lower-level
        // reason is kept at the end of the message.
        error = "cannot write " + file.string() + ": " + error;
        return false;
    }
    return true;
}

LocalCloudFolder::LocalCloudFolder(fs::path root) : root_(std::move(root)) {}

fs::path LocalCloudFolder::DefaultRoot() {
    fs::path data = engine::Paths::DataDir();
    // A sibling of the data folder: /x/game gives /x/riflerange-cloud, so data folders under one
    // parent share their backups.
    return data.parent_path() / "riflerange-cloud";
}

std::string LocalCloudFolder::location() const {
    return "local backup folder " + root_.string();
}

fs::path LocalCloudFolder::ContentFile(const std::string& uid) const {
    return root_ / FilePath(uid);
}

fs::path LocalCloudFolder::MetaFile(const std::string& uid) const {
    fs::path meta = ContentFile(uid);
    // Appends to the file name itself, where the slash operator would add a path level: "a/save"
    // becomes "a/save.meta.json".
    meta += ".meta.json";
    return meta;
}

CloudResult LocalCloudFolder::ReadMeta(const std::string& uid) const {
    CloudResult result;
    // Checked before a path is built from the id.
    if (!IsSafeUid(uid)) {
        result.error = "no account id";
        return result;
    }
    std::error_code ec;
    if (!fs::exists(MetaFile(uid), ec)) {
        // Content without a record is what a first upload leaves when it stops between its two
        // writes, so it counts as damaged, not absent.
        result.status = fs::exists(ContentFile(uid), ec) ? CloudStatus::Corrupt : CloudStatus::NotFound;
        result.error = result.status == CloudStatus::Corrupt ? "the copy has no record beside it"
                                                             : "there is no copy yet";
        return result;
    }
    auto bytes = ReadAll(MetaFile(uid));
    auto meta = bytes ? CloudMeta::FromJson(std::string(bytes->begin(), bytes->end())) : std::nullopt;
    if (!meta) {
        result.status = CloudStatus::Corrupt;
        result.error = "the record " + MetaFile(uid).string() + " cannot be read";
        return result;
    }
    result.status = CloudStatus::Ok;
    result.meta = *meta;
    return result;
}

// The caller passes the generation it last saw, and 0 for a first upload. With 4 stored, expecting
// 4 writes generation 5, while expecting 3 is a conflict.
CloudResult LocalCloudFolder::Write(const std::string& uid, std::vector<std::uint8_t> content, CloudMeta meta,
                                    std::int64_t expectedGeneration) {
    CloudResult current = ReadMeta(uid);
    if (current.status == CloudStatus::Failed) return current;
    std::int64_t stored = current.status == CloudStatus::Ok ? current.meta.generation : 0;
    if (current.status == CloudStatus::Corrupt) {
        // A damaged copy is no one's progress to protect; the next write mends it whatever was expected.
        stored = expectedGeneration;
    }
    if (stored != expectedGeneration) {
        // The stored metadata stays in the result, so the caller can see which copy it ran into.
        current.status = CloudStatus::Conflict;
        current.error = "the copy changed (generation " + std::to_string(stored) + ", expected " +
                        std::to_string(expectedGeneration) + ")";
        return current;
    }
    // Generation, size and checksum are set here whatever the caller put in them; the other
    // metadata is stored as given.
    meta.generation = stored + 1;
    meta.size = static_cast<std::int64_t>(content.size());
    meta.sha256 = Sha256Hex(content);
    CloudResult result;
    std::string json = meta.ToJson();
    // If the content cannot be written, the record is not attempted, so the old pair still
    // matches.
    if (!WriteFileAtomically(ContentFile(uid), content, result.error) ||
        !WriteFileAtomically(MetaFile(uid),
                             std::span(reinterpret_cast<const std::uint8_t*>(json.data()), json.size()),
                             result.error)) {
        result.status = CloudStatus::Failed;
        return result;
    }
    result.status = CloudStatus::Ok;
    result.meta = meta;
    return result;
}

void LocalCloudFolder::Finish(CloudResult result, Done done) {
    // The closure is mutable so that the result, content included, can be moved out to done
    // instead of copied.
    completions_->Post([done = std::move(done), result = std::move(result)]() mutable {
        if (done) done(std::move(result));
    });
}

void LocalCloudFolder::Upload(const std::string& uid, std::vector<std::uint8_t> content, CloudMeta meta,
                              std::int64_t expectedGeneration, Done done) {
    Finish(Write(uid, std::move(content), std::move(meta), expectedGeneration), std::move(done));
}

void LocalCloudFolder::Download(const std::string& uid, Done done) {
    CloudResult result = ReadMeta(uid);
    if (result.status == CloudStatus::Ok) {
        auto bytes = ReadAll(ContentFile(uid));
        if (!bytes) {
            // A record whose content cannot be read is damage, not absence.
            result.status = CloudStatus::Corrupt;
            result.error = "the copy " + ContentFile(uid).string() + " cannot be read";
        } else {
            // Replaces the whole result, status included, because a readable record alone does not
            // vouch for the content.
            result = CheckedCopy(result.meta, std::move(*bytes));
        }
    }
    Finish(std::move(result), std::move(done));
}

// Looks at the record only, so it can answer Ok for a copy that Download then reports as corrupt.
void LocalCloudFolder::Stat(const std::string& uid, Done done) {
    Finish(ReadMeta(uid), std::move(done));
}

}  // namespace rr::platform
