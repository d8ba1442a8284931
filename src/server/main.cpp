// riflerange-server: the game's HTTP API (accounts, saved copies, leaderboards, achievements) and the
// duel relay (ENet over udp).
#include <httplib.h>
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "server/HttpApi.h"
#include "server/Relay.h"
#include "server/SaveStore.h"
#include "server/ServerOptions.h"

int main(int argc, char** argv) {
    rr::server::ServerOptions options;
    std::string error;
    if (!rr::server::ParseServerOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "riflerange-server: %s\n%s", error.c_str(), rr::server::ServerUsage().c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(rr::server::ServerUsage().c_str(), stdout);
        return 0;
    }

    // Termination signals are taken by one thread that stops the server, so open writes finish first.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    rr::server::SaveStore store;
    if (!store.Open(std::filesystem::path(options.dataDir) / "riflerange-server.db", error)) {
        std::fprintf(stderr, "riflerange-server: %s\n", error.c_str());
        return 1;
    }

    std::unique_ptr<httplib::Server> server;
    const bool secure = !options.certFile.empty();
    if (secure)
        server = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    else
        server = std::make_unique<httplib::Server>();
    if (!server->is_valid()) {
        std::fprintf(stderr, "riflerange-server: the certificate or key cannot be used\n");
        return 1;
    }
    rr::server::InstallHttpApi(*server, store);

    int port = options.port;
    bool bound = port == 0 ? (port = server->bind_to_any_port(options.bind)) > 0
                           : server->bind_to_port(options.bind, port);
    if (!bound) {
        std::fprintf(stderr, "riflerange-server: cannot listen on %s:%d\n", options.bind.c_str(),
                     options.port);
        return 1;
    }
    std::printf("riflerange-server: listening on %s://%s:%d\n", secure ? "https" : "http",
                options.bind.c_str(), port);
    std::fflush(stdout);

    rr::server::Relay relay;
    std::atomic<bool> stopRelay{false};
    std::thread relayThread;
    if (options.relay) {
        // A test asking for any port gets any relay port too, not the number its HTTP port happened to get.
        const int relayPort = options.relayPort >= 0 ? options.relayPort : options.port == 0 ? 0 : port;
        if (!relay.Open(options.bind, relayPort, error)) {
            std::fprintf(stderr, "riflerange-server: %s\n", error.c_str());
            return 1;
        }
        std::printf("riflerange-server: relay on udp://%s:%d\n", options.bind.c_str(), relay.port());
        std::fflush(stdout);
        relayThread = std::thread([&] { relay.Run(stopRelay); });
    }

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        stopRelay = true;
        server->stop();
    });
    bool ok = server->listen_after_bind();
    if (stopper.joinable()) {
        // The server also ends when listening fails; wake the stopper so it can be joined.
        pthread_kill(stopper.native_handle(), SIGTERM);
        stopper.join();
    }
    stopRelay = true;
    if (relayThread.joinable()) relayThread.join();
    return ok ? 0 : 1;
}
