/*
 * Checks AnimationCurve on its own and as a field read from content. Values are tested on curves
 * built directly from keys of time, value, in tangent and out tangent. Decoding is tested through
 * CurveHolder templates in the store and through the field codec with inline JSON. The two ways in
 * differ on order: the constructor sorts its keys, while decoding rejects keys that go back in
 * time.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/animation/AnimationCurve.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "support/EngineFixture.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;

// A minimal component whose one field is a curve, so that templates can carry one. The field name
// "_curve" shows up in the error paths below.
class CurveHolder : public engine::Component {
public:
    static void DescribeFields(engine::Fields<CurveHolder>& f) { f.Add("_curve", &CurveHolder::curve); }
    AnimationCurve curve;
};

class AnimationCurveTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The type has to be known by name before a template that uses it is loaded.
        engine::TypeRegistry::RegisterComponent<CurveHolder>("CurveHolder");
        UseContent(Fixture("animation"));
    }
};

TEST_F(AnimationCurveTest, ValuesFollowTheHermiteSegmentAndClampOutsideTheKeys) {
    struct Case {
        const char* what;
        std::vector<Keyframe> keys;
        float time;
        float expected;
    };
    // Worked values: flat tangents at 0.25 give 3 * 0.0625 - 2 * 0.015625 = 0.15625. An out slope
    // of 4 over a span of 1 adds 4 / 8 = 0.5 at the middle. Where two keys share a time the later
    // one wins, and a NaN time gives the first key's value.
    const std::vector<Case> cases = {
        {"empty curve", {}, 3.f, 0.f},
        {"one key", {{2, 7, 1, 1}}, -5.f, 7.f},
        {"flat tangents ease in and out", {{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
        {"unit tangents make a line", {{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.25f, 0.25f},
        {"tangents scale with the key span", {{0, 0, 0, 2}, {2, 4, 2, 0}}, 1.f, 2.f},
        {"the right segment of three", {{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 4, 0, 0}}, 2.f, 7.f},
        {"the out slope of the left key", {{0, 0, 0, 4}, {1, 0, 0, 0}}, 0.5f, 0.5f},
        {"keys given out of order are sorted", {{1, 1, 0, 0}, {0, 0, 0, 0}}, 0.5f, 0.5f},
        {"at a key", {{0, 0, 0, 0}, {1, 10, 0, 0}, {3, 4, 0, 0}}, 1.f, 10.f},
        {"before the first key", {{1, 3, 5, 5}, {2, 6, 5, 5}}, 0.f, 3.f},
        {"after the last key", {{1, 3, 5, 5}, {2, 6, 5, 5}}, 9.f, 6.f},
        {"a step: two keys at one time", {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 5, 0, 0}, {2, 5, 0, 0}}, 1.f, 5.f},
        {"a NaN time", {{0, 2, 0, 0}, {1, 3, 0, 0}}, std::numeric_limits<float>::quiet_NaN(), 2.f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.time), c.expected, 1e-5f) << c.what;
    }
}

TEST_F(AnimationCurveTest, TemplatesWriteKeysAsListsOrObjects) {
    const auto* meat = engine::AssetStore::Load<CurveHolder>("Test/Flight");
    ASSERT_NE(meat, nullptr);
    const AnimationCurve& flight = meat->curve;
    ASSERT_EQ(flight.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(flight.Keys()[0].outTangent, 4.f);
    EXPECT_FLOAT_EQ(flight.Keys()[1].inTangent, 0.f);
    EXPECT_FLOAT_EQ(flight.Keys()[2].inTangent, -4.f);
    EXPECT_FLOAT_EQ(flight.Evaluate(0.5f), 1.f);
    EXPECT_NEAR(flight.Evaluate(0.25f), 0.75f, 1e-5f);  // 0.5 from the value, 0.25 from the slope
    // Past the last key the curve holds that key's value.
    EXPECT_FLOAT_EQ(flight.Evaluate(2.f), 0.f);
}

// The number in brackets is the position of the offending key, counted from 0. For times 0, 2, 1
// that is key 2, the one that steps back.
TEST_F(AnimationCurveTest, BadKeysNameTheFileTheKeyAndTheForm) {
    engine::ErrorReport::SetQuiet(true);
    EXPECT_EQ(engine::AssetStore::Load<CurveHolder>("Test/BadCurve"), nullptr);
    const std::string& message = engine::ErrorReport::LastError();
    EXPECT_NE(message.find("content/Test/BadCurve.json"), std::string::npos) << message;
    EXPECT_NE(message.find("field 'Meat/CurveHolder._curve[1]'"), std::string::npos) << message;
    EXPECT_NE(message.find("[time, value, inTangent, outTangent]"), std::string::npos) << message;

    struct Case {
        const char* json;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {R"({"time": 0})", "_curve': expected a curve"},
        {R"([[0, 0, 0, 0], [1, "1", 0, 0]])", "_curve[1]': expected a key"},
        {R"([{"time": 0}])", "_curve[0]': expected a key"},
        {R"([{"time": 0, "value": 1, "slope": 2}])", "_curve[0]': expected a key"},
        {R"([[0, 0, 0, 0], [2, 1, 0, 0], [1, 0, 0, 0]])", "_curve[2]': expected keys in increasing time order"},
    };
    for (const Case& c : cases) {
        engine::DecodeContext context("content/Test/Inline.json", true);
        // Sets the field by hand, as no component is being decoded here to name it.
        context.SetField("_curve");
        try {
            engine::FieldCodec<AnimationCurve>::Decode(engine::Json::parse(c.json), context);
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
        }
    }
}

}  // namespace
