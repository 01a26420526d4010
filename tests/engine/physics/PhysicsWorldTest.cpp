/*
 * Runs small scenes through the engine's fixed steps and checks which trigger enters the physics
 * world reports, to whom and in what order. Ball and Crate build objects with a collider and a
 * TriggerLog, which writes each call it gets into the shared g_log and can then run a callback
 * that changes the scene. Tests step the world, compare the log, and clear both log and scene
 * before the next case. Expected logs depend on the order objects are created in, because pairs
 * are reported by collider id, the lower id's side first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Random.h"
#include "engine/time/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

// Shared by every TriggerLog, so the order of its lines is the order of the calls across all
// objects.
std::vector<std::string> g_log;

// Writes "self>other" for every trigger call it gets.
class TriggerLog : public engine::Component {
public:
    // Tells apart several logs on one object: with the tag "#2" object a writes "a#2>b".
    std::string tag;
    // Runs after the line is written, so a callback that switches off or destroys its own object
    // still leaves that one line in the log.
    std::function<void(TriggerLog&, engine::Collider&)> onEnter;

    void OnTriggerEnter(engine::Collider& other) override {
        g_log.push_back(GetGameObject().Name() + tag + ">" + other.GetGameObject().Name());
        if (onEnter) onEnter(*this, other);
    }
};

using Log = std::vector<std::string>;

class PhysicsWorldTest : public testing_support::EngineFixture {
protected:
    // The log is a global and outlives a single test, so it has to be emptied here or lines from
    // the test before would count.
    void SetUp() override {
        EngineFixture::SetUp();
        g_log.clear();
    }

    // An unknown name fails the test with that name but does not stop it, so a misspelt layer
    // shows up as its own failure next to the missing pairs.
    static int Layer(const char* name) {
        const int layer = engine::Layers::NameToLayer(name);
        EXPECT_GE(layer, 0) << name;
        return layer;
    }

    // The trigger flag is left at its default, under which a ball reports overlaps; tests that
    // need a solid collider switch the flag off themselves. The log is added last, and each ball
    // has just one unless a test adds more.
    static engine::GameObject* Ball(const char* name, Vector3 position, float radius = 0.5f,
                                    const char* layer = "Default", engine::Transform* parent = nullptr) {
        engine::GameObject* object = engine::GameObject::Create(name, parent);
        object->SetLayer(Layer(layer));
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::SphereCollider>().SetRadius(radius);
        object->AddComponent<TriggerLog>();
        return object;
    }

    static engine::GameObject* Crate(const char* name, Vector3 position, Vector3 size) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<engine::BoxCollider>().SetSize(size);
        object->AddComponent<TriggerLog>();
        return object;
    }

    // The object must have a collider, as the result is used without a null check. For objects
    // with several, tests that care about a certain one ask for its type instead.
    static engine::Collider& ColliderOf(engine::GameObject* object) {
        return *object->GetComponent<engine::Collider>();
    }

    // Exactly one fixed step per frame.
    void Steps(int steps = 1) { Step(engine::Time::kFixedDeltaTime, steps); }
};

// Object a carries two logs, so one pair makes three lines: both of a's components in the order
// they were added, then b's.
TEST_F(PhysicsWorldTest, APairReportsOnceOnEveryComponentOfBothSidesWhileItKeepsOverlapping) {
    engine::GameObject* a = Ball("a", {0, 0, 0});
    a->AddComponent<TriggerLog>().tag = "#2";
    Ball("b", {0.6f, 0, 0});

    Step(0.01f);  // not yet a whole fixed step
    EXPECT_TRUE(g_log.empty());
    Step(0.01f);
    EXPECT_EQ(g_log, (Log{"a>b", "a#2>b", "b>a"}));
    Steps(5);
    // Frames of another length must not repeat the enter either; the log stays at the three lines
    // from the first step.
    Step(engine::Time::kHeadlessDeltaTime, 10);
    EXPECT_EQ(g_log.size(), 3u);
}

// Each case is a pair placed where a grid of cells could lose it or find it twice. The names a and
// b follow creation order, so one expected log serves all cases.
TEST_F(PhysicsWorldTest, EachOverlappingPairReportsOnceWhereverItLies) {
    struct Case {
        const char* name;
        std::function<void()> build;
    };
    const std::vector<Case> cases = {
        {"near the origin",
         [] {
             Ball("a", {0, 0, 0});
             Ball("b", {0.5f, 0, 0});
         }},
        {"far out on negative cells",
         [] {
             // The centres are 0.4 and 0.2 apart on x and z, about 0.45 in all, well under the two
             // radii's sum of 1.
             Ball("a", {-1001.3f, 0, -777.7f});
             Ball("b", {-1000.9f, 0, -777.5f});
         }},
        {"long bodies sharing many cells",
         [] {
             Crate("a", {0, 0, 0}, {40, 1, 1});
             Crate("b", {1, 0, 0.5f}, {40, 1, 1});
         }},
        {"across a cell border",
         [] {
             // The crate reaches x = 2.5 and the ball starts at x = 2.4, so they share only a thin
             // slice of 0.1.
             Crate("a", {2, 0, 0}, {1, 4, 40});
             Ball("b", {2.9f, 0, 10});
         }},
        {"an oversized trigger and a ball",
         [] {
             Crate("a", {0, 0, 0}, {500, 1, 500});
             // The ball lies far from the crate's centre but well inside its half size of 250.
             Ball("b", {100, 0, -100});
         }},
        {"two oversized triggers",
         [] {
             Crate("a", {0, 0, 0}, {500, 1, 500});
             Crate("b", {50, 0, 0}, {600, 1, 600});
         }},
    };
    for (const Case& c : cases) {
        g_log.clear();
        c.build();
        // Three steps instead of one, so that a pair found again on a later step would add lines
        // and fail the comparison.
        Steps(3);
        EXPECT_EQ(g_log, (Log{"a>b", "b>a"})) << c.name;
        // Without this the bodies of one case would stay and meet those of the next.
        engine::Scene::Active().Clear();
    }
}

// Each way of taking b out of the world is tried with steps in between and with none. Even when no
// step sees b gone, leaving must forget the overlap, so the same pair counts as new when b
// returns.
TEST_F(PhysicsWorldTest, SwitchingASideOffAndOnReportsTheOverlapAgain) {
    struct Case {
        const char* name;
        std::function<void(engine::GameObject*, bool)> setOn;
    };
    const std::vector<Case> cases = {
        {"the collider", [](engine::GameObject* o, bool on) { ColliderOf(o).SetEnabled(on); }},
        {"its object", [](engine::GameObject* o, bool on) { o->SetActive(on); }},
        {"its parent",
         [](engine::GameObject* o, bool on) { o->GetTransform().Parent()->GetGameObject().SetActive(on); }},
        {"a move under a switched-off object and back",
         [](engine::GameObject* o, bool on) {
             // The inactive parent is made on the first call, with on false, and found again on
             // the second. Both parents stay where they were created, so b takes part in the same
             // overlap after coming back.
             engine::GameObject* away = engine::Scene::Active().Find("away");
             if (!away) {
                 away = engine::GameObject::Create("away");
                 away->SetActive(false);
             }
             engine::GameObject* home = engine::Scene::Active().Find("holder");
             o->GetTransform().SetParent(on ? &home->GetTransform() : &away->GetTransform());
         }},
    };
    for (const Case& c : cases) {
        for (const bool offForAStep : {true, false}) {
            SCOPED_TRACE(std::string(c.name) +
                         (offForAStep ? ", off for a step" : ", off and on between steps"));
            g_log.clear();
            engine::GameObject* holder = engine::GameObject::Create("holder");
            Ball("a", {0, 0, 0});
            // The holder gives b a parent that can be switched off, and a home to return to in the
            // last case.
            engine::GameObject* b = Ball("b", {0.6f, 0, 0}, 0.5f, "Default", &holder->GetTransform());
            Steps();
            // The cases below count from these two lines, so there is no point in going on without
            // them.
            ASSERT_EQ(g_log.size(), 2u);

            c.setOn(b, false);
            if (offForAStep) Steps(2);
            // Switching off adds nothing to the log: leaving an overlap is silent here.
            EXPECT_EQ(g_log.size(), 2u);
            c.setOn(b, true);
            Steps(3);
            EXPECT_EQ(g_log, (Log{"a>b", "b>a", "a>b", "b>a"}));
            engine::Scene::Active().Clear();
        }
    }
}

TEST_F(PhysicsWorldTest, ACollidersSettingsChangedAfterItJoinedCountFromTheNextStep) {
    // Each case starts with a and b not meeting, and one change makes them meet.
    struct Case {
        const char* name;
        Vector3 bPosition;
        std::function<void(engine::GameObject* a, engine::GameObject* b)> before;
        std::function<void(engine::GameObject* b)> change;
    };
    const auto nothing = [](engine::GameObject*, engine::GameObject*) {};
    const std::vector<Case> cases = {
        {"radius grown",
         {1.2f, 0, 0},
         nothing,
         [](engine::GameObject* b) { b->GetComponent<engine::SphereCollider>()->SetRadius(1.f); }},
        {"centre moved",
         {1.2f, 0, 0},
         nothing,
         [](engine::GameObject* b) {
             // The object stays at x = 1.2 and only the sphere shifts to 0.7, which is within the
             // reach of 1.0.
             ColliderOf(b).SetCenter({-0.5f, 0, 0});
         }},
        {"layer changed",
         {0.6f, 0, 0},
         [](engine::GameObject*, engine::GameObject* b) { b->SetLayer(Layer("Weapon")); },
         [](engine::GameObject* b) { b->SetLayer(Layer("EatCollider")); }},
        {"made a trigger",
         {0.6f, 0, 0},
         [](engine::GameObject* a, engine::GameObject* b) {
             // Both sides must be made solid, since a trigger on either one is enough to report.
             ColliderOf(a).SetIsTrigger(false);
             ColliderOf(b).SetIsTrigger(false);
         },
         [](engine::GameObject* b) { ColliderOf(b).SetIsTrigger(true); }},
    };
    for (const Case& c : cases) {
        g_log.clear();
        engine::GameObject* a = Ball("a", {0, 0, 0}, 0.5f, "Weapon");
        engine::GameObject* b = Ball("b", c.bPosition, 0.5f, "EatCollider");
        c.before(a, b);
        // These steps let the world take both colliders in with their old settings, so the change
        // afterwards reaches bodies it already knows.
        Steps(2);
        EXPECT_TRUE(g_log.empty()) << c.name;
        c.change(b);
        Steps(2);
        EXPECT_EQ(g_log, (Log{"a>b", "b>a"})) << c.name;
        engine::Scene::Active().Clear();
    }
}

TEST_F(PhysicsWorldTest, SeparatingAndMeetingAgainReportsAgainButMovingTogetherDoesNot) {
    Ball("a", {0, 0, 0});
    engine::GameObject* b = Ball("b", {0.6f, 0, 0});
    Steps();
    // The distance is now about 0.36, still under 1.0, so the pair goes on as the same overlap.
    b->GetTransform().SetPosition({0.3f, 0.2f, 0});  // still inside
    Steps();
    EXPECT_EQ(g_log.size(), 2u);

    b->GetTransform().SetPosition({5, 0, 0});
    Steps(2);
    EXPECT_EQ(g_log.size(), 2u);
    // Meets from another direction at distance 0.9; where b comes back does not matter, only that
    // a step in between saw the two apart.
    b->GetTransform().SetPosition({0, 0, 0.9f});
    Steps(2);
    EXPECT_EQ(g_log, (Log{"a>b", "b>a", "a>b", "b>a"}));
}

// The balls overlap in every case, so the layers alone decide. A pair that meets gives exactly two
// lines, one from each side, which also shows that neither side is left out.
TEST_F(PhysicsWorldTest, TheGameLayerTableDecidesWhichPairsMeet) {
    struct Case {
        const char* a;
        const char* b;
        bool meet;
    };
    const std::vector<Case> cases = {
        {"Wall", "StickMan", true},      {"Weapon", "StickMan", true},
        {"Weapon", "EatCollider", true}, {"Meat", "EatCollider", true},
        {"Weapon", "RandomBox", true},   {"Default", "Default", true},
        {"StickMan", "StickMan", false}, {"Weapon", "Weapon", false},
        {"Meat", "StickMan", false},     {"EatCollider", "EatCollider", false},
        {"Player", "Wall", false},       {"Player", "Weapon", false},
        {"Default", "Weapon", false},    {"Wall", "Wall", false},
        {"Meat", "RandomBox", false},
    };
    for (const Case& c : cases) {
        g_log.clear();
        Ball("a", {0, 0, 0}, 0.5f, c.a);
        Ball("b", {0.5f, 0, 0}, 0.5f, c.b);
        Steps();
        EXPECT_EQ(g_log.size(), c.meet ? 2u : 0u) << c.a << " - " << c.b;
        engine::Scene::Active().Clear();
    }
}

// The change turns StickMan against StickMan, which do not meet, into Weapon against StickMan,
// which do. Nothing moves, so the world has to notice the layer by itself.
TEST_F(PhysicsWorldTest, ALayerChangeTakesEffectOnTheNextStep) {
    engine::GameObject* a = Ball("a", {0, 0, 0}, 0.5f, "StickMan");
    Ball("b", {0.5f, 0, 0}, 0.5f, "StickMan");
    Steps();
    EXPECT_TRUE(g_log.empty());
    a->SetLayer(Layer("Weapon"));
    Steps();
    EXPECT_EQ(g_log, (Log{"a>b", "b>a"}));
}

TEST_F(PhysicsWorldTest, AnExcludedLayerIsNeverMetFromEitherSideUntilLetInAgain) {
    // The weapon sits between the other two and overlaps both at distance 0.5. The body is the
    // control: its pair must keep working while the mouth's is shut out.
    engine::GameObject* weapon = Ball("weapon", {0, 0, 0}, 0.5f, "Weapon");
    engine::GameObject* mouth = Ball("mouth", {0.5f, 0, 0}, 0.5f, "EatCollider");
    Ball("body", {-0.5f, 0, 0}, 0.5f, "StickMan");
    Steps();
    EXPECT_EQ(g_log, (Log{"weapon>mouth", "mouth>weapon", "weapon>body", "body>weapon"}));
    // Takes effect on the next step; the pair left out is not reported as it stays.
    g_log.clear();
    // The mask holds one bit per layer, and a set bit shuts that layer out.
    ColliderOf(weapon).SetExcludeLayers(1u << Layer("EatCollider"));
    // Going off and on makes the weapon's overlaps start afresh. The pair with the body then
    // reports again, which proves the weapon is back and the mouth's silence comes from the mask.
    ColliderOf(weapon).SetEnabled(false);
    Steps();
    ColliderOf(weapon).SetEnabled(true);
    Steps(2);
    EXPECT_EQ(g_log, (Log{"weapon>body", "body>weapon"}));
    // The mouth's own exclusion works the same way; let in again, the pair starts anew.
    g_log.clear();
    // One side lets the other in and the other shuts it out before any step runs, so at no step is
    // the pair free to meet.
    ColliderOf(weapon).SetExcludeLayers(0);
    ColliderOf(mouth).SetExcludeLayers(1u << Layer("Weapon"));
    Steps();
    EXPECT_TRUE(g_log.empty());
    ColliderOf(mouth).SetExcludeLayers(0);
    Steps(2);
    // The weapon and the body have overlapped all along since their last enter, so they add
    // nothing here.
    EXPECT_EQ(g_log, (Log{"weapon>mouth", "mouth>weapon"}));
}

TEST_F(PhysicsWorldTest, ABodyWithNothingToMeetIsFoundWhereItStandsOnceSomethingCan) {
    // A mouth moves and grows while the only weapon about may not touch it;
    // once the weapon may, they meet where the mouth stands now and as large
    // as it is now. A placement kept from before would miss the pair.
    struct Case {
        const char* name;
        std::function<void(engine::GameObject* weapon, bool mayTouch)> let;
    };
    const std::vector<Case> cases = {
        {"collider switched on",
         [](engine::GameObject* weapon, bool mayTouch) { ColliderOf(weapon).SetEnabled(mayTouch); }},
        {"object switched on", [](engine::GameObject* weapon, bool mayTouch) { weapon->SetActive(mayTouch); }},
        {"layer let in", [](engine::GameObject* weapon, bool mayTouch) {
             ColliderOf(weapon).SetExcludeLayers(mayTouch ? 0u : 1u << Layer("EatCollider"));
         }},
    };
    for (const Case& c : cases) {
        g_log.clear();
        // The mouth is created first and so has the lower id, which is why its line leads in the
        // expected log.
        engine::GameObject* mouth = Ball("mouth", {0, 0, 0}, 0.5f, "EatCollider");
        engine::GameObject* weapon = Ball("weapon", {3.05f, 0, 0}, 0.5f, "Weapon");
        c.let(weapon, false);
        Steps();
        mouth->GetTransform().SetPosition({2.f, 0, 0});
        // At x = 2 the mouth is 1.05 from the weapon, and the reach is now 0.6 + 0.5 = 1.1. With
        // the old radius it would be 1.0, and from the old position the distance would be 3.05, so
        // a stale size or place fails the test.
        mouth->GetComponent<engine::SphereCollider>()->SetRadius(0.6f);
        Steps();
        EXPECT_TRUE(g_log.empty()) << c.name;
        c.let(weapon, true);
        Steps();
        EXPECT_EQ(g_log, (Log{"mouth>weapon", "weapon>mouth"})) << c.name;
        engine::Scene::Active().Clear();
    }
}

TEST_F(PhysicsWorldTest, TwoSolidCollidersStaySilentATriggerOnEitherSideReports) {
    // Runs the four combinations of solid and trigger. With one trigger both sides still get their
    // call, so a solid collider hears of the trigger as well.
    for (const bool aTrigger : {false, true}) {
        for (const bool bTrigger : {false, true}) {
            g_log.clear();
            ColliderOf(Ball("a", {0, 0, 0})).SetIsTrigger(aTrigger);
            ColliderOf(Ball("b", {0.5f, 0, 0})).SetIsTrigger(bTrigger);
            Steps();
            EXPECT_EQ(g_log.size(), aTrigger || bTrigger ? 2u : 0u) << aTrigger << bTrigger;
            engine::Scene::Active().Clear();
        }
    }
}

TEST_F(PhysicsWorldTest, CollidersOfOneObjectNeverPairButATreeMeetsItself) {
    engine::GameObject* fighter = Ball("fighter", {0, 0, 0});
    // This second collider overlaps the sphere on the same object. The weapon is a child but an
    // object of its own, so being in one tree does not keep it from pairing.
    fighter->AddComponent<engine::BoxCollider>();
    Ball("weapon", {0.7f, 0, 0}, 0.3f, "Default", &fighter->GetTransform());
    Steps();
    // The fighter's sphere and its box both meet the weapon, never each other.
    EXPECT_EQ(g_log, (Log{"fighter>weapon", "weapon>fighter", "fighter>weapon", "weapon>fighter"}));
}

// The names in the log do not show the ids, so each callback also records the ids of both sides.
// The second half repeats the scene from the same seed and compares whole logs.
TEST_F(PhysicsWorldTest, CallbacksRunInColliderIdOrderTheSameEveryRun) {
    struct Call {
        std::uint32_t self;
        std::uint32_t other;
    };
    std::vector<Call> calls;
    auto run = [&] {
        Log names;
        for (int i = 0; i < 40; ++i) {
            const std::string name = "ball" + std::to_string(i);
            const float x = engine::Random::Range(-5.f, 5.f);
            const float z = engine::Random::Range(-5.f, 5.f);
            engine::GameObject* ball = Ball(name.c_str(), {x, 0.f, z}, 0.7f);
            // The list is captured by reference and filled during the steps inside run, while it
            // is still in scope.
            ball->GetComponent<TriggerLog>()->onEnter = [&calls](TriggerLog& self, engine::Collider& other) {
                calls.push_back({ColliderOf(&self.GetGameObject()).ColliderId(), other.ColliderId()});
            };
        }
        g_log.clear();
        Steps(2);
        // Returns a copy, so the first run's log survives when the second run clears g_log.
        return g_log;
    };
    const Log first = run();
    // A near-empty log would pass the order checks below without testing anything.
    ASSERT_GT(first.size(), 20u);
    ASSERT_EQ(calls.size() % 2, 0u);
    // Calls come in twos: the lower id is told of the higher, then the other way round. The step
    // of 2 relies on each ball having one log.
    for (std::size_t i = 0; i < calls.size(); i += 2) {
        EXPECT_LT(calls[i].self, calls[i].other);
        EXPECT_EQ(calls[i + 1].self, calls[i].other);
        EXPECT_EQ(calls[i + 1].other, calls[i].self);
        if (i >= 2) {
            // Pairs are compared by the lower id and then by the higher. The order is strict, so a
            // pair reported twice would fail here too.
            const bool increasing =
                calls[i - 2].self < calls[i].self ||
                (calls[i - 2].self == calls[i].self && calls[i - 2].other < calls[i].other);
            EXPECT_TRUE(increasing) << "call " << i;
        }
    }

    // The old balls must be gone and the random numbers must start over, or the second run would
    // place its balls elsewhere and the logs could not match.
    engine::Engine::Get().Reset();
    engine::Random::Seed(12345);
    calls.clear();
    EXPECT_EQ(run(), first);
}

// A step walks its bodies in batches; across many of them, with switched off
// colliders leaving gaps and still ones kept from the step before, every
// pair that starts overlapping reports once, in id order, and no other.
TEST_F(PhysicsWorldTest, ACrowdReportsExactlyThePairsThatStartToOverlapInIdOrder) {
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    std::vector<engine::GameObject*> crowd;
    for (int i = 0; i < 300; ++i) {
        const Vector3 at{engine::Random::Range(-6.f, 6.f), engine::Random::Range(-0.5f, 0.5f),
                         engine::Random::Range(-6.f, 6.f)};
        const std::string name = "body" + std::to_string(i);
        engine::GameObject* object = nullptr;
        // The three kinds take turns, so every combination of shapes has many chances to meet in
        // the crowd.
        if (i % 3 == 0) {
            object = Ball(name.c_str(), at, 0.4f);
        } else if (i % 3 == 1) {
            object = Crate(name.c_str(), at, {0.3f, 0.6f, 1.2f});
            const float turn = 0.1f * static_cast<float>(i);
            object->GetTransform().SetRotation(glm::angleAxis(turn, Vector3(0, 1, 0)));
        } else {
            object = engine::GameObject::Create(name);
            object->GetTransform().SetPosition(at);
            auto& capsule = object->AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.3f);
            // Only i = 2, 5, 8 and so on get here, and i % 9 / 3 turns those into 0, 1 and 2, so
            // the capsules go through all three directions evenly.
            capsule.SetDirection(static_cast<engine::CapsuleCollider::Direction>(i % 9 / 3));
            object->AddComponent<TriggerLog>();
        }
        // These 43 bodies stay off for the whole test and must not turn up in either list.
        if (i % 7 == 0) ColliderOf(object).SetEnabled(false);
        crowd.push_back(object);
    }
    std::vector<Pair> reported;
    for (engine::GameObject* object : crowd) {
        object->GetComponent<TriggerLog>()->onEnter = [&reported](TriggerLog& self, engine::Collider& other) {
            const std::uint32_t id = ColliderOf(&self.GetGameObject()).ColliderId();
            // Both sides of a pair are called, and only the call on the lower id is kept, which
            // leaves one entry per pair in the order the world reported it.
            if (id < other.ColliderId()) reported.emplace_back(id, other.ColliderId());
        };
    }
    // The slow reference answer: all 44,850 pairs are tested one by one with the exact overlap
    // test, without any of the world's batching. It puts the body created first in front and
    // counts on ids growing in that order, to match what the callbacks keep.
    auto overlapping = [&crowd] {
        std::vector<Pair> pairs;
        for (std::size_t i = 0; i < crowd.size(); ++i) {
            for (std::size_t j = i + 1; j < crowd.size(); ++j) {
                const engine::Collider& a = ColliderOf(crowd[i]);
                const engine::Collider& b = ColliderOf(crowd[j]);
                if (a.Enabled() && b.Enabled() && engine::PhysicsWorld::Overlaps(a, b))
                    pairs.emplace_back(a.ColliderId(), b.ColliderId());
            }
        }
        // The set difference below needs sorted input, and the sorted order is also the order the
        // world has to report in.
        std::sort(pairs.begin(), pairs.end());
        return pairs;
    };

    std::vector<Pair> before;
    for (int step = 0; step < 4; ++step) {
        // A quarter of the crowd moves; the rest keeps last step's placing.
        for (std::size_t i = static_cast<std::size_t>(step) % 4; i < crowd.size(); i += 4) {
            engine::Transform& transform = crowd[i]->GetTransform();
            transform.SetPosition(transform.Position() + Vector3(engine::Random::Range(-0.4f, 0.4f), 0.f,
                                                                 engine::Random::Range(-0.4f, 0.4f)));
        }
        // Worked out after the moves and before the step, so it sees the same positions as the
        // step does.
        const std::vector<Pair> now = overlapping();
        std::vector<Pair> started;
        // Keeps the pairs that overlap now and did not before. On the first step nothing came
        // before, so every overlap counts as started.
        std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                            std::back_inserter(started));
        reported.clear();
        Steps();
        ASSERT_GT(started.size(), 20u) << "step " << step;
        // The reported list is compared unsorted, so a wrong order fails as well as a wrong pair.
        EXPECT_EQ(reported, started) << "step " << step;
        before = now;
    }
}

// Bodies that leave the world free their slots, and the bodies after them
// move down with their placed shapes and objects without being placed
// again; a collider that joins an object later, after the object's first
// collider left, still never pairs with its object's others.
TEST_F(PhysicsWorldTest, BodiesMovedDownByOthersLeavingKeepTheirShapesAndObjects) {
    using Pair = std::pair<std::uint32_t, std::uint32_t>;
    std::vector<engine::GameObject*> still;
    for (int i = 0; i < 9; ++i) {
        const std::string name = "still" + std::to_string(i);
        // Four units apart, the still bodies cannot reach one another, so any enter between two of
        // them would have to come from a mix-up of shapes or objects.
        const Vector3 at{4.f * static_cast<float>(i), 0.f, 0.f};
        engine::GameObject* object = nullptr;
        if (i % 3 == 0) {
            object = Ball(name.c_str(), at, 0.5f);
        } else if (i % 3 == 1) {
            object = Crate(name.c_str(), at, {0.6f, 0.6f, 3.f});
            object->GetTransform().SetRotation(glm::angleAxis(0.785f, Vector3(0, 1, 0)));
        } else {
            object = engine::GameObject::Create(name);
            object->GetTransform().SetPosition(at);
            auto& capsule = object->AddComponent<engine::CapsuleCollider>();
            capsule.SetRadius(0.3f);
            capsule.SetDirection(engine::CapsuleCollider::Direction::Z);
            object->AddComponent<TriggerLog>();
        }
        // A second collider inside the first: the two must never pair.
        object->AddComponent<engine::SphereCollider>().SetRadius(0.2f);
        still.push_back(object);
    }
    std::vector<engine::GameObject*> probes;
    for (int i = 0; i < 9; ++i) {
        const std::string name = "probe" + std::to_string(i);
        // The probes wait 50 units above, one over each still body, until the still ones have been
        // shuffled.
        probes.push_back(Ball(name.c_str(), {4.f * static_cast<float>(i), 50.f, 0.f}, 0.4f));
    }
    std::vector<Pair> reported;
    for (engine::GameObject* probe : probes) {
        probe->GetComponent<TriggerLog>()->onEnter = [&reported](TriggerLog&, engine::Collider& other) {
            // Probe i only ever comes near still body i, so the id of the collider it met says
            // enough and the first number can stay 0.
            reported.emplace_back(0u, other.ColliderId());
        };
    }
    Steps();

    // Two objects leave from the front, so every body left moves down by
    // four slots, into a slot that held a body of another kind.
    engine::Destroy(still[0]);
    // The vector keeps the pointers to both destroyed objects, so the loops over it further down
    // start at 2.
    engine::Destroy(still[1]);
    Steps();
    // One object's first collider leaves, and the object gains a new one.
    engine::GameObject* regrown = still[4];
    engine::Collider* left = regrown->GetComponent<engine::BoxCollider>();
    // The box leaves the world but remains a component of its object, which is why it has to be
    // skipped by hand when the expected pairs are gathered.
    left->LeaveWorld();
    Steps();
    // The new sphere of 0.45 surrounds the old one of 0.2. They share an object, so the step after
    // this must stay silent.
    regrown->AddComponent<engine::SphereCollider>().SetRadius(0.45f);
    Steps();
    // The message is evaluated only on failure, when the log has a first line to show.
    ASSERT_TRUE(g_log.empty()) << g_log.front();

    // The probes move in among the still bodies, which do not move; each probe
    // is told of exactly the still colliders it overlaps where they stand.
    // No probe only touches a body, where rounding could have the bounds
    // miss what the exact test meets.
    std::size_t met = 0;
    // The offsets tell the two colliders of a body apart. At z 0.8 a probe of 0.4 meets a ball of
    // 0.5, with a reach of 0.9, but not the inner sphere of 0.2, with a reach of 0.6.
    const Vector3 offsets[] = {{0.f, 0.f, 0.8f}, {0.f, 0.f, 1.6f}, {0.5f, 0.f, 0.5f}, {0.f, 0.3f, 1.5f},
                               {0.55f, 0.f, 0.f}, {0.f, 0.f, 1.95f}, {0.62f, 0.f, 0.62f}};
    for (const Vector3& offset : offsets) {
        for (std::size_t i = 2; i < still.size(); ++i)
            probes[i]->GetTransform().SetPosition(still[i]->GetTransform().Position() + offset);
        std::vector<Pair> expected;
        for (std::size_t i = 2; i < still.size(); ++i) {
            for (const auto& component : still[i]->Components()) {
                const auto* collider = dynamic_cast<const engine::Collider*>(component.get());
                // The collider that left is passed over. With the sphere added later, the regrown
                // object still counts two colliders in the world like the others.
                if (collider && collider != left &&
                    engine::PhysicsWorld::Overlaps(ColliderOf(probes[i]), *collider))
                    expected.emplace_back(0u, collider->ColliderId());
            }
        }
        reported.clear();
        g_log.clear();
        Steps();
        // Only which colliders were met is tested here; the order is covered by the crowd test, so
        // both lists are sorted.
        std::sort(reported.begin(), reported.end());
        std::sort(expected.begin(), expected.end());
        met += expected.size();
        EXPECT_EQ(reported, expected) << "offset " << offset.x << " " << offset.y << " " << offset.z;
        // A line with a still body on both sides means the world paired two still colliders, for
        // instance two of one object.
        for (const std::string& line : g_log)
            EXPECT_FALSE(line.starts_with("still") && line.find(">still") != std::string::npos) << line;
        for (std::size_t i = 0; i < probes.size(); ++i)
            probes[i]->GetTransform().SetPosition({4.f * static_cast<float>(i), 50.f, 0.f});
        // The world has to see the probes gone for a step; otherwise a probe still overlapping at
        // the next offset would not report again.
        Steps();
    }
    // Of the 7 x 14 pairs tried, enough meet and enough miss to tell.
    EXPECT_GT(met, 20u);
    EXPECT_LT(met, 80u);
}

// The first log switches the hub's collider off in the middle of a call. After that neither the
// hub's second log, nor b1, nor the pairs with b2 and b3 may report in that step.
TEST_F(PhysicsWorldTest, AColliderSwitchedOffInACallbackReportsNothingMoreThatStep) {
    engine::GameObject* hub = Ball("hub", {0, 0, 0}, 1.f);
    hub->GetComponent<TriggerLog>()->onEnter = [](TriggerLog& self, engine::Collider&) {
        ColliderOf(&self.GetGameObject()).SetEnabled(false);
    };
    hub->AddComponent<TriggerLog>().tag = "#2";
    Ball("b1", {1.2f, 0, 0});
    Ball("b2", {-1.2f, 0, 0});
    Ball("b3", {0, 0, 1.2f});
    Steps(3);
    EXPECT_EQ(g_log, (Log{"hub>b1"}));

    g_log.clear();
    // The callback has to go first, or it would switch the hub off again at the first enter.
    hub->GetComponent<TriggerLog>()->onEnter = nullptr;
    ColliderOf(hub).SetEnabled(true);
    Steps();
    // All three pairs start anew, also the one with b1 that was cut short. Each gives three lines:
    // the hub's two logs, then the ball.
    EXPECT_EQ(g_log, (Log{"hub>b1", "hub#2>b1", "b1>hub", "hub>b2", "hub#2>b2", "b2>hub", "hub>b3",
                          "hub#2>b3", "b3>hub"}));
}

TEST_F(PhysicsWorldTest, DestroyingObjectsInsideCallbacksIsSafe) {
    struct Case {
        const char* name;
        std::function<void(TriggerLog&, engine::Collider&)> onEnter;
        Log expected;
    };
    const std::vector<Case> cases = {
        {"the other side",
         [](TriggerLog&, engine::Collider& other) { engine::Destroy(&other.GetGameObject()); },
         {"hub>b1", "hub>b2", "hub>b3", "hubChild>b4", "b4>hubChild"}},
        {"its own object, children and all",
         [](TriggerLog& self, engine::Collider&) { engine::Destroy(&self.GetGameObject()); },
         {"hub>b1"}},
    };
    for (const Case& c : cases) {
        g_log.clear();
        engine::GameObject* hub = Ball("hub", {0, 0, 0}, 1.f);
        hub->GetComponent<TriggerLog>()->onEnter = c.onEnter;
        // Three units from the hub, out of its reach of 1.5 to a ball of this size, so the child
        // meets only b4.
        Ball("hubChild", {0, 0, -3}, 0.5f, "Default", &hub->GetTransform());
        Ball("b1", {1.2f, 0, 0});
        Ball("b2", {-1.2f, 0, 0});
        Ball("b3", {0, 0, 1.2f});
        Ball("b4", {0, 0, -3.8f});
        Steps(3);
        EXPECT_EQ(g_log, c.expected) << c.name;

        // The world keeps working once the dead are freed.
        g_log.clear();
        // Placed far from the balls that outlived the case, so just these two can meet.
        Ball("late1", {30, 0, 0});
        Ball("late2", {30.5f, 0, 0});
        Steps(2);
        EXPECT_EQ(g_log, (Log{"late1>late2", "late2>late1"})) << c.name;
        engine::Scene::Active().Clear();
    }
}

// A long run of enters, so that callbacks change objects whose enters come
// a few places later: destroyed ones report nothing, components added to
// them report with the rest of their object.
TEST_F(PhysicsWorldTest, CallbacksMayChangeTheObjectsOfTheEntersStillToCome) {
    constexpr int kPairs = 20;
    std::vector<engine::GameObject*> left;
    std::vector<engine::GameObject*> right;
    for (int i = 0; i < kPairs; ++i) {
        const float x = 10.f * static_cast<float>(i);
        // Pairs stand 10 apart and meet only within themselves. Left is created before right each
        // time, so the pairs come up in the order of i.
        left.push_back(Ball(("L" + std::to_string(i)).c_str(), {x, 0, 0}));
        right.push_back(Ball(("R" + std::to_string(i)).c_str(), {x, 0, 0.8f}));
    }
    for (int i = 0; i < kPairs; ++i) {
        // Callback i acts only if pair i is reported. Each right ball can be destroyed by one
        // callback alone, so none is destroyed twice.
        left[static_cast<std::size_t>(i)]->GetComponent<TriggerLog>()->onEnter =
            [i, &left, &right](TriggerLog&, engine::Collider&) {
                if (i + 3 < kPairs) engine::Destroy(right[static_cast<std::size_t>(i + 3)]);
                if (i + 2 < kPairs) {
                    left[static_cast<std::size_t>(i + 2)]->AddComponent<TriggerLog>().tag = "+";
                }
            };
    }
    Steps();

    // Pair i takes pair i + 3 out, so of every six pairs the first three report.
    Log expected;
    // Pair 0 takes out pair 3, whose callback then never runs, so pair 6 is spared and reports.
    // The pattern repeats every six.
    for (int i = 0; i < kPairs; ++i) {
        if (i % 6 >= 3) continue;
        const std::string l = "L" + std::to_string(i);
        const std::string r = "R" + std::to_string(i);
        expected.push_back(l + ">" + r);
        // The extra line needs pair i - 2 to have reported, which among the reporting pairs holds
        // for i = 2, 8 and 14. The check for i >= 2 matters because in C++ -2 % 6 is -2, which
        // would pass as less than 3.
        if (i >= 2 && (i - 2) % 6 < 3) expected.push_back(l + "+>" + r);
        expected.push_back(r + ">" + l);
    }
    EXPECT_EQ(g_log, expected);
}

TEST_F(PhysicsWorldTest, TemplatesCarryTheirCollidersAndSwitchedOffChildrenJoinWhenActivated) {
    UseContent(Fixture("physics"));
    auto* fighter = engine::AssetStore::Load<engine::GameObject>("Test/Fighter");
    ASSERT_NE(fighter, nullptr);
    engine::GameObject* left = engine::AssetStore::Instantiate(fighter, nullptr);
    engine::GameObject* right = engine::AssetStore::Instantiate(fighter, nullptr);
    left->SetName("left");
    right->SetName("right");
    // The right fighter is turned to face the left one and stands close enough for the left one's
    // weapon to reach it once that is switched on.
    right->GetTransform().SetPositionAndRotation({0.9f, 0, 1.f}, engine::Rotation::Euler(0, 180, 0));

    const auto* body = right->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->Radius(), 0.4f);
    EXPECT_FLOAT_EQ(body->Height(), 1.8f);
    EXPECT_EQ(body->GetDirection(), engine::CapsuleCollider::Direction::Y);
    EXPECT_EQ(body->Center(), Vector3(0, 0.9f, 0));
    EXPECT_FLOAT_EQ(
        right->GetTransform().Find("Mouth")->GetGameObject().GetComponent<engine::SphereCollider>()->Radius(),
        0.3f);
    // The weapon's object is still inactive here, yet it can be found and its collider's settings
    // read.
    engine::GameObject& weapon = left->GetTransform().Find("Weapon")->GetGameObject();
    const auto* blade = weapon.GetComponent<engine::BoxCollider>();
    EXPECT_EQ(blade->Size(), Vector3(0.2f, 0.2f, 1.2f));
    EXPECT_TRUE(blade->IsTrigger());

    // Only these two objects get a log, so other overlaps between the fighters would be heard only
    // through the right body or the weapon.
    right->AddComponent<TriggerLog>();
    weapon.AddComponent<TriggerLog>();
    Steps(2);
    // The weapon already lies across the right body, so the silence shows that a collider on an
    // inactive object is not in the world.
    EXPECT_TRUE(g_log.empty());
    weapon.SetActive(true);
    Steps(2);
    // The right body comes first, so its collider has the lower id, although the weapon belongs to
    // the copy made first.
    EXPECT_EQ(g_log, (Log{"right>Weapon", "Weapon>right"}));
}

// Loading gives null instead of a half-built template, and the error has to name the asset, the
// field and the values allowed, so that the content can be corrected from the message alone.
TEST_F(PhysicsWorldTest, ACapsuleAxisOutsideXYZIsAContentError) {
    UseContent(Fixture("physics"));
    engine::ErrorReport::SetQuiet(true);
    EXPECT_EQ(engine::AssetStore::Load<engine::GameObject>("Test/BadDirection"), nullptr);
    // The check above does not end the test when it fails, so this line is reached either way and
    // later tests get their error reports back.
    engine::ErrorReport::SetQuiet(false);
    const std::string& error = engine::ErrorReport::LastError();
    EXPECT_NE(error.find("BadDirection"), std::string::npos) << error;
    EXPECT_NE(error.find("CapsuleCollider.direction"), std::string::npos) << error;
    EXPECT_NE(error.find("0, 1 or 2"), std::string::npos) << error;
}

}  // namespace
