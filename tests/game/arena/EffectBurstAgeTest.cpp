#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "game/arena/EffectBurst.h"
#include "game/arena/EffectController.h"
#include "support/GameFixture.h"
#include "support/RecordingBackend.h"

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

// A burst as it was aged before bursts were worked out only when read: its
// own age summed frame by frame, and its scale and alpha written at every
// frame's tween stage until it had grown and faded.
struct EagerBurst {
    engine::Vector3 startScale;
    engine::Vector3 endScale;
    float growTime;
    float startAlpha;
    float fadeDelay;
    float fadeTime;
    engine::Ease ease;
    engine::Vector3 scale = startScale;
    float alpha = startAlpha;
    double age = 0.0;
    bool grown = false;
    bool playing = true;

    static EagerBurst From(const nlohmann::json& fields) {
        const auto vector = [](const nlohmann::json& v) { return engine::Vector3(v[0], v[1], v[2]); };
        return {vector(fields.at("_startScale")), vector(fields.at("_endScale")), fields.at("_growTime"),
                fields.at("_startAlpha"),         fields.at("_fadeDelay"),        fields.at("_fadeTime"),
                EaseNamed(fields.at("_ease"))};
    }

    void Show(double deltaTime) {
        constexpr double kTimeSlack = 1e-6;
        age += deltaTime;
        const double growing = std::max(growTime, 0.f);
        if (!grown) {
            grown = age + kTimeSlack >= growing;
            scale = grown ? endScale
                          : startScale + (endScale - startScale) *
                                             engine::EaseValue(ease, static_cast<float>(age / growing));
        }
        bool faded = false;
        const double delay = std::max(fadeDelay, 0.f);
        const double fading = std::max(fadeTime, 0.f);
        if (age + kTimeSlack >= delay) {
            const double fadedFor = std::max(0.0, age - delay);
            faded = fadedFor + kTimeSlack >= fading;
            const float progress = faded ? 1.f : static_cast<float>(fadedFor / fading);
            alpha = faded ? 0.f : startAlpha + (0.f - startAlpha) * progress;
        }
        playing = !(grown && faded);
    }
};

// What the player sees of every shipped burst, drawn frame by frame at
// uneven frame times, is bit for bit what the bursts' own frame-by-frame
// sums gave: the same scale in the drawn matrix, the same colour, the same
// look for whoever reads the transform or renderer, and the same last frame.
TEST_F(EffectBurstAgeTest, EveryDrawnFrameOfEveryShippedBurstIsWhatItsOwnFrameByFrameSumsGave) {
    testing_support::RecordingBackend recording;
    engine::GameObject* eye = engine::GameObject::Create("Camera");
    eye->GetTransform().SetPositionAndRotation({0, 10, -10}, engine::Rotation::Euler(45, 0, 0));
    eye->AddComponent<engine::Camera>().SetOrthographicSize(20.f);
    engine::RenderSystem::Get().SetBackend(&recording);
    constexpr std::array<float, 5> kDeltas = {1.f / 60, 1.f / 30, 0.013f, 1.f / 144, 0.021f};

    for (const EEffectType type : {EEffectType::Hit, EEffectType::Death, EEffectType::CamSizeUp}) {
        const std::string path = fmt::format("InGame/{0}Effect", Korvo_Project::EffectTypeName(type));
        SCOPED_TRACE(path);
        Owner* owner = &engine::GameObject::Create("owner")->AddComponent<Owner>();
        Korvo_Project::EffectController controller;
        controller.Init(*owner);
        controller.SpawnEffect(type, {0.5f, 0, 1}, 1.5f);
        engine::Transform* effect = nullptr;
        for (engine::Transform* child : owner->GetTransform().Children()) {
            if (child->GetGameObject().ActiveSelf()) effect = child;
        }
        ASSERT_NE(effect, nullptr);
        std::vector<Korvo_Project::EffectBurst*> bursts;
        std::vector<engine::MeshRenderer*> pieces;
        effect->GetGameObject().GetComponentsInChildren(bursts);
        effect->GetGameObject().GetComponentsInChildren(pieces);
        std::vector<EagerBurst> eager;
        // Stands in for each piece with the eager scale, under the same parent.
        std::vector<engine::Transform*> placed;
        for (const nlohmann::json& child : engine::AssetStore::Document(path).at("children")) {
            for (const nlohmann::json& component : child.at("components")) {
                if (component.at("type") == "EffectBurst") eager.push_back(EagerBurst::From(component));
            }
        }
        ASSERT_EQ(eager.size(), bursts.size());
        ASSERT_EQ(pieces.size(), bursts.size());
        for (const engine::MeshRenderer* piece : pieces) {
            engine::Transform& stand = engine::GameObject::Create("stand-in", effect)->GetTransform();
            stand.SetLocalPositionAndRotation(piece->GetTransform().LocalPosition(),
                                              piece->GetTransform().LocalRotation());
            stand.GetGameObject().SetActive(false);
            placed.push_back(&stand);
        }

        int frames = 0;
        for (std::size_t frame = 0; effect->GetGameObject().ActiveSelf(); ++frame, ++frames) {
            const float delta = kDeltas[frame % kDeltas.size()];
            Step(delta);
            if (!effect->GetGameObject().ActiveSelf()) break;  // back in its pool
            engine::RenderSystem::Get().Render();              // the last stage of a windowed frame
            std::vector<engine::MeshInstance> drawn;
            for (const auto& draw : recording.draws)
                drawn.insert(drawn.end(), draw.instances.begin(), draw.instances.end());
            ASSERT_EQ(drawn.size(), pieces.size()) << frame;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                if (eager[i].playing) eager[i].Show(engine::Time::DeltaTime());
                EXPECT_EQ(bursts[i]->IsPlaying(), eager[i].playing) << frame;
                placed[i]->SetLocalScale(eager[i].scale);
                const engine::Matrix4 world = placed[i]->LocalToWorld();
                const std::uint32_t color = engine::PackColor(1.f, 1.f, 1.f, eager[i].alpha);
                const auto sameAsEager = [&](const engine::MeshInstance& instance) {
                    for (int c = 0; c < 4; ++c) {
                        for (int r = 0; r < 3; ++r) {
                            if (instance.columns[c * 3 + r] != world[c][r]) return false;
                        }
                    }
                    return instance.color == color;
                };
                EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), sameAsEager), 1)
                    << "piece " << i << " frame " << frame;
                EXPECT_EQ(pieces[i]->GetTransform().LocalScale(), eager[i].scale)
                    << "piece " << i << " frame " << frame;
                EXPECT_EQ(pieces[i]->GetColor().a, eager[i].alpha) << "piece " << i << " frame " << frame;
            }
        }
        EXPECT_GT(frames, 20);
        controller.Release();
    }
    engine::RenderSystem::Get().SetBackend(nullptr);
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
