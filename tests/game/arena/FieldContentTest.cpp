/*
 * Checks the arena field itself: its meshes, the walls' layer, and whether the spawn area and the
 * walls fit together. A probe with a sphere collider plays the fighter and records the names of
 * the walls it enters. Tests place or move the probe by hand and then run fixed physics steps,
 * since contacts are reported during those steps. The field is loaded and initialised anew for
 * each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/arena/Field.h"
#include "game/fighters/ObjectLayer.h"
#include "game/foundation/ObjectUtility.h"
#include "support/GameFixture.h"

namespace {

using engine::Vector3;

// Stands in for a fighter's body: a sphere on the fighters' layer that notes
// what it ran into.
class BodyProbe : public engine::Component {
public:
    // Wall names in the order they were entered; contacts on other layers are left out.
    std::vector<std::string> touched;
    void OnTriggerEnter(engine::Collider& other) override {
        if (other.GetGameObject().Layer() == Korvo_Project::ObjectLayer::Wall()) {
            touched.push_back(other.GetGameObject().Name());
        }
    }
};

class FieldContentTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        field =
            Korvo_Project::ObjectUtility::LoadAndInstantiate<Korvo_Project::Field>("InGame/Field", nullptr);
        // A fatal failure here leaves SetUp before Init touches a null field, and the test body is
        // then skipped.
        ASSERT_NE(field, nullptr);
        field->Init();
    }

    // Builds a probe of radius 0.5 on the fighters' layer. The reference is good until the probe's
    // object is destroyed.
    BodyProbe& Body(Vector3 position) {
        engine::GameObject* body = engine::GameObject::Create("body");
        body->SetLayer(engine::Layers::NameToLayer("StickMan"));
        body->GetTransform().SetPosition(position);
        body->AddComponent<engine::SphereCollider>().SetRadius(0.5f);
        return body->AddComponent<BodyProbe>();
    }

    // Collects each box collider under the field, whatever its layer, so a box collider on the
    // floor would count as a fifth wall and fail the size check.
    std::vector<engine::BoxCollider*> Walls() const {
        std::vector<engine::BoxCollider*> walls;
        field->GetGameObject().GetComponentsInChildren(walls);
        return walls;
    }

    Korvo_Project::Field* field = nullptr;
};

TEST_F(FieldContentTest, TheArenaHasAFloorAndFourWallsOnTheWallLayer) {
    std::vector<engine::MeshRenderer*> renderers;
    field->GetGameObject().GetComponentsInChildren(renderers);
    // Four walls and a floor make at least five drawn pieces.
    EXPECT_GE(renderers.size(), 5u);
    for (const engine::MeshRenderer* renderer : renderers) EXPECT_NE(renderer->GetMesh(), nullptr);

    const auto walls = Walls();
    ASSERT_EQ(walls.size(), 4u);
    for (const engine::BoxCollider* wall : walls) {
        EXPECT_EQ(wall->GetGameObject().Layer(), Korvo_Project::ObjectLayer::Wall())
            << wall->GetGameObject().Name();
        // The layer alone is not enough: the collision table must also let fighters and walls
        // meet.
        EXPECT_TRUE(engine::Layers::CanCollide(wall->GetGameObject().Layer(),
                                               engine::Layers::NameToLayer("StickMan")));
    }
}

TEST_F(FieldContentTest, SpawnPointsStayClearOfTheWalls) {
    // A fighter placed anywhere the field hands out must not start inside a wall.
    for (int i = 0; i < 300; ++i) {
        const Vector3 spaced = field->GetRandomSpawnPoint();
        const Vector3 plain = field->GetRandomSpawnPoint_2();
        for (const Vector3& p : {spaced, plain}) {
            ASSERT_LE(std::abs(p.x), 19.f);
            ASSERT_LE(std::abs(p.z), 19.f);
        }
    }
    // The probe sits near a corner, where two walls are close at once. With its radius it reaches
    // 18.5 on both axes and must touch neither.
    BodyProbe& inside = Body({18, 0.5f, -18});
    Step(engine::Time::kFixedDeltaTime, 3);
    EXPECT_TRUE(inside.touched.empty());
}

TEST_F(FieldContentTest, AFighterWalkingOutOfTheArenaMeetsAWallOnEverySide) {
    struct Case {
        const char* wall;
        Vector3 outward;
    };
    for (const Case& c : {Case{"Wall North", {0, 0, 1}}, Case{"Wall South", {0, 0, -1}},
                          Case{"Wall East", {1, 0, 0}}, Case{"Wall West", {-1, 0, 0}}}) {
        BodyProbe& body = Body({0, 0.5f, 0});
        // The probe moves one unit per step, as much as its own diameter, so it leaves no gap
        // between steps. The loop stops at the first contact, or after 30 units if there is no
        // wall.
        for (int step = 0; step < 30 && body.touched.empty(); ++step) {
            body.GetTransform().SetPosition(body.GetTransform().Position() + c.outward);
            Step(engine::Time::kFixedDeltaTime);
        }
        ASSERT_EQ(body.touched.size(), 1u) << c.wall;
        EXPECT_EQ(body.touched.front(), c.wall);
        // The dot product gives the distance walked along the outward direction: a probe at z =
        // -20 heading south scores 20. Contact after 19, 20 or 21 steps passes.
        const Vector3 reached = body.GetTransform().Position();
        EXPECT_GE(glm::dot(reached, c.outward), 19.f) << c.wall;
        EXPECT_LE(glm::dot(reached, c.outward), 21.f) << c.wall;
        // The probe is destroyed and a step is run before the next one starts, so that each side
        // is tested with a single probe.
        engine::Destroy(&body.GetGameObject());
        Step(engine::Time::kFixedDeltaTime);
    }
}

}  // namespace
