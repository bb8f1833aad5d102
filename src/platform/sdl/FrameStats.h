// Ring of recent frame durations with percentile queries, for the frame-time report.
#pragma once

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

}  // namespace sdl
