#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quaternion;
namespace Rotation = engine::Rotation;

// Shared by every probe and cleared in SetUp and Respawn, so it also shows events heard by an
// object that should not have heard them.
std::vector<std::string> g_events;

// Stands in for the fighter: it answers the attack clip's events.
class HitBoxProbe : public engine::Component {
public:
    void OnHitBoxAniEvent() { Record("on"); }
    void OffHitBoxAniEvent() { Record("off"); }
    void SwingBeginAniEvent() { Record("begin"); }

    // Lets a test act from within an event call, for example to switch off the animator that is
    // making it.
    std::function<void(HitBoxProbe&, const std::string&)> inside;

private:
    void Record(const std::string& name) {
        // Recorded before the hook runs, so an event whose hook throws or destroys the object is
        // still in the list.
        g_events.push_back(name);
        if (inside) inside(*this, name);
    }
};

const int kRunSpeed = engine::Animator::StringToHash("RunSpeed");
const int kAttackSpeed = engine::Animator::StringToHash("AttackSpeed");

// The angle in degrees between two rotations.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    // The absolute value treats a quaternion and its negative as one rotation, and the cap at 1
    // keeps acos within its domain.
    const float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.f * std::acos(d) * engine::kRadToDeg;
}

class AnimatorTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
        // The component type and its event handlers are registered before the template is spawned.
        // Respawn does not register them again, so the table tests rely on them outlasting the
        // engine's reset.
        engine::TypeRegistry::RegisterComponent<HitBoxProbe>("HitBoxProbe");
        engine::AnimationEvents::Register<HitBoxProbe>("OnHitBoxAniEvent", &HitBoxProbe::OnHitBoxAniEvent);
        engine::AnimationEvents::Register<HitBoxProbe>("OffHitBoxAniEvent", &HitBoxProbe::OffHitBoxAniEvent);
        engine::AnimationEvents::Register<HitBoxProbe>("SwingBeginAniEvent", &HitBoxProbe::SwingBeginAniEvent);
        UseContent(Fixture("animation"));
        fighter = Spawn("Character/StickMan");
    }

    static engine::GameObject* Spawn(const char* path) {
        return engine::AssetStore::Instantiate(engine::AssetStore::Load<engine::GameObject>(path), nullptr);
    }
    // An empty world with a fresh fighter, for each case of a table.
    void Respawn() {
        engine::Engine::Get().Reset();
        g_events.clear();
        fighter = Spawn("Character/StickMan");
    }

    engine::Animator& Animator() const { return *fighter->GetComponent<engine::Animator>(); }
    // Finds the probe on the fighter itself, not one on a child object.
    HitBoxProbe& Probe() const { return *fighter->GetComponent<HitBoxProbe>(); }
    Quaternion Local(const char* path) const { return fighter->GetTransform().Find(path)->LocalRotation(); }

    // Its Start, which binds the event handlers, runs in the next frame.
    engine::GameObject* fighter = nullptr;
};

TEST_F(AnimatorTest, JointsOfEveryLayerAreWrittenToTheirChildObjects) {
    Step(0.125f);
    EXPECT_LT(AngleBetween(Local("Hips/LegL"), Rotation::Euler(15, 0, 0)), 0.05f);
    EXPECT_LT(AngleBetween(Local("Hips/LegR"), Rotation::Euler(-15, 0, 0)), 0.05f);
    EXPECT_LT(AngleBetween(Local("Hips/Spine/Head"), Rotation::Euler(0, 0, 1.25f)), 0.05f);
    // The attack layer comes later and owns the right arm.
    EXPECT_LT(AngleBetween(Local("Hips/Spine/ArmR"), Rotation::Euler(0, 0, -45)), 0.05f);
    EXPECT_LT(AngleBetween(Local("Hips/Spine/ArmR/ForearmR"), Rotation::Euler(0, 0, -20)), 0.05f);
    // Joints no clip names are left alone.
    EXPECT_EQ(Local("Hips/Spine/ArmR/ForearmR/WeaponMount"), Rotation::Identity());
    EXPECT_EQ(Local("Hips"), Rotation::Identity());

    // The renderer walks the joints: every joint once, the overridden arm included once.
    const engine::Animator& animator = Animator();
    // 5 - 1 + 2 = 6, since the overridden arm counts for the attack layer only.
    ASSERT_EQ(animator.JointCount(), 6u);  // five run joints, one overridden, two attack joints
    int rightArms = 0;
    for (std::size_t i = 0; i < animator.JointCount(); ++i) {
        ASSERT_NE(animator.Joint(i), nullptr) << i;
        // The comparison adds 1 for a match and 0 otherwise.
        rightArms += animator.Joint(i) == fighter->GetTransform().Find("Hips/Spine/ArmR");
    }
    EXPECT_EQ(rightArms, 1);
}

TEST_F(AnimatorTest, ALaterLayerOverridesTheJointsItAnimatesEvenWhileItHolds) {
    // A speed of 0 does not give the joint back to the run: the arm stays at the attack's first
    // pose, which is no rotation.
    Animator().SetFloat(kAttackSpeed, 0.f);  // the attack holds its first pose
    for (float t : {0.1f, 0.3f, 0.2f}) {
        Step(t);
        EXPECT_LT(AngleBetween(Local("Hips/Spine/ArmR"), Rotation::Identity()), 0.05f);
    }
    EXPECT_FLOAT_EQ(Animator().LayerTime(1), 0.f);
    // The run layer has its own speed parameter and goes on: 0.1 + 0.3 + 0.2 = 0.6 s.
    EXPECT_NEAR(Animator().LayerTime(0), 0.6f, 1e-5f);
    // The run still poses the left arm: 0.6 s into it is 12 degrees.
    EXPECT_LT(AngleBetween(Local("Hips/Spine/ArmL"), Rotation::Euler(12, 0, 0)), 0.05f);
}

TEST_F(AnimatorTest, EveryPassOfAnEventsTimeFiresItOnceInTimeOrder) {
    struct Case {
        const char* what;
        float attackSpeed;
        std::vector<float> frames;
        std::vector<std::string> expected;
    };
    std::vector<std::string> tenSwings;
    for (int i = 0; i < 10; ++i) tenSwings.insert(tenSwings.end(), {"begin", "on", "off"});
    // At speed 5 one second covers 5 s of clip, ten cycles of 0.5 s. The small frames stop at 59
    // of 60, about 4.92 s: past the tenth off at 4.8 s but short of the wrap at 5 s, where
    // rounding could decide whether another cycle starts. Going from 0.2 to 0.7 s crosses the
    // wrap, so the rest of the first swing must come before the start of the second.
    const std::vector<Case> cases = {
        {"one frame over ten cycles", 5.f, {1.f}, tenSwings},
        {"ten cycles in small frames", 5.f, std::vector<float>(59, 1.f / 60.f), tenSwings},
        {"frames ending exactly on event times", 1.f, {0.1f, 0.2f, 0.2f, 0.1f}, {"begin", "on", "off", "begin"}},
        {"a frame across the wrap", 1.f, {0.2f, 0.5f}, {"begin", "on", "off", "begin", "on"}},
        {"a slow attack", 0.5f, {0.5f, 0.5f}, {"begin", "on", "off"}},
        {"a stopped attack", 0.f, {1.f, 1.f}, {}},
        {"a negative speed holds", -2.f, {1.f}, {}},
    };
    for (const Case& c : cases) {
        Respawn();
        Step(0.f);  // Start binds the handlers
        Animator().SetFloat(kAttackSpeed, c.attackSpeed);
        for (float dt : c.frames) Step(dt);
        EXPECT_EQ(g_events, c.expected) << c.what;
    }
}

TEST_F(AnimatorTest, EventsPastTheStartOfTheClipFireInTheFrameThatPassesThemEveryCycle) {
    // In frames of a tenth, the clip's events at 0.15 and 0.35 of 0.5 s fall
    // in the 2nd and 4th frame of every cycle of 5.
    const auto* late = engine::AssetStore::Load<engine::AnimatorController>("Animation/LateSwinger");
    ASSERT_NE(late, nullptr);
    Step(0.f);
    Animator().SetController(late);
    std::vector<std::string> expected;
    for (int frame = 1; frame <= 15; ++frame) {
        Step(0.1f);
        if (frame % 5 == 2) expected.push_back("on");
        if (frame % 5 == 4) expected.push_back("off");
        ASSERT_EQ(g_events, expected) << "frame " << frame;
    }

    // Switched off by a handler, it goes on from that event when switched on again.
    Probe().inside = [](HitBoxProbe& probe, const std::string& name) {
        if (name == "on") probe.GetGameObject().GetComponent<engine::Animator>()->SetEnabled(false);
    };
    g_events.clear();
    Step(0.25f);  // stops at the on, 0.15 into the cycle
    EXPECT_EQ(g_events, (std::vector<std::string>{"on"}));
    Probe().inside = nullptr;
    Animator().SetEnabled(true);
    Step(0.15f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"on"}));
    Step(0.1f);  // past the off
    EXPECT_EQ(g_events, (std::vector<std::string>{"on", "off"}));
}

TEST_F(AnimatorTest, EachLayerPlaysAtItsOwnSpeedTimesItsParameterAcrossControllers) {
    const auto* paced = engine::AssetStore::Load<engine::AnimatorController>("Animation/Paced");
    ASSERT_NE(paced, nullptr);
    Step(0.f);
    Animator().SetController(paced);
    Step(0.2f);  // run at half speed, attack at a quarter times its default of 2
    EXPECT_NEAR(Animator().LayerTime(0), 0.1f, 1e-5f);
    EXPECT_NEAR(Animator().LayerTime(1), 0.1f, 1e-5f);
    Animator().SetFloat(kAttackSpeed, 4.f);
    Step(0.2f);
    EXPECT_NEAR(Animator().LayerTime(0), 0.2f, 1e-5f);
    EXPECT_NEAR(Animator().LayerTime(1), 0.3f, 1e-5f);

    // Back on the plain controller every layer plays at its parameter alone.
    Animator().SetController(engine::AssetStore::Load<engine::AnimatorController>("Animation/Fighter"));
    Animator().SetFloat(kRunSpeed, 2.f);
    Step(0.1f);
    EXPECT_NEAR(Animator().LayerTime(0), 0.2f, 1e-5f);
    EXPECT_NEAR(Animator().LayerTime(1), 0.1f, 1e-5f);
}

TEST_F(AnimatorTest, SwitchedOffItFreezesAndSwitchedOnItResumesWithDefaultParameters) {
    Step(0.f);
    Animator().SetFloat(kAttackSpeed, 2.f);
    Animator().SetFloat(kRunSpeed, 3.f);
    Step(0.1f);  // attack at 0.2 s, run at 0.3 s
    // At 0.2 s the attack has passed begin and on, but not off.
    const std::vector<std::string> before = g_events;
    const Quaternion arm = Local("Hips/Spine/ArmR");

    struct Toggle {
        const char* what;
        std::function<void(engine::GameObject&, bool)> set;
    };
    const std::vector<Toggle> toggles = {
        {"the component", [](engine::GameObject& o, bool on) { o.GetComponent<engine::Animator>()->SetEnabled(on); }},
        {"its object (a respawn)", [](engine::GameObject& o, bool on) { o.SetActive(on); }},
    };
    for (const Toggle& toggle : toggles) {
        // Set again for each toggle, because switching back on returns the parameters to 1.
        // Without a value other than the default, the second round would not show that the reset
        // happened.
        Animator().SetFloat(kAttackSpeed, 2.f);
        const float frozenAt = Animator().LayerTime(1);
        toggle.set(*fighter, false);
        // At speed 2 a frame of 0.25 s is a whole attack cycle, so an animator still running would
        // add events here.
        Step(0.25f, 4);
        EXPECT_EQ(g_events, before) << toggle.what;
        EXPECT_EQ(Local("Hips/Spine/ArmR"), arm) << toggle.what;
        EXPECT_FLOAT_EQ(Animator().LayerTime(1), frozenAt) << toggle.what;

        toggle.set(*fighter, true);
        // Only the parameters are reset. The layer time stays where it froze, so the attack does
        // not start over.
        EXPECT_FLOAT_EQ(Animator().GetFloat(kAttackSpeed), 1.f) << toggle.what;
        EXPECT_FLOAT_EQ(Animator().GetFloat(kRunSpeed), 1.f) << toggle.what;
        EXPECT_FLOAT_EQ(Animator().LayerTime(1), frozenAt) << toggle.what;
    }
    // Back on, at the default speed, from where it froze (0.2 s): off at 0.3.
    Step(0.15f);
    // 0.2 + 0.15 = 0.35 s passes off at 0.3 s and nothing more. No event is repeated from before
    // the freeze.
    EXPECT_EQ(g_events, (std::vector<std::string>{"begin", "on", "off"}));
    EXPECT_NEAR(Animator().LayerTime(1), 0.35f, 1e-5f);
}

// At speed 5 the single frame holds ten swings, 30 events. The hook acts on the third "on", which
// is the eighth event, and the remaining 22 must not be delivered even though the frame had
// already reached them.
TEST_F(AnimatorTest, AHandlerThatSwitchesTheAnimatorOffStopsItsEventsAtOnce) {
    struct Case {
        const char* what;
        std::function<void(HitBoxProbe&)> act;
    };
    const std::vector<Case> cases = {
        {"disables the animator", [](HitBoxProbe& p) { p.GetGameObject().GetComponent<engine::Animator>()->SetEnabled(false); }},
        {"deactivates the object", [](HitBoxProbe& p) { p.GetGameObject().SetActive(false); }},
        {"destroys the object", [](HitBoxProbe& p) { engine::Destroy(&p.GetGameObject()); }},
    };
    for (const Case& c : cases) {
        Respawn();
        Step(0.f);
        Animator().SetFloat(kAttackSpeed, 5.f);
        int hits = 0;
        // The hook holds references to the counter and the case, which both outlive the steps
        // below.
        Probe().inside = [&hits, &c](HitBoxProbe& probe, const std::string& name) {
            if (name == "on" && ++hits == 3) c.act(probe);
        };
        // In the last case the object is destroyed during the step, so the animator is reached
        // through a Ref that can be tested afterwards instead of through the fighter pointer.
        const engine::Ref<engine::Animator> animator(&Animator());
        Step(1.f);
        EXPECT_EQ(g_events, (std::vector<std::string>{"begin", "on", "off", "begin", "on", "off", "begin", "on"}))
            << c.what;
        EXPECT_EQ(engine::AnimationSystem::Get().AnimatorCount(), 0u) << c.what;
        if (animator) {
            EXPECT_FALSE(animator->IsActiveAndEnabled()) << c.what;
        }
        // Later frames must stay silent too, not just the rest of the one that was cut short.
        Step(1.f, 2);
        EXPECT_EQ(g_events.size(), 8u) << c.what;
    }
}

TEST_F(AnimatorTest, AThrowingHandlerIsReportedAndTheFrameGoesOn) {
    engine::ErrorReport::SetQuiet(true);
    Step(0.f);
    Probe().inside = [](HitBoxProbe&, const std::string& name) {
        if (name == "on") throw std::runtime_error("hit box missing");
    };
    Animator().SetFloat(kAttackSpeed, 2.f);
    // Two cycles, so the handler throws twice. Each throw is caught and counted by itself, and the
    // "off" that follows still arrives.
    Step(0.5f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"begin", "on", "off", "begin", "on", "off"}));
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 2);
    EXPECT_NE(engine::ErrorReport::LastError().find("OnHitBoxAniEvent: hit box missing"), std::string::npos);
}

TEST_F(AnimatorTest, OnlyEnabledComponentsOfTheAnimatorsOwnObjectHearItsEvents) {
    fighter->GetTransform().Find("Hips")->GetGameObject().AddComponent<HitBoxProbe>();  // not the animator's object
    Step(0.f);
    Probe().SetEnabled(false);
    // Passes begin and on while the fighter's own probe is off. The enabled probe on the hips
    // hears nothing either, so the list stays empty.
    Step(0.2f);
    EXPECT_TRUE(g_events.empty());
    Probe().SetEnabled(true);
    // Moves from 0.2 to 0.4 s and passes only off. Events missed while the probe was disabled are
    // not made up for.
    Step(0.2f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"off"}));
}

TEST_F(AnimatorTest, EachComponentHearsTheHandlersOfItsOwnTypeInComponentOrder) {
    struct Echo : engine::Component {
        void OnHitBoxAniEvent() { g_events.push_back("echo"); }
    };
    struct LoudProbe : HitBoxProbe {  // answers what its base answers, and more
        void Shout() { g_events.push_back("shout"); }
    };
    fighter->AddComponent<LoudProbe>();
    Step(0.f);  // the handlers of the fighter's types have been looked up
    engine::AnimationEvents::Register<Echo>("OnHitBoxAniEvent", &Echo::OnHitBoxAniEvent);
    engine::AnimationEvents::Register<LoudProbe>("OnHitBoxAniEvent", &LoudProbe::Shout);
    Respawn();
    fighter->AddComponent<Echo>();
    fighter->AddComponent<LoudProbe>();
    Step(0.15f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"begin", "begin", "on", "echo", "on", "shout"}));
}

TEST_F(AnimatorTest, ANewControllerRebindsTheHandlersOfAStartedAnimator) {
    const auto* attackOnly = engine::AssetStore::Load<engine::AnimatorController>("Animation/AttackOnly");
    ASSERT_NE(attackOnly, nullptr);
    Step(0.f);
    Animator().SetController(attackOnly);
    Step(0.2f);
    Step(0.2f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"begin", "on", "off"}));
}

// The local rotation of every joint an animator drives, in its order.
std::vector<Quaternion> PoseOf(const engine::Animator& animator) {
    std::vector<Quaternion> pose;
    for (std::size_t i = 0; i < animator.JointCount(); ++i) pose.push_back(animator.Joint(i)->LocalRotation());
    return pose;
}

// The stage warms animators a few places ahead of the one it poses: in a
// crowd larger than that reach, where one animator is rebound in the middle
// of the stage and another is switched off between stages (the last one then
// takes its place), every fighter must still be posed with its own joints as
// if it had been alone.
TEST_F(AnimatorTest, RebindingOrRemovingOneOfACrowdLeavesEveryOtherPoseItsOwn) {
    const auto* attackOnly = engine::AssetStore::Load<engine::AnimatorController>("Animation/AttackOnly");
    ASSERT_NE(attackOnly, nullptr);
    constexpr std::size_t kCrowd = 24, kRebound = 13, kSwitchedOff = 3;
    std::vector<engine::GameObject*> crowd{fighter};
    while (crowd.size() < kCrowd) crowd.push_back(Spawn("Character/StickMan"));
    engine::GameObject* alone = Spawn("Character/StickMan");  // rebound before the same frame, outside the stage
    const auto animatorOf = [](engine::GameObject* o) -> engine::Animator& {
        return *o->GetComponent<engine::Animator>();
    };
    Step(0.f);
    Step(0.05f);

    bool rebound = false;
    Probe().inside = [&](HitBoxProbe&, const std::string& name) {
        if (name != "begin" || rebound) return;
        rebound = true;
        animatorOf(crowd[kRebound]).SetController(attackOnly);
    };
    animatorOf(alone).SetController(attackOnly);
    Animator().SetFloat(kAttackSpeed, 20.f);  // the first fighter begins its next swing within the frame
    Step(0.05f);
    ASSERT_TRUE(rebound);
    Animator().SetFloat(kAttackSpeed, 1.f);
    EXPECT_EQ(PoseOf(animatorOf(crowd[kRebound])), PoseOf(animatorOf(alone)));

    animatorOf(crowd[kSwitchedOff]).SetEnabled(false);
    const std::vector<Quaternion> frozen = PoseOf(animatorOf(crowd[kSwitchedOff]));
    for (int frame = 0; frame < 3; ++frame) Step(0.07f);
    EXPECT_EQ(PoseOf(animatorOf(crowd[kSwitchedOff])), frozen);
    EXPECT_EQ(PoseOf(animatorOf(crowd[kRebound])), PoseOf(animatorOf(alone)));
    for (std::size_t i = 1; i < kCrowd; ++i) {
        if (i == kRebound || i == kSwitchedOff) continue;
        EXPECT_EQ(PoseOf(animatorOf(crowd[i])), PoseOf(animatorOf(crowd[1]))) << "fighter " << i;
    }
    EXPECT_NE(PoseOf(animatorOf(crowd[1])), frozen);
}

TEST_F(AnimatorTest, AMissingJointIsReportedOnceAndTheOthersStillPlay) {
    engine::ErrorReport::SetQuiet(true);
    // Counting starts here so that only errors from the next spawn are seen.
    engine::ErrorReport::ResetCount();
    engine::GameObject* headless = Spawn("Character/Headless");
    // The missing joint is already reported while spawning, before any frame has run.
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
    EXPECT_NE(engine::ErrorReport::LastError().find("content/Animation/Run.json: joint 'Hips/Spine/Head'"),
              std::string::npos)
        << engine::ErrorReport::LastError();
    Step(0.f);
    Step(0.125f);
    EXPECT_LT(AngleBetween(headless->GetTransform().Find("Hips/LegL")->LocalRotation(), Rotation::Euler(15, 0, 0)),
              0.05f);
    // Playing on must not report the joint again each frame.
    EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1);
}

// The world matrix of `path` composed by hand from the local values along its chain.
engine::Matrix4 ComposedWorld(const engine::Transform& top, const char* path) {
    std::vector<const engine::Transform*> chain;
    for (const engine::Transform* t = top.Find(path); t; t = t->Parent()) chain.insert(chain.begin(), t);
    engine::Matrix4 world(1.f);
    for (const engine::Transform* t : chain) {
        world = world * glm::translate(engine::Matrix4(1.f), t->LocalPosition()) * glm::mat4_cast(t->LocalRotation()) *
                glm::scale(engine::Matrix4(1.f), t->LocalScale());
    }
    return world;
}

void ExpectNear(const engine::Matrix4& actual, const engine::Matrix4& expected, const std::string& what) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(actual[c][r], expected[c][r], 1e-5f) << what << " [" << c << "][" << r << "]";
    }
}

// Objects below the joints (a weapon's mount) read the pose just written,
// and the fighter's own move, whenever they are read after it.
TEST_F(AnimatorTest, ObjectsBelowTheJointsFollowEveryPoseAndMove) {
    const char* mount = "Hips/Spine/ArmR/ForearmR/WeaponMount";
    engine::Transform& top = fighter->GetTransform();
    Step(0.f);
    for (const float seconds : {0.125f, 0.05f, 0.3f}) {
        const engine::Matrix4 before = top.Find(mount)->LocalToWorld();
        Step(seconds);
        ExpectNear(top.Find(mount)->LocalToWorld(), ComposedWorld(top, mount), "after " + std::to_string(seconds));
        EXPECT_NE(top.Find(mount)->LocalToWorld(), before) << seconds;
    }
    top.SetLocalPosition({3, 0, -2});
    top.SetLocalRotation(Rotation::Euler(0, 90, 0));
    ExpectNear(top.Find(mount)->LocalToWorld(), ComposedWorld(top, mount), "the fighter moved");
    ExpectNear(top.Find("Hips/Spine/Head")->LocalToWorld(), ComposedWorld(top, "Hips/Spine/Head"), "the head");
}

TEST_F(AnimatorTest, ADestroyedJointIsSkippedAndTheOthersStillPlay) {
    Step(0.f);
    Step(0.125f);
    engine::Transform* head = fighter->GetTransform().Find("Hips/Spine/Head");
    std::size_t headIndex = Animator().JointCount();
    for (std::size_t i = 0; i < Animator().JointCount(); ++i) {
        if (Animator().Joint(i) == head) headIndex = i;
    }
    ASSERT_LT(headIndex, Animator().JointCount());

    engine::Destroy(&head->GetGameObject());
    EXPECT_EQ(Animator().Joint(headIndex), nullptr) << "gone at once, before its memory is";
    // The first step frees the joint; the next ones must not touch it.
    for (int frame = 0; frame < 3; ++frame) {
        const Quaternion leg = Local("Hips/LegL");
        Step(0.1f);
        EXPECT_GT(AngleBetween(Local("Hips/LegL"), leg), 0.01f) << frame;
        EXPECT_EQ(Animator().Joint(headIndex), nullptr);
    }
    EXPECT_EQ(fighter->GetTransform().Find("Hips/Spine/Head"), nullptr);
    ExpectNear(fighter->GetTransform().Find("Hips/Spine/ArmL")->LocalToWorld(),
               ComposedWorld(fighter->GetTransform(), "Hips/Spine/ArmL"), "the left arm");
}

// A joint moved elsewhere stays bound: posed while it lives wherever it
// hangs, and left alone once destroyed there, where its death moves nothing
// below the animator.
TEST_F(AnimatorTest, AJointMovedAwayPlaysOnAndOnceDestroyedThereIsLeftAlone) {
    engine::Transform& top = fighter->GetTransform();
    engine::Transform* leg = top.Find("Hips/LegL");
    std::size_t legIndex = Animator().JointCount();
    for (std::size_t i = 0; i < Animator().JointCount(); ++i) {
        if (Animator().Joint(i) == leg) legIndex = i;
    }
    ASSERT_LT(legIndex, Animator().JointCount());
    Step(0.f);
    Step(0.1f);

    top.Find("Hips/Spine/ArmL")->SetParent(top.Find("Hips"));  // still below
    engine::GameObject* elsewhere = engine::GameObject::Create("elsewhere");
    leg->SetParent(&elsewhere->GetTransform());
    for (const char* joint : {"Hips/ArmL", "Hips/Spine/Head"}) {
        const Quaternion before = Local(joint);
        Step(0.1f);
        EXPECT_GT(AngleBetween(Local(joint), before), 0.01f) << joint;
    }
    const Quaternion legBefore = leg->LocalRotation();
    Step(0.1f);
    EXPECT_GT(AngleBetween(leg->LocalRotation(), legBefore), 0.01f) << "posed where it hangs now";

    engine::Destroy(&leg->GetGameObject());
    EXPECT_EQ(Animator().Joint(legIndex), nullptr);
    Step(0.1f);  // frees the leg; what comes next may live in its memory
    std::vector<engine::Transform*> newcomers;
    for (int i = 0; i < 4; ++i) newcomers.push_back(&engine::GameObject::Create("newcomer")->GetTransform());
    for (int frame = 0; frame < 3; ++frame) {
        const Quaternion head = Local("Hips/Spine/Head");
        Step(0.1f);
        EXPECT_GT(AngleBetween(Local("Hips/Spine/Head"), head), 0.01f) << frame;
        for (const engine::Transform* t : newcomers) EXPECT_EQ(t->LocalRotation(), Quaternion(1, 0, 0, 0));
        EXPECT_EQ(Animator().Joint(legIndex), nullptr);
    }
}

TEST_F(AnimatorTest, ParameterIdsAreStableHashesAndUnknownIdsChangeNothing) {
    EXPECT_EQ(engine::Animator::StringToHash("RunSpeed"), kRunSpeed);
    EXPECT_NE(kRunSpeed, kAttackSpeed);
    // Being checked at compile time, this also requires StringToHash to be usable in constant
    // expressions.
    static_assert(engine::Animator::StringToHash("") == static_cast<int>(2166136261u));
    engine::ErrorReport::SetQuiet(true);
    // The name differs from "RunSpeed" only in the case of one letter, which is enough to make it
    // unknown. Writing to it leaves the real parameter at its default of 1, and reading it gives
    // 0.
    Animator().SetFloat(engine::Animator::StringToHash("Runspeed"), 9.f);
    EXPECT_FLOAT_EQ(Animator().GetFloat(kRunSpeed), 1.f);
    EXPECT_FLOAT_EQ(Animator().GetFloat(engine::Animator::StringToHash("Runspeed")), 0.f);
}

}  // namespace
