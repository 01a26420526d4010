/*
 * Runs a piece of meat from its pool to a fighter's mouth and back. Whoever takes a piece with
 * OnGet places it and then switches on its collider and shadow, after which a touching mouth
 * starts the absorption flight. The flight's handle doubles as the mark that the piece is taken,
 * and it stays set until OnReturn clears it.
 */
#include "game/arena/Meat.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/time/Time.h"
#include "game/fighters/CollisionManager.h"
#include "game/fighters/ObjectLayer.h"
#include "game/fighters/StickMan.h"
#include "game/foundation/MathUtility.h"
#include "game/foundation/Trace.h"
#include "game/sound/GameSound.h"

namespace Korvo_Project {

void Meat::DescribeFields(engine::Fields<Meat>& fields) {
    fields.Add("_curve", &Meat::_curve)
        .Require("_model", &Meat::_model)
        .Require("_shadow", &Meat::_shadow)
        .Require("_collider", &Meat::_collider);
}

void Meat::OnCreate(std::function<void()> returnPool) {
    _returnPool = std::move(returnPool);
    GetGameObject().SetActive(false);
}

void Meat::OnGet() {
    // A piece comes out untouchable, so one thrown from a dead fighter can't be eaten before it
    // lands.
    EnableCollider(false);
    EnableShadow(false);
    GetGameObject().SetActive(true);
}

void Meat::OnReturn() {
    if (_absorptionRoutine) {
        StopRoutine(_absorptionRoutine);
        // Without this the piece would still count as taken in its next use and ignore every
        // mouth.
        _absorptionRoutine = {};
    }
    GetGameObject().SetActive(false);
}

void Meat::EnableCollider(bool isEnable) {
    _collider->SetEnabled(isEnable);
}

void Meat::EnableShadow(bool isEnable) {
    _shadow->SetActive(isEnable);
}

void Meat::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != ObjectLayer::EatCollider()) return;
    StickMan* eater = CollisionManager::Instance().GetStickManFromEatCollider(&other);
    if (!eater) return;
    // The first mouth wins; a second one in the same step finds the flight started.
    if (_absorptionRoutine) return;
    _absorptionRoutine = StartRoutine(Co_Absorption(eater));
}

engine::Routine Meat::Co_Absorption(engine::Ref<StickMan> target) {
    EnableCollider(false);
    EnableShadow(false);
    float timer = 0.f;
    engine::Transform& piece = GetTransform();
    const engine::Vector3 start = piece.Position();
    // The control point rises with the mouth: at a mouth height of 1.2 it stands 5 * 1.2 = 6 above
    // the start.
    const engine::Vector3 middle =
        start +
        engine::Vector3(0.f, ABSORPTION_ARC * target->EatCollider()->GetTransform().Position().y, 0.f);
    while (timer < ABSORPTION_SECONDS) {
        // A fighter destroyed under the flight (its match released) takes nothing.
        if (!target) break;
        timer += engine::Time::DeltaTime();
        const float t = _curve.Evaluate(timer / ABSORPTION_SECONDS);
        // Read again at each step, so the flight ends at the mouth even when the fighter moves.
        const engine::Vector3 mouth = target->EatCollider()->GetTransform().Position();
        piece.SetPosition(MathUtility::GetQuadraticBezierPoint(start, middle, mouth, t));
        co_await engine::WaitForNextFrame();
    }
    // Checked again because the fighter may have gone during the last wait.
    if (target) {
        target->AddLevel(1);
        GameSound::MeatEaten(*target);
        if (Trace::Enabled("eat")) {
            Trace::Event("eat").Add("fighter", target->GetGameObject().Name()).Add("level", target->Level());
        }
    }
    // Kept last, since going back to the pool can stop this very routine through OnReturn.
    if (_returnPool) _returnPool();
}

}  // namespace Korvo_Project
