/*
 * Replaces a file's content by way of a process-named sibling: WriteAll fills it, and only a
 * complete, flushed copy is renamed over the target.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rr::engine {
namespace {

bool WriteAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // write() may take fewer bytes than asked: if 4 of 10 go out, p moves on by 4 and the loop
        // tries the other 6.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view data, std::string& error) {
    std::filesystem::path temp = file;
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return error = std::strerror(errno), false;
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // errno is copied before close() and unlink(), either of which may overwrite it.
    if (!ok) error = std::strerror(errno);
    ::close(fd);
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself must reach the disk too.
    int dir = ::open(file.parent_path().empty() ? "." : file.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    // The rename is already done, so a folder that cannot be opened still counts as success.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace rr::engine
