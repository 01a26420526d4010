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

    double MedianMilliseconds() {
        if (_seconds.empty()) return 0.0;
        const auto middle = _seconds.begin() + static_cast<std::ptrdiff_t>(_seconds.size() / 2);
        std::nth_element(_seconds.begin(), middle, _seconds.end());
        return *middle * 1000.0;
    }

private:
    std::vector<double> _seconds;
};

}  // namespace bench
