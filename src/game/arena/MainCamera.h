#pragma once

#include <functional>
#include <map>

#include "engine/animation/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/time/Routine.h"

namespace engine {
class Camera;
template <class T>
class Fields;
}  // namespace engine

namespace Korvo_Project {

class BellanceData;

// The camera rig: follows the player's fighter from a fixed offset and zooms
// out at the player levels the tuning data names.
class MainCamera final : public engine::Component {
public:
    static constexpr float LOBBY_START_SIZE = 70.f;
    static constexpr float LOBBY_END_SIZE = 10.f;
    static constexpr float LOBBY_ZOOM_SECONDS = 5.f;
    static constexpr float CHANGE_SIZE_SECONDS = 1.f;

    static void DescribeFields(engine::Fields<MainCamera>& fields);

    void Init(const BellanceData& data);
    // The lobby opens wide and closes in on the idle arena.
    void SetLobby();
    void OnUpdate(const engine::Transform& target);
    // Starts a zoom step when `level` is in the table; onStartCallback runs
    // just before the first size change, and only then.
    void ChangeSize(int level, const std::function<void()>& onStartCallback);
    void Release();

    engine::Camera* GetCamera() const { return _mainCamera; }
    // Whether a point of the world lands on the player's screen now.
    bool Shows(const engine::Vector3& world) const;

private:
    engine::Routine Co_ChangeSize(float endSize);

    engine::Camera* _mainCamera = nullptr;
    engine::AnimationCurve _changeSizeCurve;
    std::map<int, float> _cameraSizeUpLevels;
    engine::Vector3 _offset{0.f};
    float _followSpeed = 0.f;
    engine::RoutineHandle _changeSizeCo;
};

}  // namespace Korvo_Project
