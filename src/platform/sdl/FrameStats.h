// Frame pacing (a cap at the target rate) and a ring of recent frame durations with percentiles.
#pragma once

#include <chrono>
#include <cstddef>
#include <vector>

namespace sdl {

class FrameStats {
  public:
    explicit FrameStats(std::size_t capacity = 600);

    // Records one frame's duration in seconds; the oldest is dropped once the ring is full.
    void Add(double seconds);
    void Clear();

    std::size_t Count() const { return count_; }
    // Nearest-rank percentile (p in 0..100) of the recorded durations, in seconds; 0 when empty.
    double Percentile(double p) const;
    double P50() const { return Percentile(50); }
    double P99() const { return Percentile(99); }

  private:
    std::vector<double> ring_;
    std::size_t next_ = 0;
    std::size_t count_ = 0;
};

// Measures each frame against the previous one and, when the frame came early, sleeps the rest of
// the target interval. Vsync that really blocks has already used the interval up; the offscreen
// driver and Xvfb claim vsync and return at once, so the cap is what holds them to the rate.
class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(int targetFps = 60) { SetTargetFps(targetFps); }
    // 0 or less: no cap.
    void SetTargetFps(int fps) { targetFps_ = fps; }
    int TargetFps() const { return targetFps_; }

    // Waits if the frame is early and returns the real seconds since the previous call (one target
    // interval for the first frame, so the first frame is not a zero step).
    double Tick();
    const FrameStats& Stats() const { return stats_; }

  private:
    int targetFps_ = 60;
    bool started_ = false;
    Clock::time_point last_{};
    Clock::time_point due_{};
    FrameStats stats_;
};

}  // namespace sdl
