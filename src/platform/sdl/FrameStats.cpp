// Frame pacing, the frame duration ring and nearest-rank percentiles.
#include "platform/sdl/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <thread>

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

double FramePacer::Tick() {
    const double nominal = targetFps_ > 0 ? 1.0 / targetFps_ : 1.0 / 60.0;
    auto now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = due_ = now;
        return nominal;
    }
    if (targetFps_ > 0) {
        // Frames are due on a fixed schedule, so oversleeping one frame is made up in the next and
        // the average holds the rate; after a long stall the schedule restarts from now.
        auto interval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(nominal));
        due_ += interval;
        if (now < due_) {
            std::this_thread::sleep_until(due_);
            now = Clock::now();
        } else if (now - due_ > interval) {
            due_ = now;
        }
    }
    double delta = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    stats_.Add(delta);
    return delta;
}

}  // namespace sdl
