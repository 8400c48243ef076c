// Frame times of a window run, for --fps: the mean, median, 99th percentile and extremes, the
// frame rate over frames 30 to 119 (after shaders and caches have warmed up) and the draw
// figures per frame, with the process's peak memory and how often the shadow map was drawn.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace frontend {

class FrameStats {
public:
    /// One frame: its time in seconds (start to start), draw calls and triangles, and how
    /// many times the sun's shadow map has been drawn so far.
    void add(double seconds, int drawCalls, std::size_t triangles, int shadowDraws = 0);
    std::size_t frames() const { return times_.size(); }
    /// The report's lines, each ending in a newline; empty without frames.
    std::string report() const;

private:
    std::vector<double> times_;
    double drawCalls_ = 0, triangles_ = 0;
    int firstShadowDraws_ = 0, lastShadowDraws_ = 0;
};

/// The process's peak resident memory in megabytes (0 where the system does not say).
double peakMemoryMegabytes();

} // namespace frontend
