/*
 * Runs web requests on threads of their own and hands the results back from the engine's update.
 * PostForm and Get fill a Job, Start launches its thread and stores it in WebJobs, and
 * WebRequestRunner later joins the finished thread and calls the callback. The atomic done flag is
 * the handover point: the worker owns the result before it is set, the runner afterwards.
 */
#include "platform/services/WebRequest.h"

#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace rr::platform {
namespace {

// Shared by the worker thread and the runner, without a lock. Apart from done, nothing in it may
// be touched from outside while the worker runs.
struct Job {
    std::string url;
    std::string form;  // empty with isPost false: a GET
    bool isPost = false;
    long timeoutSeconds = 15;
    WebResult result;
    std::atomic<bool> done{false};
    std::thread worker;
    WebRequest::Callback callback;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

void Run(Job& job) {
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        job.result.error = "the HTTP client could not start";
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // Only web addresses: an address from data or a server must never read a file or reach another protocol.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Up to three redirects are followed; one more makes the transfer fail, and the error goes to
    // the callback.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Connecting gets at most 10 seconds of the total: a limit of 15 gives 10, a limit of 5 gives
    // 5.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, std::min(job.timeoutSeconds, 10L));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.timeoutSeconds);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job.result.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "riflerange");
    if (job.isPost) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, which works because the form lives in the
        // job until the transfer is over.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, job.form.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.form.size()));
    }
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.result.status);
        job.result.ok = job.result.status >= 200 && job.result.status < 300;
        if (!job.result.ok) job.result.error = "the server answered " + std::to_string(job.result.status);
    } else {
        job.result.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
        // A broken transfer may have left part of a body, which is thrown away. The body of an
        // HTTP error such as 404 is kept for the callback.
        job.result.body.clear();
    }
    curl_easy_cleanup(curl);
}

// The engine's requests; finished ones are handed back each frame by the runner below.
struct WebJobs {
    std::vector<std::unique_ptr<Job>> jobs;
    ~WebJobs() {
        // The workers write into their jobs through raw pointers, so they must end before the jobs
        // are freed. Their callbacks are not called.
        for (auto& job : jobs)
            if (job->worker.joinable()) job->worker.join();
    }
};

class WebRequestRunner : public engine::Component {
  public:
    void Update() override {
        auto& jobs = engine::Engine::Current().Service<WebJobs>().jobs;
        std::vector<std::unique_ptr<Job>> finished;
        for (auto it = jobs.begin(); it != jobs.end();) {
            if ((*it)->done.load()) {
                (*it)->worker.join();
                // Finished jobs leave the list before any callback runs, because a callback that
                // starts a request appends to that list and could invalidate the iterator. It also
                // means pendingCount no longer counts them then.
                finished.push_back(std::move(*it));
                it = jobs.erase(it);
            } else {
                ++it;
            }
        }
        // Callbacks may start new requests.
        for (auto& job : finished) {
            if (!job->result.ok)
                engine::Log::Warning("Web request to " + job->url + " failed: " + job->result.error);
            if (job->callback) job->callback(job->result);
        }
    }
};

void Start(std::unique_ptr<Job> job) {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    engine::Engine& engine = engine::Engine::Current();
    engine.Singleton<WebRequestRunner>("WebRequestRunner");
    // The thread keeps a plain pointer. It stays valid when the vector grows, since that moves the
    // unique_ptr and not the Job.
    Job* raw = job.get();
    raw->worker = std::thread([raw] {
        Run(*raw);
        // Must stay the last step: once done is set, the runner may read the result and destroy
        // the job.
        raw->done.store(true);
    });
    engine.Service<WebJobs>().jobs.push_back(std::move(job));
}

std::string Escape(const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.c_str(), static_cast<int>(text.size()));
    // Copied before curl_free releases libcurl's buffer; a failed escape gives an empty string.
    std::string out = escaped != nullptr ? escaped : "";
    curl_free(escaped);
    return out;
}

}  // namespace

void WebRequest::PostForm(const std::string& url, const std::map<std::string, std::string>& fields,
                          Callback callback, long timeoutSeconds) {
    auto job = std::make_unique<Job>();
    job->url = url;
    // Marked explicitly because a form without fields leaves the text empty and must still go out
    // as a POST.
    job->isPost = true;
    job->timeoutSeconds = timeoutSeconds;
    job->callback = std::move(callback);
    // The map hands out fields sorted by name. {"a": "1 2", "b": "x&y"} becomes "a=1%202&b=x%26y";
    // escaping keeps a '&' or '=' inside a value from splitting it.
    for (const auto& [name, value] : fields) {
        if (!job->form.empty()) job->form += '&';
        job->form += Escape(name) + "=" + Escape(value);
    }
    Start(std::move(job));
}

void WebRequest::Get(const std::string& url, Callback callback, long timeoutSeconds) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->timeoutSeconds = timeoutSeconds;
    job->callback = std::move(callback);
    Start(std::move(job));
}

// Counts requests not yet collected by the runner, including those that have finished since its
// last update.
int WebRequest::pendingCount() {
    return static_cast<int>(engine::Engine::Current().Service<WebJobs>().jobs.size());
}

}  // namespace rr::platform
