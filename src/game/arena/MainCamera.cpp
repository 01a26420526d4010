/*
 * Moves the rig toward a target on each update and changes the camera's orthographic size, by
 * tween for the lobby and by routine for level steps. Init loads the offset, speed and level
 * table; before the first Init the speed is 0, so OnUpdate leaves the rig in place, and ChangeSize
 * finds no level. The routine handle lets a new zoom step replace a running one.
 */
#include "game/arena/MainCamera.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/arena/BellanceData.h"

namespace Korvo_Project {
namespace {

const engine::Vector3 FOLLOW_OFFSET{0.f, 300.f, -300.f};
constexpr float FOLLOW_SPEED = 15.f;

}  // namespace

void MainCamera::DescribeFields(engine::Fields<MainCamera>& fields) {
    fields.Require("_mainCamera", &MainCamera::_mainCamera)
        .Add("_changeSizeCurve", &MainCamera::_changeSizeCurve);
}

void MainCamera::Init(const BellanceData& data) {
    _offset = FOLLOW_OFFSET;
    _followSpeed = FOLLOW_SPEED;
    _cameraSizeUpLevels.clear();
    // A level listed twice keeps its first size (the tuning data refuses that on load anyway).
    for (const CameraSizeUp& step : data.CameraSizeUpDatas)
        _cameraSizeUpLevels.emplace(step.Level, step.Size);
}

void MainCamera::SetLobby() {
    _mainCamera->SetOrthographicSize(LOBBY_START_SIZE);
    engine::Tweens::OrthographicSize(*_mainCamera, LOBBY_END_SIZE, LOBBY_ZOOM_SECONDS)
        .SetEase(engine::Ease::OutCirc);
}

void MainCamera::OnUpdate(const engine::Transform& target) {
    engine::Transform& rig = GetTransform();
    const engine::Vector3 current = rig.Position();
    const engine::Vector3 goal = target.Position() + _offset;
    // The share of the remaining gap closed this frame: 0.016 s times 15 gives 0.24. The upper
    // limit makes a frame longer than 1/15 s land on the goal instead of overshooting.
    const float k = std::clamp(engine::Time::DeltaTime() * _followSpeed, 0.f, 1.f);
    rig.SetPosition(current + (goal - current) * k);
}

void MainCamera::ChangeSize(int level, const std::function<void()>& onStartCallback) {
    const auto step = _cameraSizeUpLevels.find(level);
    if (step == _cameraSizeUpLevels.end()) return;
    // A level without a step has already returned and leaves a running zoom alone. Here the old
    // routine must stop, or two would write the size each frame.
    if (_changeSizeCo) {
        StopRoutine(_changeSizeCo);
        _changeSizeCo = {};
    }
    if (onStartCallback) onStartCallback();
    _changeSizeCo = StartRoutine(Co_ChangeSize(step->second));
}

void MainCamera::Release() {
    if (_mainCamera) engine::Tweens::Kill(*_mainCamera);
    _cameraSizeUpLevels.clear();
}

engine::Routine MainCamera::Co_ChangeSize(float endSize) {
    float timer = 0.f;
    // An interrupted zoom carries on from where it stood.
    const float startSize = _mainCamera->OrthographicSize();
    while (timer < CHANGE_SIZE_SECONDS) {
        timer += engine::Time::DeltaTime();
        // The curve gives the share of the change: 0.5 on the way from 10 to 14 sets 12.
        const float f = std::clamp(_changeSizeCurve.Evaluate(timer / CHANGE_SIZE_SECONDS), 0.f, 1.f);
        _mainCamera->SetOrthographicSize(startSize + (endSize - startSize) * f);
        co_await engine::WaitForNextFrame();
    }
    // Sets the exact size even if the curve does not end at 1.
    _mainCamera->SetOrthographicSize(endSize);
}

bool MainCamera::Shows(const engine::Vector3& world) const {
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    const engine::Vector3 screen = _mainCamera->WorldToScreenPoint(world, width, height);
    // Screen edges count as visible. A point without positive depth is refused even when its x and
    // y fall inside.
    return screen.x >= 0.f && screen.x <= width && screen.y >= 0.f && screen.y <= height && screen.z > 0.f;
}

}  // namespace Korvo_Project
