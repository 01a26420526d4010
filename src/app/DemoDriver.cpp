#include "app/DemoDriver.h"

#include <cstdio>
#include <limits>

#include "game/foundation/Trace.h"

namespace Korvo_Project {
namespace {

// Far more than a match, its result screen and the lobby take: a run that
// gets here is stuck, not slow.
constexpr std::uint64_t kFramesPerMatchLimit = 60 * 60 * 15;

}  // namespace

DemoDriver::DemoDriver(int matches, AutopilotStrategy strategy)
    : _log(stdout),
      _autopilot(_log, strategy),
      _matches(matches),
      _frameLimit(matches > 0 ? kFramesPerMatchLimit * static_cast<std::uint64_t>(matches)
                              : std::numeric_limits<std::uint64_t>::max()) {
    Trace::SetListener(&_log);
}

DemoDriver::~DemoDriver() { Trace::SetListener(nullptr); }

bool DemoDriver::Finished() const {
    if (Stalled()) return true;
    return _matches > 0 && _log.FinishedMatches() >= _matches && _log.BackInLobby();
}

}  // namespace Korvo_Project
