/*
 * Lets tests inspect the current engine's preference file and its side copies on disk, bypassing
 * the values the store holds in memory.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/Preferences.h"

namespace rr::test {

// The preference file exactly as it lies on disk.
inline std::string RawStoreText() {
    std::ifstream in(engine::Engine::Current().preferences().file(), std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

inline nlohmann::json RawStoreEntries() {
    // Parsing without exceptions turns a missing, empty or broken file into a discarded value,
    // which the check below maps to an empty object.
    auto document = nlohmann::json::parse(RawStoreText(), nullptr, false);
    return document.is_object() && document.contains("entries") ? document["entries"]
                                                                : nlohmann::json::object();
}

// Files the store kept aside beside itself.
inline int DamagedSideFiles() {
    int count = 0;
    auto file = engine::Engine::Current().preferences().file();
    // rfind with position 0 matches at the start only, making it a prefix test.
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().rfind(file.filename().string() + ".damaged-", 0) == 0) ++count;
    return count;
}

}  // namespace rr::test
