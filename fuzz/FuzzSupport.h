#pragma once
// What the fuzz targets share: a private temporary folder, so that no input ever reaches a player's data.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace rr::fuzz {

// Memory-backed when the system has it: the targets write a file for every input, and a disk would be
// most of the time spent.
inline std::filesystem::path TempBase() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error) && ::access("/dev/shm", W_OK) == 0)
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

// A fresh folder of this process, removed when the process ends normally. Never destroyed itself, so the
// exit handler can still read it.
inline const std::filesystem::path& TempFolder(const char* name) {
    static const std::filesystem::path* folder = [name] {
        std::string pattern = (TempBase() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return new std::filesystem::path(pattern);
    }();
    static const bool cleanup = [] {
        return std::atexit([] {
                   std::error_code error;
                   std::filesystem::remove_all(*folder, error);
               }) == 0;
    }();
    (void)cleanup;
    return *folder;
}

}  // namespace rr::fuzz
