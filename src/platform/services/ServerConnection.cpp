/*
 * Runs HTTP calls one after another on a worker thread, so callers do not wait for the network.
 * Call puts a Job in jobs_ and wakes Run, which takes it out, lets Perform do the transfer and
 * posts the reply to the caller's queue. The mutex guards jobs_, token_ and stopping_, and is not
 * held during a transfer. The Base64 helpers at the end carry binary data inside JSON text.
 */
#include "platform/services/ServerConnection.h"

#include <curl/curl.h>
#include <openssl/evp.h>

#include <mutex>

namespace rr::platform {
namespace {

std::once_flag curlReady;

// libcurl calls this once per chunk, so it appends; returning a different count from the one given
// would abort the transfer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

}  // namespace

ServerConnection::ServerConnection(std::string address, std::string caFile)
    : address_(std::move(address)), caFile_(std::move(caFile)) {
    while (!address_.empty() && address_.back() == '/')
        address_.pop_back();
    std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    // Started last, when the members Run uses and libcurl are ready.
    worker_ = std::thread([this] { Run(); });
}

ServerConnection::~ServerConnection() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Waiting calls are dropped without a reply. A transfer already under way is finished
        // first, so the join below can take up to timeoutSeconds.
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void ServerConnection::SetToken(std::string token) {
    std::lock_guard lock(mutex_);
    token_ = std::move(token);
}

bool ServerConnection::hasToken() const {
    std::lock_guard lock(mutex_);
    return !token_.empty();
}

void ServerConnection::Call(std::string method, std::string path, std::string body, std::string extraHeader,
                            const std::shared_ptr<CompletionQueue>& queue, Reply reply) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(method), std::move(path), std::move(body), std::move(extraHeader), queue,
                         std::move(reply)});
    }
    wake_.notify_all();
}

void ServerConnection::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tested before the queue, so stopping wins over jobs that are still waiting.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        ServerReply reply = Perform(job);
        // A caller that has gone meanwhile gets nothing.
        auto queue = job.queue.lock();
        if (!queue) continue;
        queue->Post([reply = std::move(reply), done = std::move(job.reply)]() mutable {
            if (done) done(std::move(reply));
        });
    }
}

ServerReply ServerConnection::Perform(const Job& job) {
    ServerReply reply;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        reply.error = "no HTTP client";
        return reply;
    }
    std::string token;
    {
        // The token is read when the call is sent, not when it is queued, so a call still waiting
        // goes out with the newest one.
        std::lock_guard lock(mutex_);
        token = token_;
    }
    std::string url = address_ + job.path;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/json");
    // An empty value removes the Expect header, which libcurl may otherwise add to larger bodies
    // and then wait for the server's go-ahead.
    headers = curl_slist_append(headers, "Expect:");
    std::string authorization;
    if (!token.empty()) {
        authorization = "Authorization: Bearer " + token;
        headers = curl_slist_append(headers, authorization.c_str());
    }
    if (!job.extraHeader.empty()) headers = curl_slist_append(headers, job.extraHeader.c_str());
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, job.method.c_str());
    if (job.method != "GET") {
        // libcurl does not copy this data, so the job must outlive the transfer. The explicit size
        // also spares it from looking for a terminating zero.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeoutSeconds / 3);
    // Our server only: no redirects elsewhere, certificates always checked.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
    CURLcode code = curl_easy_perform(curl);
    // CURLE_OK means an HTTP answer arrived, even a 404 or an unfollowed 302; ok() sorts those
    // out. Without an answer the status stays 0 and the error text comes from libcurl.
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
        if (!reply.ok()) reply.error = "the server answered " + std::to_string(reply.status);
    } else {
        reply.status = 0;
        reply.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return reply;
}

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    // Four characters for every started group of three bytes: 5 bytes give 4 * ((5 + 2) / 3) = 8.
    // EVP_EncodeBlock also writes a closing zero, which lands on the string's own terminator.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(),
                            static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::vector<std::uint8_t>> DecodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    std::size_t length = static_cast<std::size_t>(n);
    // EVP_DecodeBlock counts padding as decoded bytes, so each trailing '=' takes one off: "TQ=="
    // decodes to 3 and is cut to 1.
    if (!text.empty() && text.back() == '=') --length;
    if (text.size() >= 2 && text[text.size() - 2] == '=') --length;
    out.resize(length);
    return out;
}

}  // namespace rr::platform
