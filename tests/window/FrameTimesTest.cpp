/*
 * Checks the longest frame, the median and the CSV file made from per-frame work and present times
 * in milliseconds.
 */
#include "platform/sdl/FrameTimes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rr::test {
namespace {

TEST(FrameTimes, LongestAndMedianCountWorkAndPresentTogether) {
    platform::FrameTimes times;
    // With no frames the answer is -1, since 0 is a valid frame index.
    EXPECT_EQ(times.Longest(), -1);
    times.Add(4.0, 1.0);   // 5
    times.Add(2.0, 30.0);  // 32: a long present alone makes the frame long
    times.Add(9.0, 0.5);   // 9.5
    times.Add(3.0, 3.0);   // 6
    EXPECT_EQ(times.Longest(), 1);
    // Sorted totals are 5, 6, 9.5 and 32; an even count takes the mean of the middle two, 7.75.
    EXPECT_DOUBLE_EQ(times.MedianMs(), (6.0 + 9.5) / 2.0);
    times.Add(1.0, 0.0);
    // A fifth total of 1 makes 6 the middle one.
    EXPECT_DOUBLE_EQ(times.MedianMs(), 6.0);
}

TEST(FrameTimes, WritesOneLinePerFrameAndReportsAFolderItCannotWriteIn) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "riflerange-frame-times-test";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    platform::FrameTimes times;
    times.Add(1.25, 0.5);
    times.Add(60.0, 2.0);
    std::string error;
    ASSERT_TRUE(times.Write((dir / "times.csv").string(), error)) << error;
    std::ifstream in(dir / "times.csv");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "frame,work_ms,present_ms,total_ms\n0,1.250,0.500,1.750\n1,60.000,2.000,62.000\n");
    // Write must not create the missing folder: it returns false and names the path in the error.
    EXPECT_FALSE(times.Write((dir / "missing" / "times.csv").string(), error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace rr::test
