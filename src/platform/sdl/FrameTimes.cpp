/*
 * Summarises recorded frame times and writes them as CSV. Work plus present is the total used
 * throughout, and the recorded order is left untouched.
 */
#include "platform/sdl/FrameTimes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace rr::platform {

int FrameTimes::Longest() const {
    int longest = -1;
    // Starts below zero so that a frame of 0 ms still counts; the strict comparison keeps the
    // earliest of equal frames.
    double worst = -1.0;
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        const double total = frames_[i].workMs + frames_[i].presentMs;
        if (total > worst) {
            worst = total;
            longest = static_cast<int>(i);
        }
    }
    return longest;
}

double FrameTimes::MedianMs() const {
    if (frames_.empty()) return 0.0;
    std::vector<double> totals;
    totals.reserve(frames_.size());
    for (const Frame& f : frames_)
        totals.push_back(f.workMs + f.presentMs);
    const auto middle = totals.begin() + static_cast<std::ptrdiff_t>(totals.size() / 2);
    // Puts the upper middle value in place with nothing larger before it, without a full sort. For
    // 4, 1, 3, 2 that is 3; the largest value before it is 2, so the median is 2.5.
    std::nth_element(totals.begin(), middle, totals.end());
    if (totals.size() % 2 == 1) return *middle;
    const double upper = *middle;
    const double lower = *std::max_element(totals.begin(), middle);
    return (lower + upper) * 0.5;
}

bool FrameTimes::Write(const std::string& file, std::string& error) const {
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    std::fprintf(out, "frame,work_ms,present_ms,total_ms\n");
    for (std::size_t i = 0; i < frames_.size(); ++i)
        std::fprintf(out, "%zu,%.3f,%.3f,%.3f\n", i, frames_[i].workMs, frames_[i].presentMs,
                     frames_[i].workMs + frames_[i].presentMs);
    // Read before closing, as the stream cannot be used afterwards. Closing flushes buffered rows
    // and can fail too, so both results count.
    const bool written = std::ferror(out) == 0;
    if (std::fclose(out) != 0 || !written) {
        error = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace rr::platform
