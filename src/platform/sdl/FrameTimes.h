#pragma once
#include <string>
#include <vector>

namespace rr::platform {

// Each drawn frame's time, split into the work (the game's frame and its drawing) and the present (the
// swap, or finishing the frame off screen), so the longest frames can be found after a run.
class FrameTimes {
  public:
    struct Frame {
        double workMs = 0.0;
        double presentMs = 0.0;
    };

    void Add(double workMs, double presentMs) { frames_.push_back({workMs, presentMs}); }
    const std::vector<Frame>& frames() const { return frames_; }
    // The frame (from 0) with the longest work plus present, or -1 with none.
    int Longest() const;
    double MedianMs() const;

    // A header line, then one line per frame: "frame,work_ms,present_ms,total_ms". False (with `error`)
    // when the file cannot be written.
    bool Write(const std::string& file, std::string& error) const;

  private:
    std::vector<Frame> frames_;
};

}  // namespace rr::platform
