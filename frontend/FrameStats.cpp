/*
 * Stores each frame's time and running totals, then turns them into text on demand. The report
 * sorts a copy, because the fixed frame window needs the times in arrival order. Totals are
 * divided by the frame count only when reporting.
 */
#include "frontend/FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sys/resource.h>

namespace frontend {

void FrameStats::add(double seconds, int drawCalls, std::size_t triangles, int shadowDraws) {
    // The shadow count is cumulative, so the first sample becomes the baseline: counts 5, 6, 8
    // report 3 draws.
    if (times_.empty()) firstShadowDraws_ = shadowDraws;
    lastShadowDraws_ = shadowDraws;
    times_.push_back(seconds);
    drawCalls_ += drawCalls;
    triangles_ += static_cast<double>(triangles);
}

double peakMemoryMegabytes() {
    rusage u{};
    if (getrusage(RUSAGE_SELF, &u) != 0) return 0;
    return static_cast<double>(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

std::string FrameStats::report() const {
    // Guards the divisions by n and the front() and back() reads below.
    if (times_.empty()) return {};
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    auto n = static_cast<double>(sorted.size());
    double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / n;
    // An even count takes the upper middle value: index 2 of 4.
    double median = sorted[sorted.size() / 2];
    // Truncation picks the index: 150 samples give 148, the second largest, while 50 give 49, the
    // maximum.
    double p99 = sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(n * 0.99))];
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line,
                  "fps: %zu frames, mean %.2f ms (%.1f fps), median %.2f ms, p99 %.2f ms, "
                  "min %.2f ms, max %.2f ms\n",
                  sorted.size(), mean * 1e3, mean > 0 ? 1 / mean : 0.0, median * 1e3, p99 * 1e3,
                  sorted.front() * 1e3, sorted.back() * 1e3);
    out += line;
    // Frame k's time runs from its start to frame k+1's: frames 30..119 are times_[30..119].
    if (times_.size() >= 120) {
        // The end is exclusive, so this sums 90 times. Frames over total time weights slow frames
        // properly: 90 frames in 1.5 s is 60 fps.
        double sum = std::accumulate(times_.begin() + 30, times_.begin() + 120, 0.0);
        std::snprintf(line, sizeof line, "fps: frames 30-119 %.2f fps\n", sum > 0 ? 90 / sum : 0.0);
        out += line;
    }
    std::snprintf(line, sizeof line,
                  "fps: per frame %.0f draw calls, %.0f triangles; peak memory %.0f MB\n",
                  drawCalls_ / n, triangles_ / n, peakMemoryMegabytes());
    out += line;
    std::snprintf(line, sizeof line, "fps: shadow map drawn %d times in %zu frames\n",
                  lastShadowDraws_ - firstShadowDraws_, times_.size());
    out += line;
    return out;
}

} // namespace frontend
