/*
 * Drives objects and components through their life cycle and compares the exact order of hook
 * calls with what is expected. The small components below write a line to one shared log from each
 * hook they override, and a test creates objects, edits them, lets frames pass with Step and then
 * reads the log. Hooks that answer an edit at once are told apart from those that wait for a frame
 * by checking before or after Step. The log is emptied in SetUp and again wherever a test wants to
 * see only what follows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

// Shared by all recording components, so that the order between different objects shows as well as
// the order within one. Being a global, it outlives each test.
std::vector<std::string> g_calls;

// The tag can only be set once AddComponent has returned. On an active object Awake and OnEnable
// have run by then and are logged under the default "r", and only later calls carry the new tag.
class Recorder : public engine::Component {
public:
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Overrides no hook, so it is the negative case for the Update check and a silent neighbour in the
// start order test.
class NoUpdate : public engine::Component {};

// Start and Update are split over two types, so that a test can tell the start pass from the
// update pass and see that a component without one hook still obeys the rules of the other.
class StartOnly : public engine::Component {
public:
    std::string tag = "s";
    void Start() override { g_calls.push_back(tag + ".Start"); }
};

class UpdateOnly : public engine::Component {
public:
    std::string tag = "u";
    void Update() override { g_calls.push_back(tag + ".Update"); }
};

class GameObjectTest : public testing_support::EngineFixture {
protected:
    // The engine is set up first and the log cleared last, so that nothing from an earlier test or
    // from the set-up counts.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls.clear();
    }
};

TEST_F(GameObjectTest, HooksRunAwakeAtCreationStartBeforeFirstUpdateThenEveryFrame) {
    engine::GameObject* object = engine::GameObject::Create("a");
    object->AddComponent<Recorder>();
    // No frame has passed yet: on an active object both hooks run inside AddComponent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    Step();
    Step();
    // Two frames give two Updates but one Start, and that Start falls in the same frame as the
    // first Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

TEST_F(GameObjectTest, OnlyTypesWithTheirOwnUpdateAreCalledEveryFrame) {
    // The checks ask about the type alone and need no instance. Recorder and StartOnly override
    // the hook in question, NoUpdate and UpdateOnly leave it to the base.
    EXPECT_TRUE(engine::detail::OverridesUpdate<Recorder>());
    EXPECT_FALSE(engine::detail::OverridesUpdate<NoUpdate>());
    EXPECT_TRUE(engine::detail::OverridesStart<StartOnly>());
    EXPECT_FALSE(engine::detail::OverridesStart<UpdateOnly>());
}

TEST_F(GameObjectTest, StartsRunInQueueOrderAndWhatAStartAddsWaitsForTheNextFrame) {
    struct Spawner : engine::Component {
        void Start() override {
            // This runs in the middle of the start pass, so both the queue of starts and the list
            // of updates grow while the frame is under way.
            g_calls.push_back("spawner.Start");
            engine::GameObject* late = engine::GameObject::Create("late");
            late->AddComponent<UpdateOnly>().tag = "lateU";
            late->AddComponent<StartOnly>().tag = "lateS";
        }
    };
    engine::GameObject* object = engine::GameObject::Create("a");
    object->AddComponent<NoUpdate>();
    object->AddComponent<StartOnly>().tag = "s1";
    object->AddComponent<Spawner>();
    object->AddComponent<UpdateOnly>();
    object->AddComponent<StartOnly>().tag = "s2";
    Step();
    // The late Update comes later in the update list but has not started yet.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s1.Start", "spawner.Start", "s2.Start", "u.Update"}));
    g_calls.clear();
    Step();
    // lateS starts before u updates although it was added last, because the whole start pass comes
    // before the updates. lateU has no Start of its own and still had to sit out the frame it was
    // added in.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"lateS.Start", "u.Update", "lateU.Update"}));
}

TEST_F(GameObjectTest, AComponentStartsOnlyOnceItIsLiveAtTheStartPass) {
    // Each case makes one edit before the first frame and one after the second, with the log
    // expected after each stretch. "switched off", for example, logs nothing for two frames, then
    // x.Start and x.Update in the frame after it is switched on.
    struct Case {
        const char* name;
        void (*beforeFirstFrame)(engine::GameObject& object, engine::Component& component);
        void (*later)(engine::GameObject& object, engine::Component& component);
        std::vector<std::string> firstTwoFrames;
        std::vector<std::string> afterLater;
    };
    // Touches neither argument, which the "destroyed" case relies on: its object is gone by the
    // time the later edit is called.
    const auto nothing = [](engine::GameObject&, engine::Component&) {};
    const Case cases[] = {
        {"destroyed", [](engine::GameObject& o, engine::Component&) { engine::Destroy(&o); }, nothing, {}, {}},
        {"switched off", [](engine::GameObject&, engine::Component& c) { c.SetEnabled(false); },
         [](engine::GameObject&, engine::Component& c) { c.SetEnabled(true); }, {}, {"x.Start", "x.Update"}},
        {"object deactivated", [](engine::GameObject& o, engine::Component&) { o.SetActive(false); },
         [](engine::GameObject& o, engine::Component&) { o.SetActive(true); }, {}, {"x.Start", "x.Update"}},
        {"off and on again", [](engine::GameObject& o, engine::Component&) {
             o.SetActive(false);
             o.SetActive(true);
         },
         nothing, {"x.Start", "x.Update", "x.Update"}, {"x.Update"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Components left over from the case before would go on logging under the same tag.
        engine::Scene::Active().Clear();
        engine::GameObject* object = engine::GameObject::Create("o");
        auto& startOnly = object->AddComponent<StartOnly>();
        startOnly.tag = "x";
        auto& updateOnly = object->AddComponent<UpdateOnly>();
        updateOnly.tag = "x";
        // The edit is made once for each component, so those that act on the object happen twice.
        // A second Destroy or SetActive with the same value must change nothing.
        c.beforeFirstFrame(*object, startOnly);
        c.beforeFirstFrame(*object, updateOnly);
        g_calls.clear();
        // Two frames, so that a Start that wrongly ran again would show: "off and on again"
        // expects one Start followed by two Updates.
        Step(engine::Time::kHeadlessDeltaTime, 2);
        EXPECT_EQ(g_calls, c.firstTwoFrames);
        g_calls.clear();
        c.later(*object, startOnly);
        c.later(*object, updateOnly);
        Step();
        EXPECT_EQ(g_calls, c.afterLater);
    }
}

TEST_F(GameObjectTest, AComponentSwitchedOnDuringUpdateStartsTheNextFrame) {
    struct Waker : engine::Component {
        engine::GameObject* sleeper = nullptr;
        // Called again in the second frame, when the sleeper is already active, and must then have
        // no effect.
        void Update() override { sleeper->SetActive(true); }
    };
    engine::GameObject* waker = engine::GameObject::Create("waker");
    engine::GameObject* sleeper = engine::GameObject::Create("sleeper");
    sleeper->SetActive(false);
    // The sleeper's Update comes after the waker's in the update list.
    waker->AddComponent<Waker>().sleeper = sleeper;
    sleeper->AddComponent<UpdateOnly>();
    sleeper->AddComponent<StartOnly>();
    Step();
    // The update pass reaches the sleeper after it was woken, but the start pass of this frame is
    // already over. A component that has not started is passed over, so Update cannot run ahead of
    // Start.
    EXPECT_TRUE(g_calls.empty());
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"s.Start", "u.Update"}));
}

TEST_F(GameObjectTest, SwitchingAParentOffSilencesTheWholeSubtreeUntilItComesBack) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    engine::GameObject* child = engine::GameObject::Create("child", &parent->GetTransform());
    child->AddComponent<Recorder>().tag = "child";
    // Gets Awake, OnEnable, Start and the first Update out of the way, so that the log below holds
    // only the effects of the switches.
    Step();
    g_calls.clear();

    parent->SetActive(false);
    // The child's own flag is left alone and only its state in the hierarchy changes. That is how
    // it can come back with the parent without being switched on itself.
    EXPECT_TRUE(child->ActiveSelf());
    EXPECT_FALSE(child->ActiveInHierarchy());
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable"}));

    g_calls.clear();
    parent->SetActive(true);
    Step();
    // Awake and Start are missing because they run once in a component's life, while OnEnable runs
    // at each return.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnEnable", "child.Update"}));
}

TEST_F(GameObjectTest, AnInactiveObjectWakesItsComponentsOnFirstActivation) {
    engine::GameObject* object = engine::GameObject::Create("sleeper");
    object->SetActive(false);
    object->AddComponent<Recorder>();
    // Awake is held back as well as OnEnable while the object is inactive.
    EXPECT_TRUE(g_calls.empty());
    object->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDeactivatesInHierarchy) {
    engine::GameObject* off = engine::GameObject::Create("off");
    off->SetActive(false);
    engine::GameObject* object = engine::GameObject::Create("object");
    object->GetTransform().SetParent(&off->GetTransform());
    EXPECT_FALSE(object->ActiveInHierarchy());
    // A null parent makes the object a root again, so its own flag, which was never cleared,
    // decides alone.
    object->GetTransform().SetParent(nullptr);
    EXPECT_TRUE(object->ActiveInHierarchy());
}

TEST_F(GameObjectTest, DestroyMarksGoneAtOnceAndFreesAtTheEndOfTheFrame) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    engine::GameObject* child = engine::GameObject::Create("child", &parent->GetTransform());
    Recorder& recorder = child->AddComponent<Recorder>();
    engine::Ref<engine::GameObject> parentRef(parent);
    engine::Ref<engine::GameObject> childRef(child);
    engine::Ref<Recorder> componentRef(recorder);
    Step();
    g_calls.clear();

    engine::Destroy(parent);
    // The references test false before any frame has passed, for the child and its component too,
    // though only the parent was destroyed.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(componentRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_TRUE(engine::Scene::Active().Roots().empty());
    // OnDisable belongs to the call of Destroy, while OnDestroy waits for the end of the frame,
    // when the memory goes too. Until then the plain pointer may still be passed, as the next call
    // does.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
    engine::Destroy(parent);  // a second time does nothing

    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine::Scene::Active().ObjectCount(), 0u);
}

TEST_F(GameObjectTest, DestroyingInsideUpdateStopsLaterUpdatesOfThatFrame) {
    struct Killer : engine::Component {
        engine::GameObject* victim = nullptr;
        void Update() override { engine::Destroy(victim); }
    };
    engine::GameObject* first = engine::GameObject::Create("first");
    engine::GameObject* second = engine::GameObject::Create("second");
    // The victim is created and given its component second, so its Update would come after the
    // killer's in the same pass.
    first->AddComponent<Killer>().victim = second;
    second->AddComponent<Recorder>();
    Step();
    // Only Updates are counted, since the victim's Awake, OnEnable and Start come before the
    // update pass and are in the log.
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Update"), 0);
}

TEST_F(GameObjectTest, UpdatesKeepTheirOrderAndSwitchesAfterTheListClosesItsHoles) {
    std::vector<engine::GameObject*> objects;
    for (const char* tag : {"a", "b", "c", "d"}) {
        objects.push_back(engine::GameObject::Create(tag));
        objects.back()->AddComponent<UpdateOnly>().tag = tag;
    }
    auto& c = *objects[2]->GetComponent<UpdateOnly>();
    // Switched off before its first frame, c has a place in the list but has not started.
    c.SetEnabled(false);
    Step();
    engine::Destroy(objects[0]);
    Step();  // the list closes the hole at the end of this pass
    g_calls.clear();
    // Each switch must reach the component's new place in the list.
    c.SetEnabled(true);
    // With a gone the list is b, c, d. This frame runs b and c, as d is off. The next runs c and
    // d, as b is off by then.
    objects[3]->SetActive(false);
    Step();
    objects[3]->SetActive(true);
    objects[1]->GetComponent<UpdateOnly>()->SetEnabled(false);
    Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Update", "c.Update", "c.Update", "d.Update"}));
}

TEST_F(GameObjectTest, RefsStayGoneWhenTheSlotIsReused) {
    engine::GameObject* first = engine::GameObject::Create("first");
    engine::Ref<engine::GameObject> stale(first);
    engine::Destroy(first);
    // The object is freed only at the end of the frame, so without this step its slot could not be
    // handed out again.
    Step();
    engine::GameObject* second = engine::GameObject::Create("second");
    EXPECT_FALSE(stale);
    EXPECT_TRUE(engine::Ref<engine::GameObject>(second));
}

TEST_F(GameObjectTest, ComponentsAreFoundByTypeInTheObjectAndBelow) {
    engine::GameObject* root = engine::GameObject::Create("root");
    engine::GameObject* child = engine::GameObject::Create("child", &root->GetTransform());
    Recorder& recorder = child->AddComponent<Recorder>();
    // GetComponent looks at the object itself and not below it.
    EXPECT_EQ(root->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), &recorder);
    child->SetActive(false);
    // The search below skips inactive objects unless the argument asks for them.
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), &recorder);
}

}  // namespace
