#include "game/fighters/Wandering.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/MathUtility.h"

namespace Korvo_Project {
namespace {

// The turn as it would run as a routine of its own, started just before
// the walk: its steps, its frame-by-frame float timer and its waits, which
// sum the frame times in double and end within a microsecond, as a
// routine's wait does.
class Turning {
public:
    Turning(StickMan& stickMan, WanderTimings timings, float minTurnSeconds)
        : _stickMan(stickMan), _turning(stickMan.GetTransform()), _timings(timings), _minTurnSeconds(minTurnSeconds) {}

    // The turn's step in this frame, if it has one; false once it has ended.
    bool Step() {
        if (_ended) return false;
        if (_state == State::Waiting) {
            constexpr double kWaitSlack = 1e-6;
            _waited += engine::Time::DeltaTime();
            if (_waited + kWaitSlack < _wait) return true;
            _state = State::Choosing;
        }
        if (_state == State::Choosing && !Choose()) return !_ended;
        Turn();
        return true;
    }

private:
    enum class State { Choosing, Turning, Waiting };

    bool Controlled() const { return !_stickMan.IsLoseCtrl() && !_stickMan.IsPause(); }

    // False when there is nothing to turn this frame.
    bool Choose() {
        if (_stickMan.IsDaed()) {
            _ended = true;
            return false;
        }
        if (!Controlled()) return false;
        // The ball is symmetric about the vertical: the heading is uniform.
        const engine::Vector3 p = engine::Random::InsideUnitSphere();
        _target = engine::Rotation::LookRotation({p.x, 0.f, p.z});
        _start = _turning.Rotation();
        _duration = MathUtility::GetRandomRange(_minTurnSeconds, _timings.maxTurnSeconds);
        _timer = 0.f;
        _state = State::Turning;
        return true;
    }

    void Turn() {
        if (_timer < _duration && Controlled()) {
            _timer += engine::Time::DeltaTime();
            _turning.SetRotation(engine::Rotation::Nlerp(_start, _target, std::min(_timer / _duration, 1.f)));
            return;
        }
        _wait = MathUtility::GetRandomRange(_timings.minWaitSeconds, _timings.maxWaitSeconds);
        _waited = 0.0;
        _state = State::Waiting;
    }

    StickMan& _stickMan;
    engine::Transform& _turning;
    WanderTimings _timings;
    float _minTurnSeconds;
    State _state = State::Choosing;
    bool _ended = false;
    engine::Quaternion _start{1.f, 0.f, 0.f, 0.f};
    engine::Quaternion _target{1.f, 0.f, 0.f, 0.f};
    float _duration = 0.f;
    float _timer = 0.f;
    double _wait = 0.0;
    double _waited = 0.0;
};

}  // namespace

engine::Routine Wandering::Co_Wander(StickMan* stickMan, WanderTimings timings) {
    Turning turning(*stickMan, timings, MIN_TURN_SECONDS);
    bool walking = true;
    while (true) {
        const bool turns = turning.Step();
        walking = walking && !stickMan->IsDaed();
        if (walking) stickMan->SetPosition();
        if (!turns && !walking) co_return;
        co_await engine::WaitForNextFrame();
    }
}

}  // namespace Korvo_Project
