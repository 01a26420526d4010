/*
 * Measures each frame from BeforeFrame to AfterFrame and prints the figures for the run.
 * BeforeFrame notes the start and the group the frame counts in; AfterFrame files the time in the
 * list of all frames and in one of the two group lists, whose sizes thus add up to the first.
 * PrintSummary reorders the lists in place, so the order of the frames is lost after it.
 */
#include "app/FrameTimer.h"

#include <algorithm>
#include <cstdio>

#include "game/flow/InGame.h"

namespace Korvo_Project {
namespace {

// Takes the value at fraction * (size - 1), rounded down, in sorted order: 0.99 of 5 values gives
// 3.96, so index 3, the fourth smallest. nth_element avoids a full sort.
float Percentile(std::vector<float>& values, double fraction) {
    if (values.empty()) return 0.f;
    const auto index = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

FrameTimer::FrameTimer() : _runStart(Clock::now()) {
    _frameMicros.reserve(1 << 16);
    _matchMicros.reserve(1 << 16);
    _otherMicros.reserve(1 << 12);
}

void FrameTimer::BeforeFrame() {
    // A frame belongs to the match it starts in: the one that builds the
    // match is a lobby frame, the one that leaves it a match frame.
    _frameInMatch = InGame::InMatch();
    // Read last, so that the InMatch call is not counted in the frame.
    _frameStart = Clock::now();
}

void FrameTimer::AfterFrame() {
    // The clock is read before the lists grow, so that a reallocation is not charged to this
    // frame.
    const float micros = std::chrono::duration<float, std::micro>(Clock::now() - _frameStart).count();
    _frameMicros.push_back(micros);
    (_frameInMatch ? _matchMicros : _otherMicros).push_back(micros);
}

void FrameTimer::PrintSummary() {
    const double wall = std::chrono::duration<double>(Clock::now() - _runStart).count();
    const float median = Percentile(_frameMicros, 0.5);
    const float p99 = Percentile(_frameMicros, 0.99);
    std::printf("frames %llu, wall %.2f s, frame median %.0f us, p99 %.0f us\n",
                static_cast<unsigned long long>(_frameMicros.size()), wall, static_cast<double>(median),
                static_cast<double>(p99));
    const float matchMedian = Percentile(_matchMicros, 0.5);
    const float matchP99 = Percentile(_matchMicros, 0.99);
    const float otherMedian = Percentile(_otherMicros, 0.5);
    const float otherP99 = Percentile(_otherMicros, 0.99);
    std::printf("in matches: frames %llu, median %.0f us, p99 %.0f us; loading and lobby: frames %llu, median "
                "%.0f us, p99 %.0f us\n",
                static_cast<unsigned long long>(_matchMicros.size()), static_cast<double>(matchMedian),
                static_cast<double>(matchP99), static_cast<unsigned long long>(_otherMicros.size()),
                static_cast<double>(otherMedian), static_cast<double>(otherP99));
    std::fflush(stdout);
}

}  // namespace Korvo_Project
