#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench {

// Wall time of single frames, kept in memory reserved up front so that taking
// them allocates nothing inside the measured loop.
class FrameTimes {
public:
    explicit FrameTimes(std::size_t capacity) { _seconds.reserve(capacity); }

    template <class Fn>
    void Time(Fn&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        if (_seconds.size() < _seconds.capacity()) _seconds.push_back(std::chrono::duration<double>(end - start).count());
    }

    double MedianMilliseconds() { return PercentileMilliseconds(50); }

    // The frame time that `percent` of the frames do not exceed.
    double PercentileMilliseconds(int percent) {
        if (_seconds.empty()) return 0.0;
        const std::size_t rank = std::min(_seconds.size() - 1, _seconds.size() * static_cast<std::size_t>(percent) / 100);
        const auto at = _seconds.begin() + static_cast<std::ptrdiff_t>(rank);
        std::nth_element(_seconds.begin(), at, _seconds.end());
        return *at * 1000.0;
    }

private:
    std::vector<double> _seconds;
};

}  // namespace bench
