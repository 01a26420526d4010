#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/arena/EffectBurst.h"
#include "game/arena/EffectController.h"
#include "support/GameFixture.h"

namespace {

using Korvo_Project::EEffectType;

struct Owner : engine::Component {};

// Stands in for a burst's renderer alpha in the reference tweens.
struct AlphaHolder : engine::Component {
    float alpha = 0.f;
};

engine::Ease EaseNamed(const std::string& name) {
    if (name == "OutBack") return engine::Ease::OutBack;
    if (name == "OutCirc") return engine::Ease::OutCirc;
    return engine::Ease::Linear;
}

// A burst's look follows from its age alone; it must be, frame for frame, the
// look the scale tween and the delayed fade tween it replaces would give.
class EffectBurstAgeTest : public testing_support::GameFixture {
protected:
    struct Reference {
        engine::Transform* scale;
        AlphaHolder* alpha;
    };

    // Two reference tweens per burst, made with the template's own numbers
    // at the moment the effect is handed out.
    Reference TweensLike(const nlohmann::json& fields) {
        engine::GameObject* object = engine::GameObject::Create("reference");
        const auto vector = [](const nlohmann::json& v) { return engine::Vector3(v[0], v[1], v[2]); };
        object->GetTransform().SetLocalScale(vector(fields.at("_startScale")));
        engine::Tweens::Scale(object->GetTransform(), vector(fields.at("_endScale")), fields.at("_growTime"))
            .SetEase(EaseNamed(fields.at("_ease")));
        auto* holder = &object->AddComponent<AlphaHolder>();
        holder->alpha = fields.at("_startAlpha");
        engine::Tweens::Float(
            *holder, [holder] { return holder->alpha; }, [holder](float a) { holder->alpha = a; }, 0.f,
            fields.at("_fadeTime"))
            .SetDelay(fields.at("_fadeDelay"));
        return {&object->GetTransform(), holder};
    }
};

TEST_F(EffectBurstAgeTest, EveryShippedBurstLooksExactlyAsItsTweensWouldEveryFrame) {
    for (const EEffectType type : {EEffectType::Hit, EEffectType::Death, EEffectType::CamSizeUp}) {
        const std::string path = fmt::format("InGame/{0}Effect", Korvo_Project::EffectTypeName(type));
        SCOPED_TRACE(path);
        Owner* owner = &engine::GameObject::Create("owner")->AddComponent<Owner>();
        Korvo_Project::EffectController controller;
        controller.Init(*owner);

        std::vector<engine::MeshRenderer*> pieces;
        std::vector<Reference> references;
        const nlohmann::json& document = engine::AssetStore::Document(path);
        controller.SpawnEffect(type, {0, 0, 0}, 1.f);
        engine::Transform* effect = nullptr;
        for (engine::Transform* child : owner->GetTransform().Children()) {
            if (child->GetGameObject().ActiveSelf()) effect = child;
        }
        ASSERT_NE(effect, nullptr);
        effect->GetGameObject().GetComponentsInChildren(pieces);
        for (const nlohmann::json& child : document.at("children")) {
            for (const nlohmann::json& component : child.at("components")) {
                if (component.at("type") == "EffectBurst") references.push_back(TweensLike(component));
            }
        }
        ASSERT_EQ(pieces.size(), references.size());
        ASSERT_FALSE(pieces.empty());

        for (int frame = 0; frame < 60; ++frame) {
            Step();
            if (!effect->GetGameObject().ActiveSelf()) break;  // back in its pool
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                EXPECT_EQ(pieces[i]->GetTransform().LocalScale(), references[i].scale->LocalScale()) << frame;
                EXPECT_EQ(pieces[i]->GetColor().a, references[i].alpha->alpha) << frame;
            }
        }
        controller.Release();
    }
}

// Bursts handed out, cut short by their pool's release and destroyed while
// they age must leave the ageing list clean: nothing ages a freed burst.
TEST_F(EffectBurstAgeTest, BurstsReturnedOrReleasedMidWayStopAgeing) {
    Owner* owner = &engine::GameObject::Create("owner")->AddComponent<Owner>();
    Korvo_Project::EffectController controller;
    controller.Init(*owner);
    for (int i = 0; i < 20; ++i) controller.SpawnEffect(EEffectType::Hit, {0, 0, 0}, 1.f);
    Step();
    controller.Release();  // every effect switched off and destroyed, mid-burst
    Step(engine::Time::kHeadlessDeltaTime, 3);
    controller.Init(*owner);
    controller.SpawnEffect(EEffectType::Death, {0, 0, 0}, 1.f);
    RunFor(3.f);
    controller.Release();
    Step();
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 0);
}

}  // namespace

// A burst switched off half-way (its effect taken back early) leaves the
// ageing list at once and keeps the look it had; switched on again, it
// replays from its first frame, not from where it stopped.
TEST_F(EffectBurstAgeTest, ABurstSwitchedOffMidWayStopsAndReplaysFromTheStart) {
    Owner* owner = &engine::GameObject::Create("owner")->AddComponent<Owner>();
    Korvo_Project::EffectController controller;
    controller.Init(*owner);
    controller.SpawnEffect(EEffectType::Hit, {0, 0, 0}, 1.f);
    engine::GameObject* effect = nullptr;
    for (engine::Transform* child : owner->GetTransform().Children()) {
        if (child->GetGameObject().ActiveSelf()) effect = &child->GetGameObject();
    }
    ASSERT_NE(effect, nullptr);
    std::vector<Korvo_Project::EffectBurst*> bursts;
    effect->GetComponentsInChildren(bursts);
    ASSERT_FALSE(bursts.empty());
    const auto scales = [&] {
        std::vector<engine::Vector3> all;
        for (auto* burst : bursts) all.push_back(burst->GetTransform().LocalScale());
        return all;
    };
    Step();
    const std::vector<engine::Vector3> firstFrame = scales();
    Step(engine::Time::kHeadlessDeltaTime, 2);
    effect->SetActive(false);
    for (auto* burst : bursts) EXPECT_FALSE(burst->IsPlaying());
    const std::vector<engine::Vector3> stopped = scales();
    Step(engine::Time::kHeadlessDeltaTime, 3);
    EXPECT_EQ(scales(), stopped);
    effect->SetActive(true);
    for (auto* burst : bursts) EXPECT_TRUE(burst->IsPlaying());
    Step();
    EXPECT_EQ(scales(), firstFrame);
    controller.Release();
}
