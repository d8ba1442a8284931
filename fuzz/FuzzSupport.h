#pragma once
// What the fuzz targets share: a private temporary folder, so that no input ever reaches a player's data.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace rr::fuzz {

// A fresh folder under the system's temporary directory, removed when the process ends normally.
inline const std::filesystem::path& TempFolder(const char* name) {
    static const std::filesystem::path folder = [name] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(TempFolder(""), error);
        });
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace rr::fuzz
