/*
 * Sends real requests through the frame-driven web service and checks what the callbacks receive
 * for a refused connection, a file address, and a hit and a miss on a loopback server. A call only
 * starts a request; the test then steps engine frames until the callback has filled an optional in
 * the test body. The callbacks capture those locals by reference, so a test has to wait for its
 * answers before the locals go out of scope.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/services/WebRequest.h"
#include "support/EngineTest.h"

namespace rr::test {
namespace {

namespace WebRequest = platform::WebRequest;
using platform::WebResult;

// A port on 127.0.0.1 that nothing listens on: bound once to learn a free number, then closed.
int ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel for a free port; getsockname then reads back which one it chose.
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class WebRequestTest : public EngineTest {
  protected:
    // Steps frames until the answer is handed back; bounded in frames and in real time.
    bool FramesUntil(const std::function<bool()>& done) {
        // The steady clock keeps a change of the system time from stretching or cutting the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < 2000000 && std::chrono::steady_clock::now() < deadline; ++i) {
            Frame();
            // Checked after the frame, so an answer handed over during the last permitted frame
            // still counts.
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(WebRequestTest, AnUnreachableAddressIsReportedAsAFailureOnTheMainThread) {
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/support";
    std::optional<WebResult> result;
    std::thread::id calledOn;
    WebRequest::PostForm(url, {{"idx", "1"}, {"gameid", "1000"}}, [&](const WebResult& r) {
        result = r;
        calledOn = std::this_thread::get_id();
    });
    EXPECT_EQ(WebRequest::pendingCount(), 1);
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    // No HTTP response arrived, so there is no status to report; compare the 404 below, which
    // fails with one.
    EXPECT_EQ(result->status, 0);
    EXPECT_FALSE(result->error.empty());
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_EQ(WebRequest::pendingCount(), 0);
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetched) {
    // The file really exists, so the empty body shows that the address was refused, not that the
    // file was absent.
    std::filesystem::path file = dataDir / "secret.txt";
    std::ofstream(file) << "not for the network";
    std::optional<WebResult> result;
    WebRequest::Get("file://" + file.string(), [&](const WebResult& r) { result = r; });
    ASSERT_TRUE(FramesUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(result->ok);
    EXPECT_TRUE(result->body.empty());
}

// A real HTTP server of ours on 127.0.0.1, started and stopped by the test.
class LocalServer {
  public:
    // The child serves on a port the kernel picks and the parent learns it from the first line of
    // output, which -u keeps from sitting in a buffer. The parent closes its write end so that a
    // child that dies early gives end of file instead of a hang. On such a failure the port stays
    // 0. The timeout command ends the server even if the destructor doesn't run.
    explicit LocalServer(const std::filesystem::path& folder) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::execlp("timeout", "timeout", "60", "python3", "-u", "-m", "http.server", "0", "--bind",
                     "127.0.0.1", "--directory", folder.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        // "Serving HTTP on 127.0.0.1 port N ..."
        FILE* in = ::fdopen(out[0], "r");
        char line[256];
        if (in != nullptr && std::fgets(line, sizeof line, in) != nullptr)
            std::sscanf(line, "Serving HTTP on %*s port %d", &port_);
        if (in != nullptr) std::fclose(in);
    }
    ~LocalServer() {
        // With pid_ still -1, kill would signal all processes it may reach, hence the guard.
        // waitpid then reaps the child.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

  private:
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST_F(WebRequestTest, AnAnswerOfOurLocalServerComesBackWithItsBody) {
    std::filesystem::path folder = FreshDir("web");
    std::ofstream(folder / "hello.txt") << "hello from 127.0.0.1";
    LocalServer server(folder);
    ASSERT_GT(server.port(), 0);
    std::optional<WebResult> found;
    std::optional<WebResult> missing;
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    WebRequest::Get(base + "/hello.txt", [&](const WebResult& r) { found = r; });
    WebRequest::Get(base + "/nothing-here", [&](const WebResult& r) { missing = r; });
    // Both requests are under way at once and may finish in either order.
    ASSERT_TRUE(FramesUntil([&] { return found.has_value() && missing.has_value(); }));
    EXPECT_TRUE(found->ok) << found->error;
    EXPECT_EQ(found->status, 200);
    EXPECT_EQ(found->body, "hello from 127.0.0.1");
    EXPECT_FALSE(missing->ok);
    EXPECT_EQ(missing->status, 404);
}

}  // namespace
}  // namespace rr::test
