/*
 * Covers scene loading: a builder function is registered for each index, LoadScene runs it, and
 * what the previous scene held is dropped unless it was marked with DontDestroyOnLoad. Called
 * outside a frame, the load is done when the call returns; asked for inside Update, it waits for
 * the end of that frame. Both tests register their builders before they load an index.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "support/EngineFixture.h"

namespace {

class SceneManagerTest : public testing_support::EngineFixture {};

TEST_F(SceneManagerTest, LoadingReplacesEveryObjectNotKept) {
    engine::SceneManager::Register(0, [] { engine::GameObject::Create("scene0 thing"); });
    engine::SceneManager::Register(1, [] { engine::GameObject::Create("scene1 thing"); });
    engine::SceneManager::LoadScene(0);
    engine::GameObject* kept = engine::GameObject::Create("overlay");
    engine::GameObject* keptChild = engine::GameObject::Create("image", &kept->GetTransform());
    engine::DontDestroyOnLoad(keptChild);  // keeps the whole root
    // A Ref turns false once its object is destroyed, so it shows the fate of the old object
    // directly.
    engine::Ref<engine::GameObject> sceneThing(engine::Scene::Active().Find("scene0 thing"));

    engine::SceneManager::LoadScene(1);

    EXPECT_FALSE(sceneThing);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), 1);
    EXPECT_NE(engine::Scene::Active().Find("overlay"), nullptr);
    EXPECT_NE(engine::Scene::Active().Find("image"), nullptr);
    EXPECT_NE(engine::Scene::Active().Find("scene1 thing"), nullptr);
}

TEST_F(SceneManagerTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    struct Loader : engine::Component {
        // The loader outlives the load, so without this flag a later frame would ask for it again.
        bool asked = false;
        bool sawOldSceneAfterAsking = false;
        void Update() override {
            if (asked) return;
            asked = true;
            engine::SceneManager::LoadScene(1);
            // Taken right after the request and inside the same Update, while the old scene must
            // still be there.
            sawOldSceneAfterAsking = engine::Scene::Active().Find("scene0 thing") != nullptr;
        }
    };
    engine::SceneManager::Register(0, [] { engine::GameObject::Create("scene0 thing"); });
    engine::SceneManager::Register(1, [] { engine::GameObject::Create("scene1 thing"); });
    engine::SceneManager::LoadScene(0);
    engine::GameObject* loaderObject = engine::GameObject::Create("loader");
    engine::DontDestroyOnLoad(loaderObject);
    Loader& loader = loaderObject->AddComponent<Loader>();
    Step();  // Start, then Update asks for the load
    EXPECT_TRUE(loader.sawOldSceneAfterAsking);
    EXPECT_EQ(engine::Scene::Active().Find("scene0 thing"), nullptr);
    EXPECT_NE(engine::Scene::Active().Find("scene1 thing"), nullptr);
}

}  // namespace
