#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/CompletionQueue.h"

namespace rr::platform {

// What came back from one call to our server.
struct ServerReply {
    long status = 0;    // HTTP status; 0 when the server could not be reached
    std::string body;   // the answer (JSON)
    std::string error;  // why the call failed, in plain words
    bool ok() const { return status >= 200 && status < 300; }
};

// The game's line to riflerange-server: one worker thread runs the calls in order over libcurl, each with
// the account's bearer token, and posts every reply to the caller's completion queue.
class ServerConnection {
  public:
    // address: "http://127.0.0.1:8080" or "https://host:port"; caFile: a certificate to trust for https
    // (empty: the system's).
    explicit ServerConnection(std::string address, std::string caFile = {});
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    const std::string& address() const { return address_; }
    // The bearer token sent with every call from now on; never logged.
    void SetToken(std::string token);
    bool hasToken() const;

    using Reply = std::function<void(ServerReply)>;
    // method "GET", "POST" or "PUT"; path from "/v1/..."; extraHeader like "If-Match: 3" or empty.
    void Call(std::string method, std::string path, std::string body, std::string extraHeader,
              const std::shared_ptr<CompletionQueue>& queue, Reply reply);

    // Seconds a call may take at most (the connection itself: a third of it).
    static constexpr long timeoutSeconds = 15;

  private:
    struct Job {
        std::string method, path, body, extraHeader;
        std::weak_ptr<CompletionQueue> queue;
        Reply reply;
    };
    void Run();
    ServerReply Perform(const Job& job);

    std::string address_;
    std::string caFile_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::string token_;
    bool stopping_ = false;
    std::thread worker_;
};

// Standard Base64 for the copies our server carries in JSON.
std::string EncodeBase64(std::span<const std::uint8_t> bytes);
std::optional<std::vector<std::uint8_t>> DecodeBase64(const std::string& text);

}  // namespace rr::platform
