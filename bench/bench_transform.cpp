// The transform work of a crowd's frame, without the stages around it: for
// 1000 and 10,000 fighters built like the stick-man (fourteen objects, all
// under one top object), turn and move each root the way wandering does,
// pose its ten animated joints, then read the world matrices of the three
// places its colliders hang from (root, mouth, weapon mount).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

struct Fighter {
    Transform* root;
    Transform* mouth;
    Transform* weaponMount;
    std::array<Transform*, 10> joints;
};

Transform* Child(Transform* parent, const char* name, const Vector3& position) {
    Transform* child = &engine::GameObject::Create(name, parent)->GetTransform();
    child->SetLocalPosition(position);
    return child;
}

Fighter MakeFighter(Transform* top, int index) {
    Fighter f{};
    f.root = &engine::GameObject::Create("StickMan", top)->GetTransform();
    f.root->SetLocalPosition({static_cast<float>(index % 100), 0.f, static_cast<float>(index / 100)});
    Transform* hips = Child(f.root, "Hips", {0.f, 0.85f, 0.f});
    Transform* spine = Child(hips, "Spine", {0.f, 0.05f, 0.f});
    Transform* head = Child(spine, "Head", {0.f, 0.6f, 0.f});
    f.mouth = Child(head, "Mouth", {0.f, 0.12f, 0.2f});
    Transform* armL = Child(spine, "ArmL", {-0.21f, 0.5f, 0.f});
    Transform* forearmL = Child(armL, "ForearmL", {0.f, -0.3f, 0.f});
    Transform* armR = Child(spine, "ArmR", {0.21f, 0.5f, 0.f});
    Transform* forearmR = Child(armR, "ForearmR", {0.f, -0.3f, 0.f});
    f.weaponMount = Child(forearmR, "WeaponMount", {0.f, -0.29f, 0.f});
    Transform* legL = Child(hips, "LegL", {-0.1f, 0.f, 0.f});
    Transform* shinL = Child(legL, "ShinL", {0.f, -0.4f, 0.f});
    Transform* legR = Child(hips, "LegR", {0.1f, 0.f, 0.f});
    Transform* shinR = Child(legR, "ShinR", {0.f, -0.4f, 0.f});
    Child(f.root, "AttackArea", {0.f, 0.5f, 0.8f});
    f.joints = {spine, head, armL, forearmL, armR, forearmR, legL, shinL, legR, shinR};
    return f;
}

void BM_CrowdTransforms(benchmark::State& state) {
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
    Transform* top = &engine::GameObject::Create("GameFlowManager")->GetTransform();
    std::vector<Fighter> fighters;
    for (int i = 0; i < state.range(0); ++i) fighters.push_back(MakeFighter(top, i));
    // Poses taken from a table, so that the frame measures the transforms, not the trigonometry.
    std::array<Quaternion, 64> poses;
    for (std::size_t p = 0; p < poses.size(); ++p) {
        poses[p] = engine::Rotation::Euler(static_cast<float>(p) * 5.f, static_cast<float>(p) * 3.f, 0.f);
    }
    std::size_t frame = 0;
    float checksum = 0.f;
    for (auto _ : state) {
        ++frame;
        for (std::size_t i = 0; i < fighters.size(); ++i) {
            const Fighter& f = fighters[i];
            f.root->SetRotation(poses[(frame + i) % poses.size()]);
            f.root->SetPosition(f.root->Position() + f.root->Forward() * 0.05f);
            for (std::size_t j = 0; j < f.joints.size(); ++j) {
                f.joints[j]->SetLocalRotation(poses[(frame + i + j) % poses.size()]);
            }
        }
        for (const Fighter& f : fighters) {
            checksum += f.root->LocalToWorld()[3].x + f.mouth->LocalToWorld()[3].y +
                        f.weaponMount->LocalToWorld()[3].z;
        }
    }
    benchmark::DoNotOptimize(checksum);
    engine::Engine::Get().Reset();
}
BENCHMARK(BM_CrowdTransforms)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
