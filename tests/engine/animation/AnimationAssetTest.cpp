/*
 * Checks how animation clips and controllers are read from JSON: how keys are blended, how events
 * are ordered, how layers share joints, and what the errors say. Inline JSON goes straight to the
 * Load functions, so a ContentError reaches the test itself; fixture files go through the
 * AssetStore, which hands back a pointer or null. Tables of cases drive most of the checks, and a
 * failed expectation prints its case while the rest still run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Errors.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationClip;
using engine::Json;
using engine::Quaternion;
namespace Rotation = engine::Rotation;

// The angle in degrees between two rotations. A quaternion and its negative are the same rotation,
// hence the absolute value; rounding can lift the dot product just above 1, where acos would give
// NaN, hence the clamp.
float AngleBetween(const Quaternion& a, const Quaternion& b) {
    const float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return 2.f * std::acos(d) * engine::kRadToDeg;
}

// Reads a clip from text in memory. The path given to the context names no file that is opened
// here; it is the name that error messages start with, which the test of bad clips relies on.
std::unique_ptr<AnimationClip> LoadClip(const char* json) {
    engine::DecodeContext context("content/Animation/Inline.json", false);
    return AnimationClip::Load(Json::parse(json), context);
}

class AnimationAssetTest : public testing_support::EngineFixture {
protected:
    // The base fixture is set up first, then content is pointed at the animation fixtures, where
    // paths such as "Animation/Attack" are found.
    void SetUp() override {
        EngineFixture::SetUp();
        UseContent(Fixture("animation"));
    }
};

TEST_F(AnimationAssetTest, ClipsInterpolateTheirEulerKeysLinearlyOrSmoothly) {
    // Arm and Loop take the clip's smooth blending, while Leg and Spin override it. Arm and Leg
    // have the same keys, so their results differ by the blending alone. Loop has its last key on
    // the clip's length with the angles of its first, which makes it a closed loop; Arm ends
    // elsewhere, so its first slope stays flat.
    const auto clip = LoadClip(R"({
        "length": 1, "interpolation": "smooth",
        "joints": [
            { "path": "Arm", "keys": [[0, 0, 0, 0], [0.1, 10, 0, 0], [0.5, 50, 0, 0]] },
            { "path": "Leg", "interpolation": "linear", "keys": [[0, 0, 0, 0], [0.1, 10, 0, 0], [0.5, 50, 0, 0]] },
            { "path": "Spin", "interpolation": "linear", "keys": [[0, 0, 0, 0], [0.5, 0, 360, 0]] },
            { "path": "Loop", "keys": [[0, 0, 0, 0], [0.25, 0, 0, 60], [0.5, 0, 0, 30], [1, 0, 0, 0]] }
        ]})");
    struct Case {
        const char* what;
        std::size_t joint;
        float time;
        engine::Vector3 degrees;
    };
    // The joint number is the place in the JSON list above. For the first case the slopes are 0
    // and 100 degrees per second over 0.1 s, so the midpoint is 5 - 0.1 * 100 / 8 = 3.75, against
    // 5 for the linear joint. The Spin cases need angles to be blended as numbers: as rotations, 0
    // and 360 degrees are equal and nothing would turn.
    const std::vector<Case> cases = {
        // Catmull-Rom: the slope at 0.1 is (50 - 0) / 0.5; the first key's is flat.
        {"smooth between keys", 0, 0.05f, {3.75f, 0, 0}},
        {"smooth at a key", 0, 0.1f, {10, 0, 0}},
        {"linear between keys", 1, 0.05f, {5, 0, 0}},
        {"holding the last key", 1, 0.75f, {50, 0, 0}},
        {"the first row", 0, 0.f, {0, 0, 0}},
        {"the last row, just before the length", 3, 0.9999f, {0, 0, 0}},
        {"angles, not rotations, are blended: a full turn", 2, 0.125f, {0, 90, 0}},
        {"three quarters of the turn", 2, 0.375f, {0, 270, 0}},
        // A closed loop wraps its end slopes: (60 - 30) / (0.25 + 1 - 0.5) = 40 degrees per
        // second at 0, which the Hermite segment turns into 7.04 degrees at 0.05 s (a flat
        // slope would give 5.76).
        {"a seamless loop's slope at 0", 3, 0.05f, {0, 0, 7.04f}},
    };
    for (const Case& c : cases) {
        // The tolerance can hardly be tighter: a cosine one float step below 1 already reads as
        // about 0.04 degrees.
        EXPECT_LT(AngleBetween(clip->Sample(c.joint, c.time), Rotation::Euler(c.degrees)), 0.05f) << c.what;
    }
}

TEST_F(AnimationAssetTest, ClipEventsAreKeptInTimeOrder) {
    const AnimationClip* attack = engine::AssetStore::Load<AnimationClip>("Animation/Attack");
    ASSERT_NE(attack, nullptr);
    std::vector<std::string> names;
    for (const auto& event : attack->Events()) names.push_back(event.name);
    EXPECT_EQ(names, (std::vector<std::string>{"SwingBeginAniEvent", "OnHitBoxAniEvent", "OffHitBoxAniEvent"}));
    // Assets are asked for without folder root or extension, but the source is the full content
    // path.
    EXPECT_EQ(attack->Source(), "content/Animation/Attack.json");
}

TEST_F(AnimationAssetTest, BadClipsNameTheFieldAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Each expected text is only a part of the message, so a case can check the field, the
    // explanation or both. Limits differ between keys and events: a key may sit on the length
    // itself, as Loop's last one does above, but an event at 1 in a clip of length 1 is refused.
    const std::vector<Case> cases = {
        {R"({"joints": []})", "expected a \"length\""},
        {R"({"length": 0, "joints": []})", "field 'length': expected a length in seconds above 0"},
        {R"({"length": 1, "joints": [], "loop": true})", "'loop' is not a key of a clip"},
        {R"({"length": 1, "interpolation": "cubic", "joints": []})", "field 'interpolation': expected \"linear\" or \"smooth\""},
        {R"({"length": 1, "sampleRate": 0, "joints": []})", "field 'sampleRate'"},
        {R"({"length": 1, "joints": [{"keys": [[0, 0, 0, 0]]}]})", "field 'joints[0]': expected a \"path\""},
        {R"({"length": 1, "joints": [{"path": "A", "keys": []}]})", "field 'joints[0].keys': expected a list of at least one key"},
        {R"({"length": 1, "joints": [{"path": "A", "keys": [[0, 0, 0]]}]})", "field 'joints[0].keys[0]': expected a key"},
        {R"({"length": 1, "joints": [{"path": "A", "keys": [{"time": 0, "rotation": [0, 0]}]}]})", "joints[0].keys[0]': expected a key"},
        {R"({"length": 1, "joints": [{"path": "A", "keys": [[0.5, 0, 0, 0], [0.2, 0, 0, 0]]}]})", "keys[1]': expected key times in increasing order"},
        {R"({"length": 1, "joints": [{"path": "A", "keys": [[2, 0, 0, 0]]}]})", "expected a key time from 0 to the clip's length"},
        {R"({"length": 1, "joints": [{"path": "A", "keys": [[0, 0, 0, 0]]}, {"path": "A", "keys": [[0, 0, 0, 0]]}]})", "field 'joints[1].path': each joint once"},
        {R"({"length": 1, "joints": [], "events": [{"time": 1, "name": "Hit"}]})", "field 'events[0]': expected an event time from 0 up to (not including) the length"},
        {R"({"length": 1, "joints": [], "events": [{"time": 0.5}]})", "field 'events[0]': expected a \"name\""},
        {R"({"length": 1, "joints": [], "events": [{"time": 0.5, "name": ""}]})", "expected an event name"},
    };
    for (const Case& c : cases) {
        try {
            // Only a ContentError counts as a proper refusal. A clip that loads is recorded as a
            // failure and the loop goes on; an exception of another type leaves the loop and fails
            // the test.
            LoadClip(c.json);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::ContentError& e) {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this asks that
            // the message begins with the path.
            EXPECT_EQ(message.rfind("content/Animation/Inline.json", 0), 0u) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << c.json << "\n" << message;
        }
    }
}

TEST_F(AnimationAssetTest, ControllersLinkParametersToLayerSpeeds) {
    const auto* fighter = engine::AssetStore::Load<engine::AnimatorController>("Animation/Fighter");
    ASSERT_NE(fighter, nullptr);
    ASSERT_EQ(fighter->Layers().size(), 2u);
    const auto& attack = fighter->Layers()[1];
    // Comparing pointers checks that the store gives one shared clip for a path, not a copy for
    // each user.
    EXPECT_EQ(attack.clip, engine::AssetStore::Load<AnimationClip>("Animation/Attack"));
    // The speed parameter is an index into the controller's parameters. A negative one would
    // become a huge index in the cast below, so the test stops here first.
    ASSERT_GE(attack.speedParameter, 0);
    EXPECT_EQ(fighter->Parameters()[static_cast<std::size_t>(attack.speedParameter)].id,
              engine::Animator::StringToHash("AttackSpeed"));
    // The attack owns the right arm, which the run (LegL, LegR, ArmL, ArmR, Head) leaves to it.
    EXPECT_EQ(fighter->Layers()[0].posedJoints, (std::vector<std::uint32_t>{0, 1, 2, 4}));
    // Joint numbers count within each layer's own clip, so 0 and 1 here are not the run's legs.
    // The run's list above lacks 3, its ArmR.
    EXPECT_EQ(attack.posedJoints, (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(AnimationAssetTest, BadControllersNameTheFieldAndWhatWasExpected) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // The cases that use "Animation/Run" need that fixture clip to load, or they would fail on the
    // clip before reaching the key they test. The last case expects the clip's own load error
    // nested inside the message of the layer's field.
    const std::vector<Case> cases = {
        {R"({"parameters": {}})", "field 'layers': expected a \"layers\" list"},
        {R"({"layers": [], "states": []})", "'states' is not a key of a controller"},
        {R"({"parameters": {"RunSpeed": "fast"}, "layers": []})", "field 'parameters.RunSpeed': expected a default value"},
        {R"({"layers": [{"speed": 1}]})", "field 'layers[0]': expected a layer with a \"clip\""},
        {R"({"layers": [{"clip": "Animation/Run", "speedParameter": "RunSpeed"}]})", "field 'layers[0].speedParameter': expected a name listed under \"parameters\""},
        {R"({"layers": [{"clip": "Animation/Run", "weight": 1}]})", "'weight' is not a key of a layer"},
        {R"({"layers": [{"clip": "Animation/NoSuchClip"}]})", "field 'layers[0].clip': could not load 'Animation/NoSuchClip' (content/Animation/NoSuchClip.json: no such file)"},
    };
    for (const Case& c : cases) {
        // A fresh context for each case keeps one document's state out of the next.
        engine::DecodeContext context("content/Animation/InlineController.json", false);
        try {
            engine::AnimatorController::Load(Json::parse(c.json), context);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.json << "\n" << e.what();
        }
    }
    // Through the store, the error names the controller's own file.
    engine::ErrorReport::SetQuiet(true);
    // Unlike a direct Load, the store turns the failure into null and leaves the message with the
    // error report, where the next check reads it.
    EXPECT_EQ(engine::AssetStore::Load<engine::AnimatorController>("Animation/MissingClip"), nullptr);
    EXPECT_EQ(engine::ErrorReport::LastError().rfind("content/Animation/MissingClip.json: field 'layers[0].clip'", 0),
              0u)
        << engine::ErrorReport::LastError();
}

}  // namespace
