#include "game/fighters/HitFlash.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace Korvo_Project {

void HitFlash::DescribeFields(engine::Fields<HitFlash>& fields) { fields.Add("_duration", &HitFlash::_duration); }

void HitFlash::Awake() {
    // A fighter draws a body, hair and a weapon; room for a few more.
    _lit.reserve(LIT_ROOM);
}

void HitFlash::Play() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    StopRoutine(_flashCo);
    SetFlash(0.f);
    FindLit();
    _flashCo = StartRoutine(Co_Flash());
}

void HitFlash::FindLit() {
    const std::uint64_t version = GetTransform().TreeVersion();
    if (version == _litTreeVersion) return;
    _litTreeVersion = version;
    // The lists keep their room, so a look-up allocates nothing.
    static std::vector<engine::Renderer*> found;
    found.clear();
    GetGameObject().GetComponentsInChildren(found);
    _lit.assign(found.begin(), found.end());
}

engine::Routine HitFlash::Co_Flash() {
    for (float age = 0.f; age < _duration; age += engine::Time::DeltaTime()) {
        SetFlash(1.f - age / std::max(_duration, 1e-3f));
        co_await engine::WaitForNextFrame();
    }
    SetFlash(0.f);
}

void HitFlash::SetFlash(float amount) {
    for (const engine::Ref<engine::Renderer>& renderer : _lit) {
        if (renderer) renderer->SetFlash(amount);
    }
}

}  // namespace Korvo_Project
