#include "app/DemoDriver.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "game/foundation/Trace.h"

namespace Korvo_Project {
namespace {

// Far more than a match, its result screen and the lobby take: a run that
// gets here is stuck, not slow.
constexpr std::uint64_t kFramesPerMatchLimit = 60 * 60 * 15;

float Percentile(std::vector<float>& values, double fraction) {
    if (values.empty()) return 0.f;
    const auto index = static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), values.begin() + index, values.end());
    return values[static_cast<std::size_t>(index)];
}

}  // namespace

DemoDriver::DemoDriver(int matches, AutopilotStrategy strategy)
    : _log(stdout),
      _autopilot(_log, strategy),
      _matches(matches),
      _frameLimit(matches > 0 ? kFramesPerMatchLimit * static_cast<std::uint64_t>(matches)
                              : std::numeric_limits<std::uint64_t>::max()),
      _runStart(Clock::now()) {
    Trace::SetListener(&_log);
    _frameMicros.reserve(1 << 16);
}

DemoDriver::~DemoDriver() { Trace::SetListener(nullptr); }

void DemoDriver::BeforeFrame() {
    _autopilot.BeforeFrame();
    _frameStart = Clock::now();
}

void DemoDriver::AfterFrame() {
    const auto cost = std::chrono::duration<float, std::micro>(Clock::now() - _frameStart);
    _frameMicros.push_back(cost.count());
    ++_frames;
}

bool DemoDriver::Finished() const {
    if (Stalled()) return true;
    return _matches > 0 && _log.FinishedMatches() >= _matches && _log.BackInLobby();
}

void DemoDriver::PrintSummary() {
    const double wall = std::chrono::duration<double>(Clock::now() - _runStart).count();
    const float median = Percentile(_frameMicros, 0.5);
    const float p99 = Percentile(_frameMicros, 0.99);
    std::printf("frames %llu, wall %.2f s, frame median %.0f us, p99 %.0f us\n",
                static_cast<unsigned long long>(_frames), wall, static_cast<double>(median), static_cast<double>(p99));
    std::fflush(stdout);
}

}  // namespace Korvo_Project
