/*
 * Draws small scenes through the render system and checks what reaches the backend: how many draw
 * calls a crowd costs, where parts and shadows land, which renderers are left out. The fixture
 * builds two meshes and a camera, then hands the render system a recording backend; a test sets up
 * objects, calls Render and reads the recorded draws or the statistics. The recording describes
 * the last frame alone, so anything compared across frames is copied out before the next Render.
 * Backend and meshes belong to the fixture, and the engine is given plain pointers to them.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/RecordingBackend.h"
#include "support/EngineFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Parents come before their children: StickMan looks up each parent among the joints it has
// already made, so a child listed first would find none. The draw counts below rely on there being
// eleven.
const std::vector<std::string> kJoints = {
    "Hips",      "Hips/Spine",      "Hips/Spine/Head",         "Hips/Spine/ArmL",
    "Hips/Spine/ArmL/ForearmL", "Hips/Spine/ArmR", "Hips/Spine/ArmR/ForearmR", "Hips/LegL",
    "Hips/LegL/ShinL", "Hips/LegR",       "Hips/LegR/ShinR",
};

std::unique_ptr<engine::Mesh> MeshFrom(const engine::Json& document) {
    engine::DecodeContext context("content/Test/Mesh.json", false);
    return engine::Mesh::FromJson(document, context);
}

std::unique_ptr<engine::Mesh> StickBody() {
    engine::Json primitives = engine::Json::array();
    for (const std::string& joint : kJoints) {
        primitives.push_back({{"shape", "box"}, {"size", {0.1, 0.3, 0.1}}, {"bone", joint}});
    }
    return MeshFrom({{"primitives", primitives}});
}

Vector3 Translation(const engine::MeshInstance& instance) {
    // Columns are stored one after another, three numbers each, so the fourth, the translation,
    // starts at index 9.
    return {instance.columns[9], instance.columns[10], instance.columns[11]};
}

class RenderSystemTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _body = StickBody();
        _crate = MeshFrom(engine::Json::parse(R"({"primitives": [{"shape": "box", "position": [0, 0.5, 0]}]})"));
        GameObject* eye = GameObject::Create("Camera");
        // Thirty up, thirty back and pitched by 45 degrees, the camera has the origin at the
        // centre of its view; the tests place what should be seen near there.
        eye->GetTransform().SetPositionAndRotation({0, 30, -30}, engine::Rotation::Euler(45, 0, 0));
        _camera = &eye->AddComponent<engine::Camera>();
        _camera->SetOrthographicSize(60.f);
        engine::RenderSystem::Get().SetBackend(&_recording);
    }
    void TearDown() override {
        // The render system outlives the test, so it has to let go of _recording before the
        // fixture's members are destroyed.
        engine::RenderSystem::Get().SetBackend(nullptr);
        EngineFixture::TearDown();
    }

    // A fighter: joints under the root, a body that follows them, a crate in the right hand.
    GameObject* StickMan(Vector3 position) {
        GameObject* root = GameObject::Create("StickMan");
        root->GetTransform().SetPosition(position);
        for (const std::string& path : kJoints) {
            // For "Hips/Spine/Head" the last slash is at 10: the parent is found at "Hips/Spine"
            // and the joint is named "Head". "Hips" has no slash, so it goes directly under the
            // root, and npos + 1 wraps to 0, which keeps the whole name.
            const std::size_t slash = path.rfind('/');
            engine::Transform* parent =
                slash == std::string::npos ? &root->GetTransform() : root->GetTransform().Find(path.substr(0, slash));
            GameObject* joint = GameObject::Create(path.substr(slash + 1), parent);
            joint->GetTransform().SetLocalPosition({0, 0.3f, 0});
        }
        auto& body = root->AddComponent<engine::SkinnedMeshRenderer>();
        body.SetBones(kJoints);
        body.SetSharedMesh(_body.get());
        // The weapon is a renderer of its own, which makes twelve mesh instances and two shadow
        // casters per fighter.
        GameObject* weapon = GameObject::Create("Weapon", root->GetTransform().Find("Hips/Spine/ArmR/ForearmR"));
        weapon->AddComponent<engine::MeshRenderer>().SetMesh(_crate.get());
        return root;
    }

    void Render() { engine::RenderSystem::Get().Render(); }
    const engine::RenderStats& Stats() const { return engine::RenderSystem::Get().Stats(); }

    std::unique_ptr<engine::Mesh> _body;
    std::unique_ptr<engine::Mesh> _crate;
    engine::Camera* _camera = nullptr;
    testing_support::RecordingBackend _recording;
};

TEST_F(RenderSystemTest, DrawCallsStayTheSameFromTenToAThousandFighters) {
    engine::NullBackend counting;
    engine::RenderSystem::Get().SetBackend(&counting);
    std::vector<int> drawCalls;
    for (const int fighters : {10, 1000}) {
        std::vector<GameObject*> crowd;
        for (int i = 0; i < fighters; ++i) {
            // Forty to a row: x runs from -20 to 19 and, for a thousand, z from 0 to 24, all of it
            // in view. A fighter outside would be culled and the instance counts below would fall
            // short.
            crowd.push_back(StickMan({static_cast<float>(i % 40) - 20.f, 0, static_cast<float>(i / 40)}));
        }
        Render();
        const engine::NullBackend::Counts& frame = counting.Frame();
        EXPECT_EQ(frame.meshInstances, fighters * 12);
        EXPECT_EQ(frame.shadowInstances, fighters * 2);
        EXPECT_EQ(frame.meshDrawCalls, 12);  // eleven body parts and the weapon
        EXPECT_EQ(frame.shadowDrawCalls, 1);
        EXPECT_EQ(Stats().DrawCalls(), frame.DrawCalls());
        drawCalls.push_back(frame.DrawCalls());
        // The count runs on across frames, so it is noted after the first frame and compared after
        // an identical second one.
        const int batches = counting.BatchesCreated();
        Render();
        EXPECT_EQ(counting.BatchesCreated(), batches) << "a steady frame makes no new batches";
        // The first crowd has to be gone before the second is counted, or the second pass would
        // see 1010 fighters.
        for (GameObject* fighter : crowd) engine::Destroy(fighter);
    }
    EXPECT_EQ(drawCalls[0], drawCalls[1]);
}

TEST_F(RenderSystemTest, PartsFollowTheirJointsAndTheRestFollowsTheObject) {
    const auto mesh = MeshFrom(engine::Json::parse(R"({"primitives": [
        {"shape": "box", "bone": "Hips/Spine"}, {"shape": "sphere", "segments": 4}]})"));
    GameObject* root = StickMan({2, 0, 3});
    auto* body = root->GetComponent<engine::SkinnedMeshRenderer>();
    body->SetSharedMesh(mesh.get());
    engine::Transform* spine = root->GetTransform().Find("Hips/Spine");
    spine->SetLocalPosition({0.5f, 0.25f, 0});
    Render();
    ASSERT_EQ(_recording.draws.size(), 3u);  // spine part, unboned part, the weapon
    const engine::BatchHandle spineBatch = _recording.draws[0].batch;
    ASSERT_EQ(_recording.InstancesOf(spineBatch).size(), 1u);
    // Root (2, 0, 3), Hips 0.3 up and the spine's own (0.5, 0.25, 0) add up to (2.5, 0.55, 3).
    EXPECT_EQ(Translation(_recording.InstancesOf(spineBatch)[0]), spine->Position());
    EXPECT_EQ(Translation(_recording.draws[1].instances[0]), Vector3(2, 0, 3));

    // The joint moves: so does the part, with nothing to rebind.
    spine->SetLocalPosition({0, 2, 0});
    Render();
    EXPECT_EQ(Translation(_recording.InstancesOf(spineBatch)[0]), spine->Position());

    // Swapping the mesh must empty the old mesh's batch, leaving eleven body parts and the weapon.
    // It also takes the renderer off the local mesh before that is freed at the end of the test.
    body->SetSharedMesh(_body.get());
    Render();
    EXPECT_TRUE(_recording.InstancesOf(spineBatch).empty());
    EXPECT_EQ(_recording.draws.size(), 12u);
}

TEST_F(RenderSystemTest, OnlyActiveEnabledRenderersInViewWithAMeshAreDrawn) {
    auto drawnCrate = [&](Vector3 position) -> engine::MeshRenderer& {
        auto& renderer = GameObject::Create("Crate")->AddComponent<engine::MeshRenderer>();
        renderer.SetMesh(_crate.get());
        renderer.GetTransform().SetPosition(position);
        return renderer;
    };
    drawnCrate({0, 0, 0});
    drawnCrate({1, 0, 0}).SetEnabled(false);
    drawnCrate({2, 0, 0}).GetGameObject().SetActive(false);
    engine::Destroy(&drawnCrate({3, 0, 0}).GetGameObject());
    drawnCrate({4, 0, 0}).SetMesh(nullptr);
    drawnCrate({500, 0, 0});  // far outside the camera's view
    Render();
    // The crate at the origin and the one at 500 count as renderers; the disabled, inactive,
    // destroyed and meshless ones drop out earlier. The view test then leaves one.
    EXPECT_EQ(Stats().renderers, 2);
    EXPECT_EQ(Stats().visibleRenderers, 1);
    EXPECT_EQ(Stats().meshInstances, 1);

    engine::Scene::Active().Clear();  // no camera: only the UI would draw
    Render();
    EXPECT_TRUE(_recording.calls.empty());
}

TEST_F(RenderSystemTest, SeeThroughRenderersDrawAfterShadowsInBatchesOfTheirOwn) {
    auto& solid = GameObject::Create("Solid")->AddComponent<engine::MeshRenderer>();
    solid.SetMesh(_crate.get());
    auto& ghost = GameObject::Create("Ghost")->AddComponent<engine::MeshRenderer>();
    ghost.SetMesh(_crate.get());
    ghost.SetColor(engine::Color{1, 0, 0, 0.5f});
    Render();
    EXPECT_EQ(_recording.calls, (std::vector<std::string>{"batch", "shadows", "batch"}));
    ASSERT_EQ(_recording.draws.size(), 2u);
    EXPECT_FALSE(_recording.draws[0].blended);
    EXPECT_TRUE(_recording.draws[1].blended);
    EXPECT_NE(_recording.draws[0].batch, _recording.draws[1].batch);
    EXPECT_EQ(_recording.draws[1].instances[0].color, engine::PackColor(1, 0, 0, 0.5f));

    // White is opaque, so the ghost joins the solid crate: one draw with two instances in place of
    // two draws.
    ghost.SetColor(engine::Color::White());
    Render();
    ASSERT_EQ(_recording.draws.size(), 1u);
    EXPECT_EQ(_recording.draws[0].instances.size(), 2u);
}

TEST_F(RenderSystemTest, ShadowsLieUnderTheirCastersSizedByBoundsAndScale) {
    auto& crate = GameObject::Create("Crate")->AddComponent<engine::MeshRenderer>();
    crate.SetMesh(_crate.get());
    crate.GetTransform().SetPosition({4, 0, -2});
    Render();
    ASSERT_EQ(_recording.shadows.size(), 1u);
    const engine::ShadowInstance near = _recording.shadows[0];
    EXPECT_FLOAT_EQ(near.x, 4.f);
    EXPECT_FLOAT_EQ(near.z, -2.f);
    EXPECT_NEAR(near.y, 0.f, 0.05f);
    // Half the width is 0.5 and half the diagonal of the unit square about 0.707; the radius has
    // to lie between 0.5 and 0.75.
    EXPECT_GT(near.radius, 0.5f);  // the crate is one unit wide
    EXPECT_LT(near.radius, 0.75f);

    // The mesh has its base at the object's origin, so scaling leaves the base where it is. Only
    // the move to y = 3 lifts the caster, while the doubled scale doubles the radius.
    crate.GetTransform().SetLocalScale(Vector3(2.f));
    crate.GetTransform().SetPosition({4, 3, -2});
    Render();
    ASSERT_EQ(_recording.shadows.size(), 1u);
    EXPECT_FLOAT_EQ(_recording.shadows[0].radius, near.radius * 2.f);
    EXPECT_LT(_recording.shadows[0].alpha, near.alpha) << "a caster in the air leaves a fainter shadow";

    crate.SetShadowCasting(false);
    EXPECT_FALSE(crate.ShadowCasting());
    Render();
    EXPECT_TRUE(_recording.shadows.empty());
    EXPECT_EQ(_recording.calls, std::vector<std::string>{"batch"});
}

TEST_F(RenderSystemTest, ATemplateSetsTheRenderersAndResolvesTheBones) {
    UseContent(Fixture("render"));
    GameObject* dummy = engine::AssetStore::Instantiate(engine::AssetStore::Load<GameObject>("Render/DummyFighter"),
                                                        nullptr);
    ASSERT_NE(dummy, nullptr);
    auto* body = dummy->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    // Loading the mesh again yields the same pointer, so the template shares the stored asset
    // instead of decoding its own copy.
    EXPECT_EQ(body->SharedMesh(), engine::AssetStore::Load<engine::Mesh>("Render/Dummy"));
    EXPECT_EQ(body->Bones(), (std::vector<std::string>{"Hips", "Hips/Head"}));
    EXPECT_TRUE(body->ShadowCasting());
    // 128 / 255 is about 0.50196; the tolerance is tight enough to turn down a plain 0.5.
    EXPECT_NEAR(body->GetColor().a, 128.f / 255.f, 1e-6f);
    auto* prop = dummy->GetTransform().Find("Prop")->GetGameObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(prop, nullptr);
    EXPECT_FALSE(prop->ShadowCasting());

    Render();
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 0) << engine::ErrorReport::LastError();
    EXPECT_EQ(Stats().meshInstances, 3);
    EXPECT_EQ(_recording.shadows.size(), 1u);
    // Searches by position, so the check does not depend on the order of the draws.
    const auto head = std::find_if(_recording.draws.begin(), _recording.draws.end(), [&](const auto& draw) {
        return Translation(draw.instances[0]) == dummy->GetTransform().Find("Hips/Head")->Position();
    });
    EXPECT_NE(head, _recording.draws.end()) << "the head part follows the head joint";
}

TEST_F(RenderSystemTest, BonesThatCannotBeFoundAreReportedOnceAndFollowTheObject) {
    engine::ErrorReport::SetQuiet(true);
    GameObject* root = StickMan({0, 0, 0});
    auto* body = root->GetComponent<engine::SkinnedMeshRenderer>();
    body->SetBones({"Hips", "Hips/Tail"});
    // SetBones itself reports the path that has no joint; "Hips" is found and adds nothing.
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
    EXPECT_NE(engine::ErrorReport::LastError().find("'Hips/Tail'"), std::string::npos);

    Render();
    Render();
    // Ten of the body's bones are not on the list: reported at binding, not every frame.
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 11);
    EXPECT_NE(engine::ErrorReport::LastError().find("not in its \"bones\" list"), std::string::npos);
    EXPECT_EQ(Stats().meshInstances, 12);
}

}  // namespace
