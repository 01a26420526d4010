#include "app/FrameTimer.h"

#include <algorithm>
#include <cstdio>

namespace Korvo_Project {
namespace {

float Percentile(std::vector<float>& values, double fraction) {
    if (values.empty()) return 0.f;
    const auto index = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

FrameTimer::FrameTimer() : _runStart(Clock::now()) { _frameMicros.reserve(1 << 16); }

void FrameTimer::AfterFrame() {
    const auto cost = std::chrono::duration<float, std::micro>(Clock::now() - _frameStart);
    _frameMicros.push_back(cost.count());
}

void FrameTimer::PrintSummary() {
    const double wall = std::chrono::duration<double>(Clock::now() - _runStart).count();
    const float median = Percentile(_frameMicros, 0.5);
    const float p99 = Percentile(_frameMicros, 0.99);
    std::printf("frames %llu, wall %.2f s, frame median %.0f us, p99 %.0f us\n",
                static_cast<unsigned long long>(_frameMicros.size()), wall, static_cast<double>(median),
                static_cast<double>(p99));
    std::fflush(stdout);
}

}  // namespace Korvo_Project
