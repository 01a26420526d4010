#include "game/fighters/HitFlash.h"

#include <algorithm>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"

namespace Korvo_Project {
namespace {

engine::AgeingRecords<HitFlash::Look>& PlayingFlashes() {
    return engine::AgeingRecords<HitFlash::Look>::Playing();
}

void SetFlash(const engine::Ref<engine::Renderer>* lit, std::size_t count, float amount) {
    for (std::size_t i = 0; i < count; ++i) {
        if (engine::Renderer* renderer = lit[i].Get()) renderer->SetFlash(amount);
    }
}

}  // namespace

bool HitFlash::Look::Show(double deltaTime) {
    age += static_cast<float>(deltaTime);
    const bool playing = age < duration;
    SetFlash(lit, litCount, playing ? 1.f - age / std::max(duration, 1e-3f) : 0.f);
    return playing;
}

[[gnu::always_inline]] inline void HitFlash::Look::Prefetch(double) const { __builtin_prefetch(lit); }

void HitFlash::DescribeFields(engine::Fields<HitFlash>& fields) { fields.Add("_duration", &HitFlash::_duration); }

HitFlash::HitFlash() = default;

HitFlash::~HitFlash() { PlayingFlashes().Stop(_look); }

void HitFlash::Awake() {
    // A fighter draws a body, hair and a weapon; room for a few more.
    _lit.reserve(LIT_ROOM);
}

void HitFlash::Play() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    PlayingFlashes().Stop(_look);
    SetFlash(_lit.data(), _lit.size(), 0.f);
    FindLit();
    if (IsDestroyed()) return;
    // A flash of no length (or a broken one) stays off, as cleared above.
    if (!(_duration > 0.f)) return;
    SetFlash(_lit.data(), _lit.size(), 1.f);
    const Look look{_lit.data(), static_cast<std::uint32_t>(_lit.size()), 0.f, _duration};
    // Like a routine started now: first resumed in the next frame.
    PlayingFlashes().Start(look, _look, engine::Time::FrameCount() + 1);
}

void HitFlash::OnDisable() {
    PlayingFlashes().Stop(_look);
    SetFlash(_lit.data(), _lit.size(), 0.f);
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

}  // namespace Korvo_Project
