/*
 * Holds an exclusive flock on a file in the data folder for as long as the descriptor stays open.
 * Acquire opens the file, tries the lock without waiting and, on success, writes its process id
 * there for a rival's message; Release and the destructor give the lock up.
 */
#include "engine/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace rr::engine {

DataDirLock::~DataDirLock() {
    Release();
}

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dir, std::string& message) {
    // An object holds one lock at most, so a second Acquire drops the first even if the new
    // attempt then fails.
    Release();
    std::filesystem::path file = dir / "riflerange.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        message = "cannot create the lock file " + file.string() + ": " + std::strerror(errno);
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, because pread and close below may overwrite errno.
        int error = errno;
        char holder[32] = {};
        ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        std::string pid = n > 0 ? std::string(holder, static_cast<std::size_t>(n)) : std::string();
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' '))
            pid.pop_back();
        if (error != EWOULDBLOCK) {
            message = "cannot lock " + file.string() + ": " + std::strerror(error);
            return Result::Unavailable;
        }
        message = "another game is already using the data folder " + dir.string() +
                  (pid.empty() ? std::string() : " (process " + pid + ")") +
                  "; close it first, or give this one its own folder with --data-dir";
        return Result::HeldByOther;
    }
    // The holder's process id, for the message a second game prints.
    std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied first, so that a shorter id leaves no digits of a longer one behind. A failed write
    // costs only the message, not the lock.
    if (::ftruncate(fd, 0) == 0) {
        ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    fd_ = fd;
    message.clear();
    return Result::Acquired;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::flock(fd_, LOCK_UN);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace rr::engine
