#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "engine/tween/AlphaTarget.h"

namespace engine {
namespace {
// Float sums of frame times land a hair short of round numbers; without the
// slack a 0.9 s fade would complete one frame late.
constexpr double kTimeSlack = 1e-6;

const GameObject* OwningGameObject(const Object& owner) {
    if (const auto* object = dynamic_cast<const GameObject*>(&owner)) return object;
    if (const auto* transform = dynamic_cast<const Transform*>(&owner)) return &transform->GetGameObject();
    if (const auto* component = dynamic_cast<const Component*>(&owner)) return &component->GetGameObject();
    return nullptr;
}

// Marks a stretch in which tween code (a callback, a getter or setter) may run.
class BusyScope {
public:
    explicit BusyScope(int& busy) : _busy(busy) { ++_busy; }
    ~BusyScope() { --_busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    int& _busy;
};
}  // namespace

TweenSystem& TweenSystem::Get() {
    static TweenSystem system;
    return system;
}

Tween TweenSystem::Create(Kind kind, const Object& owner, const Vector3& to, float duration) {
    if (owner.IsDestroyed()) return {};
    std::uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_slots.size());
        _slots.emplace_back();
    }
    Slot& slot = _slots[index];
    const std::uint32_t generation = slot.generation;
    slot = Slot{};
    slot.generation = generation;
    slot.alive = true;
    slot.playing = true;
    slot.kind = kind;
    slot.to = to;
    slot.duration = duration > 0.f ? duration : 0.f;
    slot.firstFrame = _running ? Time::FrameCount() + 1 : 0;
    slot.ownerSlot = owner.Slot();
    slot.ownerGeneration = owner.Generation();
    if (const GameObject* object = OwningGameObject(owner)) {
        slot.ownerObjectSlot = object->Slot();
        slot.ownerObjectGeneration = object->Generation();
        slot.hasOwnerObject = true;
        Link(_ownerObjectHeads, slot.ownerObjectSlot, index, &Slot::byOwnerObject);
    }
    Link(_ownerHeads, slot.ownerSlot, index, &Slot::byOwner);
    _order.push_back({index, generation});
    ++_activeCount;
    return Tween(index, generation);
}

TweenSystem::Slot* TweenSystem::Find(const Tween& tween) {
    if (tween._slot == 0 || tween._slot >= _slots.size()) return nullptr;
    Slot& slot = _slots[tween._slot];
    return slot.alive && slot.generation == tween._generation ? &slot : nullptr;
}

bool TweenSystem::OwnerAlive(const Slot& slot) const {
    return ObjectTable::IsAlive(slot.ownerSlot, slot.ownerGeneration);
}

void TweenSystem::Restart(std::uint32_t index) {
    Slot& slot = _slots[index];
    slot.elapsed = 0.0;
    slot.started = false;
    slot.complete = false;
    slot.playing = true;
    if (_running) slot.firstFrame = Time::FrameCount() + 1;
    if (slot.startRead && OwnerAlive(slot)) {
        BusyScope busy(_busy);
        WriteValue(slot, slot.from);
    }
}

void TweenSystem::Kill(std::uint32_t index) {
    Slot& slot = _slots[index];
    if (!slot.alive) return;
    slot.alive = false;
    slot.playing = false;
    ++slot.generation;
    --_activeCount;
    _orderHasHoles = true;
    // Its own callback or setter may be the code that is killing it.
    if (_busy > 0) {
        _pendingRelease.push_back(index);
    } else {
        Release(index);
    }
}

void TweenSystem::Release(std::uint32_t index) {
    Slot& slot = _slots[index];
    Unlink(_ownerHeads, slot.ownerSlot, index, &Slot::byOwner);
    if (slot.hasOwnerObject) Unlink(_ownerObjectHeads, slot.ownerObjectSlot, index, &Slot::byOwnerObject);
    slot.hasOwnerObject = false;
    slot.getter = nullptr;
    slot.setter = nullptr;
    slot.onStart = nullptr;
    slot.onComplete = nullptr;
    slot.transform = nullptr;
    slot.alpha = nullptr;
    slot.camera = nullptr;
    _freeSlots.push_back(index);
}

int TweenSystem::KillAllOf(const Object& target) {
    int killed = KillChain(target, _ownerHeads, &Slot::byOwner, false);
    if (dynamic_cast<const GameObject*>(&target)) killed += KillChain(target, _ownerObjectHeads, &Slot::byOwnerObject, true);
    return killed;
}

int TweenSystem::KillChain(const Object& target, std::vector<std::uint32_t>& heads, Chain Slot::*chain,
                           bool byOwnerObject) {
    if (target.Slot() >= heads.size()) return 0;
    int killed = 0;
    for (std::uint32_t index = heads[target.Slot()]; index != 0;) {
        const Slot& slot = _slots[index];
        // Killing may release the slot and unlink it: step on first.
        const std::uint32_t next = (slot.*chain).next;
        const bool owned = byOwnerObject ? slot.ownerObjectGeneration == target.Generation()
                                         : slot.ownerGeneration == target.Generation();
        if (slot.alive && owned) {
            Kill(index);
            ++killed;
        }
        index = next;
    }
    return killed;
}

void TweenSystem::Link(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index, Chain Slot::*chain) {
    if (key >= heads.size()) heads.resize(std::max<std::size_t>(key + 1, heads.size() * 2), 0);
    Chain& links = _slots[index].*chain;
    links.previous = 0;
    links.next = heads[key];
    if (links.next != 0) (_slots[links.next].*chain).previous = index;
    heads[key] = index;
}

void TweenSystem::Unlink(std::vector<std::uint32_t>& heads, std::uint32_t key, std::uint32_t index,
                         Chain Slot::*chain) {
    Chain& links = _slots[index].*chain;
    if (links.previous != 0) {
        (_slots[links.previous].*chain).next = links.next;
    } else if (key < heads.size() && heads[key] == index) {
        heads[key] = links.next;
    }
    if (links.next != 0) (_slots[links.next].*chain).previous = links.previous;
    links = Chain{};
}

Vector3 TweenSystem::ReadValue(const Slot& slot) const {
    switch (slot.kind) {
        case Kind::Scale:
            return slot.transform->LocalScale();
        case Kind::Alpha:
            return Vector3(slot.alpha->Alpha(), 0.f, 0.f);
        case Kind::OrthographicSize:
            return Vector3(slot.camera->OrthographicSize(), 0.f, 0.f);
        case Kind::Float:
            return Vector3(slot.getter(), 0.f, 0.f);
    }
    return Vector3(0.f);
}

void TweenSystem::WriteValue(Slot& slot, const Vector3& value) {
    switch (slot.kind) {
        case Kind::Scale:
            slot.transform->SetLocalScale(value);
            break;
        case Kind::Alpha:
            slot.alpha->SetAlpha(value.x);
            break;
        case Kind::OrthographicSize:
            slot.camera->SetOrthographicSize(value.x);
            break;
        case Kind::Float:
            slot.setter(value.x);
            break;
    }
}

bool TweenSystem::Fire(std::uint32_t index, std::uint32_t generation, std::function<void()> Slot::*callback) {
    Slot& slot = _slots[index];
    if (!(slot.*callback)) return true;
    // Moved out while it runs: it may replace itself or kill its tween.
    std::function<void()> running = std::move(slot.*callback);
    slot.*callback = nullptr;
    Guarded("tween callback", running);
    const bool same = slot.alive && slot.generation == generation;
    if (same && !(slot.*callback)) slot.*callback = std::move(running);
    return same;
}

void TweenSystem::Advance(std::uint32_t index, std::uint32_t generation, double deltaTime) {
    Slot& slot = _slots[index];
    if (!slot.playing || slot.firstFrame > Time::FrameCount()) return;
    if (!OwnerAlive(slot)) {
        Kill(index);
        return;
    }
    slot.elapsed += deltaTime;
    if (!slot.started) {
        if (slot.elapsed + kTimeSlack < slot.delay) return;
        slot.started = true;
        if (!Fire(index, generation, &Slot::onStart)) return;
        if (!OwnerAlive(slot)) {
            Kill(index);
            return;
        }
        // The callback may have paused or restarted it.
        if (!slot.playing || !slot.started) return;
        if (!slot.startRead) {
            slot.from = ReadValue(slot);
            slot.startRead = true;
        }
    }
    const double playTime = std::max(0.0, slot.elapsed - slot.delay);
    const double duration = slot.duration;
    if (slot.loops >= 0 && playTime + kTimeSlack >= duration * slot.loops) {
        Complete(index, generation);
        return;
    }
    if (duration <= 0.0) {
        WriteValue(slot, slot.to);  // a zero-length tween looping forever sits at its end
        return;
    }
    const double loop = std::floor(playTime / duration);
    float progress = static_cast<float>((playTime - loop * duration) / duration);
    if (slot.loopType == LoopType::Yoyo && static_cast<std::int64_t>(loop) % 2 == 1) progress = 1.f - progress;
    WriteValue(slot, slot.from + (slot.to - slot.from) * EaseValue(slot.ease, progress));
}

void TweenSystem::Complete(std::uint32_t index, std::uint32_t generation) {
    Slot& slot = _slots[index];
    const bool endsAtTo = slot.loopType == LoopType::Restart || slot.loops % 2 == 1;
    WriteValue(slot, endsAtTo ? slot.to : slot.from);
    slot.complete = true;
    slot.playing = false;
    if (!Fire(index, generation, &Slot::onComplete)) return;
    // The callback may have restarted it.
    if (slot.autoKill && slot.complete) Kill(index);
}

void TweenSystem::RunStage() {
    const double deltaTime = Time::DeltaTime();
    _running = true;
    ++_busy;
    const std::size_t count = _order.size();
    for (std::size_t k = 0; k < count; ++k) {
        const OrderEntry entry = _order[k];
        const Slot& slot = _slots[entry.slot];
        if (!slot.alive || slot.generation != entry.generation) continue;
        try {
            Advance(entry.slot, entry.generation, deltaTime);
        } catch (const std::exception& e) {
            // Its target's getter or setter threw; the tween would throw every frame.
            ErrorReport::Error(std::string("tween: ") + e.what());
            if (slot.alive && slot.generation == entry.generation) Kill(entry.slot);
        }
    }
    --_busy;
    _running = false;
    if (_orderHasHoles) {
        std::erase_if(_order, [this](const OrderEntry& e) {
            const Slot& slot = _slots[e.slot];
            return !slot.alive || slot.generation != e.generation;
        });
        _orderHasHoles = false;
    }
    for (const std::uint32_t index : _pendingRelease) Release(index);
    _pendingRelease.clear();
}

void TweenSystem::ResetStage() {
    _busy = 0;
    _running = false;
    for (std::uint32_t index = 1; index < _slots.size(); ++index) {
        if (_slots[index].alive) Kill(index);
    }
    for (const std::uint32_t index : _pendingRelease) Release(index);
    _pendingRelease.clear();
    _order.clear();
    _orderHasHoles = false;
}

}  // namespace engine
