/*
 * Drives the pool with a probe component that logs its create, get and return hooks and keeps the
 * callback the pool hands it, so that a test can send an item back by itself. The pools clone
 * their items under one owner object, whose child count then tells how many clones exist. The hook
 * log is shared by the whole file and cleared before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"
#include "game/foundation/ObjectPool.h"
#include "support/EngineFixture.h"

namespace {

// Global because the pool makes the probes itself, which leaves a test no chance to give them a
// log of its own.
std::vector<std::string> g_hooks;

class PoolProbe : public engine::Component, public Korvo_Project::IObjectPool {
public:
    engine::GameObject* GO() override { return &GetGameObject(); }
    // Switches the object off, so an item waiting in the pool stays inactive until OnGet.
    void OnCreate(std::function<void()> returnPool) override {
        returnToPool = std::move(returnPool);
        GetGameObject().SetActive(false);
        g_hooks.push_back("create");
    }
    void OnGet() override {
        GetGameObject().SetActive(true);
        g_hooks.push_back("get");
    }
    void OnReturn() override {
        GetGameObject().SetActive(false);
        g_hooks.push_back("return");
    }
    std::function<void()> returnToPool;
};

class ObjectPoolTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::TypeRegistry::RegisterComponent<PoolProbe>("PoolProbe");
        UseContent(Fixture("pool"));
        g_hooks.clear();
        parent = engine::GameObject::Create("owner");
    }
    engine::GameObject* parent = nullptr;
};

TEST_F(ObjectPoolTest, ItemsComeOutInTheOrderTheyBecameAvailable) {
    Korvo_Project::ObjectPool<PoolProbe> pool(2, "Test/PoolItem", &parent->GetTransform());
    PoolProbe* a = pool.Get();
    PoolProbe* b = pool.Get();
    EXPECT_NE(a, b);
    a->returnToPool();
    b->returnToPool();
    // a went back first and comes out first: waiting items form a queue, not a stack.
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.Get(), b);
    EXPECT_TRUE(a->GetGameObject().ActiveSelf());
}

TEST_F(ObjectPoolTest, AnEmptyPoolGrowsByTenUnderItsParent) {
    Korvo_Project::ObjectPool<PoolProbe> empty(0, "Test/PoolItem", &parent->GetTransform());
    EXPECT_EQ(empty.CreatedCount(), 0u);
    empty.Get();
    EXPECT_EQ(empty.CreatedCount(), 10u);
    // The first Get made ten and handed out one, which leaves nine.
    EXPECT_EQ(empty.Available(), 9u);

    Korvo_Project::ObjectPool<PoolProbe> small(1, "Test/PoolItem", &parent->GetTransform());
    small.Get();
    small.Get();  // every item out: ten more, not one
    EXPECT_EQ(small.CreatedCount(), 11u);
    // 10 from the first pool and 11 from the second, as both use the same parent.
    EXPECT_EQ(parent->GetTransform().ChildCount(), 21u);
}

TEST_F(ObjectPoolTest, ReleaseReturnsAndDestroysEveryItemEvenThoseHandedOut) {
    Korvo_Project::ObjectPool<PoolProbe> pool(3, "Test/PoolItem", &parent->GetTransform());
    // Release destroys the item; a Ref then tests false, where a plain pointer would dangle.
    engine::Ref<PoolProbe> out(pool.Get());
    g_hooks.clear();
    pool.Release();
    EXPECT_EQ(g_hooks, (std::vector<std::string>{"return", "return", "return"}));
    EXPECT_FALSE(out);
    EXPECT_EQ(parent->GetTransform().ChildCount(), 0u);
}

TEST_F(ObjectPoolTest, AMissingTemplateStopsTheConstructorWhateverTheCapacity) {
    // Capacity 0 makes no item up front, so it shows that the constructor itself looks for the
    // template.
    for (const int capacity : {1, 0}) {
        EXPECT_THROW(Korvo_Project::ObjectPool<PoolProbe>(capacity, "Test/Nothing", &parent->GetTransform()),
                     engine::ContentError);
    }
}

}  // namespace
