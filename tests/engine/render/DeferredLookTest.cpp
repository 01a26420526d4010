#include "engine/core/DeferredLook.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "support/EngineFixture.h"
#include "support/RecordingBackend.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Grows with a count the test moves on, and writes it only when asked.
struct Growing final : engine::DeferredLook {
    engine::Transform* transform = nullptr;
    engine::Renderer* renderer = nullptr;
    int now = 1;
    int written = 0;
    int catchUps = 0;

    void CatchUp() override {
        ++catchUps;
        if (written == now) return;
        written = now;
        transform->SetLocalScale(Vector3(static_cast<float>(now)));
        renderer->SetColor(renderer->GetColor().WithAlpha(1.f / static_cast<float>(now)));
    }
};

class DeferredLookTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::DecodeContext context("content/Test/Mesh.json", false);
        _mesh = engine::Mesh::FromJson(engine::Json::parse(R"({"primitives": [{"shape": "box"}]})"), context);
        GameObject* eye = GameObject::Create("Camera");
        eye->GetTransform().SetPositionAndRotation({0, 30, -30}, engine::Rotation::Euler(45, 0, 0));
        eye->AddComponent<engine::Camera>().SetOrthographicSize(60.f);
        engine::RenderSystem::Get().SetBackend(&_recording);

        GameObject* burst = GameObject::Create("burst");
        burst->GetTransform().SetPosition({1, 0, 2});
        _look.transform = &burst->GetTransform();
        _look.renderer = &burst->AddComponent<engine::MeshRenderer>();
        static_cast<engine::MeshRenderer*>(_look.renderer)->SetMesh(_mesh.get());
        _child = GameObject::Create("child", &burst->GetTransform());
        _child->GetTransform().SetLocalPosition({1, 0, 0});
        _look.transform->SetScaleLook(&_look);
        _look.renderer->SetColorLook(&_look);
    }
    void TearDown() override {
        _look.transform->SetScaleLook(nullptr);
        _look.renderer->SetColorLook(nullptr);
        engine::RenderSystem::Get().SetBackend(nullptr);
        EngineFixture::TearDown();
    }
    // What happens to a look at each ageing stage.
    void Age() {
        ++_look.now;
        engine::Transform::NoteDeferredLooksAged();
    }

    std::unique_ptr<engine::Mesh> _mesh;
    testing_support::RecordingBackend _recording;
    Growing _look;
    GameObject* _child = nullptr;
};

// Whoever reads a driven value gets the one of now: the scale itself, a
// world value built on it (the child's), the colour, and what is drawn.
TEST_F(DeferredLookTest, EveryReaderOfADrivenValueSeesTheLookOfNow) {
    _child->GetTransform().Position();  // cached while the look was at 1
    Age();
    EXPECT_EQ(_child->GetTransform().Position(), Vector3(3, 0, 2));
    EXPECT_EQ(_look.transform->LocalScale(), Vector3(2.f));

    Age();
    EXPECT_EQ(_look.renderer->GetColor().a, 1.f / 3.f);

    Age();
    engine::RenderSystem::Get().Render();
    ASSERT_EQ(_recording.draws.size(), 1u);
    ASSERT_EQ(_recording.draws[0].instances.size(), 1u);
    const engine::MeshInstance& drawn = _recording.draws[0].instances[0];
    EXPECT_TRUE(_recording.draws[0].blended);
    EXPECT_EQ(drawn.color, engine::PackColor(1.f, 1.f, 1.f, 1.f / 4.f));
    EXPECT_EQ(drawn.columns[0], 4.f);
    EXPECT_EQ(_look.written, 4);
}

// A position read of the driven transform itself needs no scale, so it may
// leave the look behind, but never forget it: the matrix read next still
// has the scale of now.
TEST_F(DeferredLookTest, APositionReadKeepsTheLookForTheNextReader) {
    _look.transform->LocalToWorld();
    Age();
    EXPECT_EQ(_look.transform->Position(), Vector3(1, 0, 2));
    EXPECT_EQ(_look.transform->LocalToWorld()[0][0], 2.f);
    Age();
    _look.transform->Position();
    EXPECT_EQ(_look.transform->LocalScale(), Vector3(3.f));
}

// Nobody looking, nothing is worked out; many reads of one frame work it
// out once.
TEST_F(DeferredLookTest, ALookNobodyReadsIsNeverWorkedOut) {
    const int before = _look.catchUps;
    for (int i = 0; i < 5; ++i) Age();
    EXPECT_EQ(_look.catchUps, before);
    for (int i = 0; i < 3; ++i) {
        _look.transform->LocalScale();
        _child->GetTransform().Position();
    }
    EXPECT_EQ(_look.written, 6);
    EXPECT_EQ(_look.transform->LocalScale(), Vector3(6.f));
}

}  // namespace
