/*
 * Stores one save on the server as a JSON record plus Base64 content, and maps HTTP answers to
 * CloudResult. All three requests end in FromReply, which settles the status and the record;
 * Download then goes on to decode and check the content. The uid is checked but not sent: what
 * marks the account in a request is the bearer token the connection adds.
 */
#include "platform/services/ServerCloudStorage.h"

#include <nlohmann/json.hpp>

namespace rr::platform {
namespace {

CloudResult Failure(CloudStatus status, std::string error) {
    CloudResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// The reply's metadata, or nothing when the server sent none that reads whole.
std::optional<CloudMeta> MetaOf(const nlohmann::json& j) {
    // The record is written back to text because CloudMeta::FromJson reads a string, not a parsed
    // value.
    if (!j.is_object() || !j.contains("meta")) return std::nullopt;
    return CloudMeta::FromJson(j["meta"].dump());
}

// The order matters: 404 and 409 are not 2xx either, so they must be picked out before the general
// failure test. A conflict carries the server's own record when it can be read, and a 2xx answer
// without a readable record counts as Failed.
CloudResult FromReply(const ServerReply& reply) {
    if (reply.status == 404) return Failure(CloudStatus::NotFound, "there is no copy yet");
    nlohmann::json j = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.status == 409) {
        CloudResult result = Failure(CloudStatus::Conflict, "the copy changed on the server");
        if (auto meta = MetaOf(j)) result.meta = *meta;
        return result;
    }
    if (!reply.ok()) return Failure(CloudStatus::Failed, reply.error);
    auto meta = MetaOf(j);
    if (!meta) return Failure(CloudStatus::Failed, "the server's answer holds no readable record");
    CloudResult result;
    result.status = CloudStatus::Ok;
    result.meta = *meta;
    return result;
}

}  // namespace

ServerCloudStorage::ServerCloudStorage(std::shared_ptr<ServerConnection> connection)
    : connection_(std::move(connection)) {}

void ServerCloudStorage::Upload(const std::string& uid, std::vector<std::uint8_t> content, CloudMeta meta,
                                std::int64_t expectedGeneration, Done done) {
    if (!IsSafeUid(uid)) {
        completions_->Post([done = std::move(done)] {
            if (done) done(Failure(CloudStatus::Failed, "no account id"));
        });
        return;
    }
    // Size, hash and generation are set here from the real content, whatever the caller put in
    // them. With expectedGeneration 3 the record says generation 4 and the header says "If-Match:
    // 3", so the write is tied to the copy the caller last knew.
    meta.size = static_cast<std::int64_t>(content.size());
    meta.sha256 = Sha256Hex(content);
    meta.generation = expectedGeneration + 1;
    // Parsing the record first nests it as an object; the bare string would be sent as quoted
    // text, and MetaOf expects an object under "meta" on the way back.
    nlohmann::json body = {{"meta", nlohmann::json::parse(meta.ToJson())},
                           {"content", EncodeBase64(content)}};
    connection_->Call("PUT", "/v1/saves", body.dump(), "If-Match: " + std::to_string(expectedGeneration),
                      completions_, [done = std::move(done)](ServerReply reply) {
                          if (done) done(FromReply(reply));
                      });
}

void ServerCloudStorage::Download(const std::string& uid, Done done) {
    if (!IsSafeUid(uid)) {
        completions_->Post([done = std::move(done)] {
            if (done) done(Failure(CloudStatus::Failed, "no account id"));
        });
        return;
    }
    connection_->Call("GET", "/v1/saves", {}, {}, completions_, [done = std::move(done)](ServerReply reply) {
        CloudResult result = FromReply(reply);
        if (result.status == CloudStatus::Ok) {
            // FromReply hands back just the record, so the body is parsed again for the content.
            // Status Ok already proves that it is a JSON object.
            nlohmann::json j = nlohmann::json::parse(reply.body, nullptr, false);
            std::optional<std::vector<std::uint8_t>> content;
            if (j.contains("content") && j["content"].is_string())
                content = DecodeBase64(j["content"].get<std::string>());
            // Content that is missing, not a string or not decodable is Corrupt; otherwise
            // CheckedCopy decides the final result from the record and the bytes.
            result = content ? CheckedCopy(result.meta, std::move(*content))
                             : Failure(CloudStatus::Corrupt, "the server's copy is not Base64");
        }
        if (done) done(std::move(result));
    });
}

void ServerCloudStorage::Stat(const std::string& uid, Done done) {
    if (!IsSafeUid(uid)) {
        completions_->Post([done = std::move(done)] {
            if (done) done(Failure(CloudStatus::Failed, "no account id"));
        });
        return;
    }
    connection_->Call("GET", "/v1/saves/meta", {}, {}, completions_,
                      [done = std::move(done)](ServerReply reply) {
                          if (done) done(FromReply(reply));
                      });
}

}  // namespace rr::platform
