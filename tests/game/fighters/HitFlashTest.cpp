#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FighterFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/fighters/HitFlash.h"

namespace {

using Korvo_Project::HitFlash;

// The flash as a routine resumed every frame: the clock and sums the flash
// keeps, frame for frame. It also plays the flash from inside its own steps.
struct ReferenceFlash : engine::Component {
    engine::Routine Co_Flash(float duration) {
        for (float age = 0.f; age < duration; age += engine::Time::DeltaTime()) {
            amount = 1.f - age / std::max(duration, 1e-3f);
            co_await engine::WaitForNextFrame();
        }
        amount = 0.f;
    }
    void Play(float duration) {
        StopRoutine(flashCo);
        amount = 0.f;
        flashCo = StartRoutine(Co_Flash(duration));
    }
    engine::Routine Co_PlayAfter(int frames, HitFlash* flash) {
        for (int i = 0; i < frames; ++i) co_await engine::WaitForNextFrame();
        flash->Play();
        Play(flash->Duration());
    }
    float amount = 0.f;
    engine::RoutineHandle flashCo;
};

class HitFlashTest : public fighters_test::FighterFixture {
protected:
    static HitFlash& FlashOf(StickMan& fighter) { return *fighter.GetGameObject().GetComponent<HitFlash>(); }

    // Every renderer below the fighter, drawn or not.
    static std::vector<engine::Renderer*> AllRenderers(StickMan& fighter) {
        std::vector<engine::Renderer*> all;
        fighter.GetGameObject().GetComponentsInChildren(all, true);
        return all;
    }
    static bool Drawn(engine::Renderer& renderer) { return renderer.GetGameObject().ActiveInHierarchy(); }
};

// The fighter's renderers are found once and kept; whatever changes below the
// fighter between two hits, the second hit lights exactly what is drawn then.
TEST_F(HitFlashTest, AHitLightsWhatTheFighterDrawsAtThatHit) {
    using Change = std::function<void(StickMan&)>;
    const Change none = [](StickMan&) {};
    const auto hair = [](bool on) {
        return [on](StickMan& f) { f.GetTransform().Find("Hips/Spine/Head")->GetGameObject().SetActive(on); };
    };
    struct Case {
        const char* name;
        Change before;   // before the first hit
        Change between;  // between the two hits
    };
    const Case cases[] = {
        {"nothing", none, none},
        {"another weapon taken", none, [](StickMan& f) { f.EquipWeapon(NewWeapon("Weapon/Axe01")); }},
        {"dead and back", none,
         [](StickMan& f) {
             Owner(f).GetGameObject().SetActive(false);
             Owner(f).GetGameObject().SetActive(true);
         }},
        {"hair switched off", none, hair(false)},
        {"hair switched back on", hair(false), hair(true)},
        {"a part added", none,
         [](StickMan& f) {
             engine::GameObject* part =
                 engine::GameObject::Create("part", f.GetTransform().Find("Hips/Spine"));
             part->AddComponent<engine::MeshRenderer>();
         }},
    };
    for (const Case& c : cases) {
        StickMan& fighter = Spawn("f", {0, 0, 0});
        HitFlash& flash = FlashOf(fighter);
        c.before(fighter);
        flash.Play();
        for (engine::Renderer* renderer : AllRenderers(fighter)) {
            EXPECT_EQ(renderer->Flash(), Drawn(*renderer) ? 1.f : 0.f) << c.name << " first hit";
        }
        Step();
        c.between(fighter);
        flash.Play();
        for (engine::Renderer* renderer : AllRenderers(fighter)) {
            EXPECT_EQ(renderer->Flash(), Drawn(*renderer) ? 1.f : 0.f)
                << c.name << ": " << renderer->GetGameObject().Name();
        }
        RunFor(flash.Duration() + 0.1f);
        for (engine::Renderer* renderer : AllRenderers(fighter)) {
            EXPECT_EQ(renderer->Flash(), 0.f) << c.name << " after: " << renderer->GetGameObject().Name();
        }
        engine::Destroy(&Owner(fighter).GetGameObject());
        Step();
    }
}

// A flash started between frames, from a routine, from a tween's callback or
// again while it runs shows, every frame, what a routine resumed each frame
// would; switched off half-way, it is dark and stays dark.
TEST_F(HitFlashTest, EveryFrameOfAFlashIsThatOfARoutineWhereverItStarts) {
    enum class Start { BetweenFrames, InARoutine, InATweenCallback };
    struct Case {
        const char* name;
        Start start;
        int restartAt;  // frame of a second hit while it runs; 0: none
        int offAt;      // frame the fighter is switched off; 0: never
    };
    const Case cases[] = {
        {"between frames", Start::BetweenFrames, 0, 0},
        {"in a routine", Start::InARoutine, 0, 0},
        {"in a tween callback", Start::InATweenCallback, 0, 0},
        {"hit again while lit", Start::BetweenFrames, 4, 0},
        {"hit again from a routine", Start::InARoutine, 6, 0},
        {"switched off while lit", Start::BetweenFrames, 0, 3},
    };
    for (const Case& c : cases) {
        StickMan& fighter = Spawn("f", {0, 0, 0});
        HitFlash& flash = FlashOf(fighter);
        auto& reference = engine::GameObject::Create("reference")->AddComponent<ReferenceFlash>();
        const auto play = [&] {
            flash.Play();
            reference.Play(flash.Duration());
        };
        switch (c.start) {
            case Start::BetweenFrames: play(); break;
            case Start::InARoutine: reference.StartRoutine(reference.Co_PlayAfter(1, &flash)); break;
            case Start::InATweenCallback:
                engine::Tweens::Float(reference, [] { return 0.f; }, [](float) {}, 1.f, 0.01f).OnComplete(play);
                break;
        }
        engine::Renderer* body = AllRenderers(fighter).front();
        for (int frame = 1; frame <= 20; ++frame) {
            if (frame == c.restartAt) {
                if (c.start == Start::InARoutine)
                    reference.StartRoutine(reference.Co_PlayAfter(0, &flash));
                else
                    play();
            }
            if (frame == c.offAt) {
                Owner(fighter).GetGameObject().SetActive(false);
                reference.StopRoutine(reference.flashCo);
                reference.amount = 0.f;
            }
            Step();
            EXPECT_EQ(body->Flash(), reference.amount) << c.name << " frame " << frame;
        }
        EXPECT_FALSE(flash.IsPlaying()) << c.name;
        engine::Destroy(&Owner(fighter).GetGameObject());
        engine::Destroy(&reference.GetGameObject());
        Step();
    }
}

}  // namespace
