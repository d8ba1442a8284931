#pragma once
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/Engine.h"
#include "platform/headless/HeadlessPlatform.h"

namespace rr::test {

// A fresh headless engine per test, stepping 60 frames a second, with its own empty data folder.
class EngineTest : public ::testing::Test {
  protected:
    EngineTest();
    ~EngineTest() override;

    engine::Engine engine;
    platform::HeadlessPlatform platform{engine};
    std::filesystem::path dataDir;

    void Frame() { platform.Frame(); }
    void Frames(int n) { platform.Frames(n); }
};

// A folder under the test program's temporary data directory, emptied for each use.
std::filesystem::path FreshDir(const std::string& name);

}  // namespace rr::test
