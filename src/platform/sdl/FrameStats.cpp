// Frame duration ring and nearest-rank percentiles.
#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>

namespace sdl {

FrameStats::FrameStats(std::size_t capacity) : ring_(std::max<std::size_t>(capacity, 1)) {}

void FrameStats::Add(double seconds) {
  ring_[next_] = seconds;
  next_ = (next_ + 1) % ring_.size();
  count_ = std::min(count_ + 1, ring_.size());
}

void FrameStats::Clear() {
  next_ = 0;
  count_ = 0;
}

double FrameStats::Percentile(double p) const {
  if (count_ == 0) return 0.0;
  std::vector<double> sorted(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(count_));
  std::sort(sorted.begin(), sorted.end());
  p = std::clamp(p, 0.0, 100.0);
  // Nearest rank: the smallest value with at least p % of the samples at or below it.
  auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(count_)));
  if (rank == 0) rank = 1;
  return sorted[rank - 1];
}

}  // namespace sdl
