#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "FighterFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/fighters/HitFlash.h"

namespace {

using Korvo_Project::HitFlash;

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

}  // namespace
