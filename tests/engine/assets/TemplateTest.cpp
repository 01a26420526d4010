/*
 * Tests loading JSON templates and data assets, cloning templates into a scene, and the error text
 * that bad content produces. The fixture registers three test types and points the engine at a
 * content folder; tests then load a path, clone the prototype they get back, or write their own
 * template and read the reported error. Prototypes are shared between loads, so several tests
 * check that cloning and overrides leave them unchanged. Types have to be registered before
 * content that names them is loaded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

// Carries fields of many kinds, from plain numbers to lists and references to a transform, a
// component and an object, so one type can exercise the decoding and the remapping of references
// on cloning.
class TestMover : public engine::Component {
public:
    // The strings are the keys used in template JSON and in error paths such as TestMover.speed.
    // Renaming one breaks the fixture files and the expected messages.
    static void DescribeFields(engine::Fields<TestMover>& f) {
        f.Add("speed", &TestMover::speed)
            .Add("lives", &TestMover::lives)
            .Add("label", &TestMover::label)
            .Add("offset", &TestMover::offset)
            .Add("tint", &TestMover::tint)
            .Add("steps", &TestMover::steps)
            .Add("arm", &TestMover::arm)
            .Add("armMover", &TestMover::armMover)
            .Add("body", &TestMover::body);
    }
    // Records whether references were already in place when Awake ran, which a check made after
    // Instantiate returns could not tell.
    void Awake() override { awakeSawArm = arm != nullptr; }
    void Start() override { ++starts; }

    float speed = 1.f;
    int lives = 0;
    std::string label;
    engine::Vector3 offset{0.f};
    engine::Color tint;
    std::vector<int> steps;
    engine::Transform* arm = nullptr;
    TestMover* armMover = nullptr;
    engine::GameObject* body = nullptr;
    // This flag and the counter below are left out of DescribeFields: they are written by the
    // callbacks, not by content, so the tests can use them as evidence of what has run.
    bool awakeSawArm = false;
    int starts = 0;
};

// Holds a component reference besides plain values, which lets a test check that a data asset can
// point at a template's prototype.
class TestRecord : public engine::DataAsset {
public:
    static void DescribeFields(engine::Fields<TestRecord>& f) {
        f.Add("duration", &TestRecord::duration).Add("thing", &TestRecord::thing).Add("names", &TestRecord::names);
    }
    void Validate(engine::DecodeContext& context) const override {
        // The field is set before Fail so that the message can name it; the test on Test/BadRecord
        // looks for "field 'duration'". The default of 0 breaks the rule too, so a record needs an
        // explicit positive duration.
        context.SetField("duration");
        if (duration <= 0.f) context.Fail("a positive number of seconds");
    }
    float duration = 0.f;
    TestMover* thing = nullptr;
    std::vector<std::string> names;
};

// A component that cannot work without its references.
class TestNeeds : public engine::Component {
public:
    static void DescribeFields(engine::Fields<TestNeeds>& f) {
        // Require, unlike Add, makes loading fail when the reference is absent, null or lacks the
        // component asked for. For a list, being empty or holding a null entry fails as well.
        f.Require("target", &TestNeeds::target)
            .Require("mover", &TestNeeds::mover)
            .Require("parts", &TestNeeds::parts);
    }
    engine::Transform* target = nullptr;
    TestMover* mover = nullptr;
    std::vector<engine::Transform*> parts;
};

// Each test starts from the shared fixture content; those that need special JSON call
// UseTemplateText to switch to a temporary copy.
class TemplateTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Templates refer to these types by the registered string, so registration has to come
        // before any load.
        engine::TypeRegistry::RegisterComponent<TestMover>("TestMover");
        engine::TypeRegistry::RegisterDataAsset<TestRecord>("TestRecord");
        engine::TypeRegistry::RegisterComponent<TestNeeds>("TestNeeds");
        UseContent(Fixture("assets"));
    }

    // The fixture content folder plus one template, "Test/Written", holding `text`.
    void UseTemplateText(const std::string& text) {
        const std::filesystem::path root = TempDir() / "content";
        // Tests call this in a loop, so the folder usually exists already. Without
        // overwrite_existing the second copy would fail on the files left by the first.
        std::filesystem::copy(
            Fixture("assets"), root,
            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the content is put to use.
        std::ofstream(root / "Test" / "Written.json") << text;
        UseContent(root);
    }

    // Loads a template that must fail and returns its message. It also checks that the load gives
    // null and reports exactly one error, so a fault that is reported twice fails the test even if
    // the text is right.
    std::string LoadError(const char* path) {
        engine::ErrorReport::SetQuiet(true);
        // The count starts from zero here so that errors from earlier loads in the same test don't
        // add to it.
        engine::ErrorReport::ResetCount();
        // EXPECT is needed because gtest's ASSERT macros return without a value, which a function
        // returning a string cannot do.
        EXPECT_EQ(engine::AssetStore::Load<engine::GameObject>(path), nullptr) << path;
        EXPECT_EQ(engine::ErrorReport::ErrorCount(), 1) << path;
        engine::ErrorReport::SetQuiet(false);
        return engine::ErrorReport::LastError();
    }
};

TEST_F(TemplateTest, AClonePlacesItselfRelativeToItsParentWithItsDesignerValues) {
    engine::GameObject* parent = engine::GameObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    TestMover* prototype = engine::AssetStore::Load<TestMover>("Test/Thing");
    ASSERT_NE(prototype, nullptr);
    // Passing a component clones its whole object tree and returns the matching component of the
    // copy, so the caller needs no lookup.
    TestMover* clone = engine::AssetStore::Instantiate(prototype, &parent->GetTransform());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, prototype);

    engine::GameObject& root = clone->GetGameObject();
    EXPECT_EQ(root.Name(), "Thing");
    EXPECT_EQ(root.Layer(), engine::Layers::NameToLayer("Mover"));
    EXPECT_EQ(root.GetTransform().Parent(), &parent->GetTransform());
    // The parent stands at x 10, so 11 shows that the template's own offset of 1 was kept as a
    // local position under it.
    EXPECT_NEAR(root.GetTransform().Position().x, 11.f, 1e-5f);
    EXPECT_NEAR(root.GetTransform().LocalScale().x, 2.f, 1e-6f);

    EXPECT_FLOAT_EQ(clone->speed, 4.5f);
    EXPECT_EQ(clone->lives, 3);
    EXPECT_EQ(clone->label, "mover");
    EXPECT_EQ(clone->steps, (std::vector<int>{1, 2, 3}));
    // Colour channels are compared as eighth-bit steps scaled to 0..1: 128 becomes 128/255, about
    // 0.502, hence the tolerance.
    EXPECT_NEAR(clone->tint.g, 128.f / 255.f, 1e-6f);
    EXPECT_NEAR(clone->tint.a, 128.f / 255.f, 1e-6f);
    // References point into the clone, never into the prototype.
    ASSERT_NE(clone->arm, nullptr);
    EXPECT_TRUE(clone->arm->IsChildOf(root.GetTransform()));
    EXPECT_EQ(clone->armMover, clone->arm->GetGameObject().GetComponent<TestMover>());
    EXPECT_EQ(clone->body->Name(), "Body");
    // No Step has run yet, so Awake was called during Instantiate, and only after the references
    // had been filled in.
    EXPECT_TRUE(clone->awakeSawArm);
    EXPECT_FALSE(clone->arm->GetGameObject().ActiveInHierarchy());
}

TEST_F(TemplateTest, AnEmbeddedTemplateTakesTheOverridesAndKeepsItsOwnReferences) {
    // Loading the same path as a GameObject gives the template's root, so the clone comes back as
    // an object and not as a component.
    engine::GameObject* clone = engine::AssetStore::Instantiate(
        engine::AssetStore::Load<engine::GameObject>("Test/Thing"), nullptr);
    engine::Transform* hat = clone->GetTransform().Find("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_NEAR(hat->LocalPosition().y, 3.f, 1e-6f);
    TestMover* part = hat->GetGameObject().GetComponent<TestMover>();
    ASSERT_NE(part, nullptr);
    // The embedded part's own reference has to land on the Tip below this clone's Hat, although
    // from the clone's root that object is at the longer path Hat/Tip.
    EXPECT_EQ(part->arm, clone->GetTransform().Find("Hat/Tip"));
}

// Three levels are stacked: the shelf holds racks at Left and Right, and each rack holds a part as
// its Hat. The hat's label shows the order of precedence: the part says "part", the rack overrides
// it with "rack hat", and the shelf overrides that with "shelf hat" on the left only. The right
// side serves as the control and keeps "rack hat".
TEST_F(TemplateTest, OverridesChangeOnlyTheEmbeddedCopyAndTheOutermostWins) {
    engine::GameObject* clone =
        engine::AssetStore::Instantiate(engine::AssetStore::Load<engine::GameObject>("Test/Shelf"), nullptr);
    ASSERT_NE(clone, nullptr);
    // Gives null both for a path that finds nothing and for an object without a TestMover, so the
    // assertion below can stop the test before a null pointer is used.
    const auto mover = [&](const char* path) {
        engine::Transform* found = clone->GetTransform().Find(path);
        return found ? found->GetGameObject().GetComponent<TestMover>() : nullptr;
    };
    TestMover* left = mover("Left");
    TestMover* leftHat = mover("Left/Hat");
    TestMover* rightHat = mover("Right/Hat");
    ASSERT_TRUE(left && leftHat && rightHat && mover("Right"));

    EXPECT_EQ(left->label, "left rack");
    // A child path in an override names an object of the embedded template.
    EXPECT_EQ(left->arm, clone->GetTransform().Find("Left/Hat"));
    EXPECT_EQ(left->armMover, leftHat);  // fields left alone keep the embedded values
    // A path reaching into a template embedded in the embedded one; its
    // override beats the one that template's embedder set.
    EXPECT_EQ(leftHat->label, "shelf hat");
    EXPECT_FLOAT_EQ(leftHat->speed, 9.f);
    EXPECT_EQ(leftHat->arm, clone->GetTransform().Find("Left/Hat/Tip"));
    EXPECT_EQ(mover("Right")->label, "rack");
    EXPECT_EQ(rightHat->label, "rack hat");
    EXPECT_FLOAT_EQ(rightHat->speed, 1.f);

    // The embedded assets themselves are as their files say.
    const TestMover* part = engine::AssetStore::Load<TestMover>("Test/Part");
    EXPECT_EQ(part->label, "part");
    EXPECT_FLOAT_EQ(part->speed, 1.f);
    const TestMover* rack = engine::AssetStore::Load<TestMover>("Test/Rack");
    EXPECT_EQ(rack->label, "rack");
    EXPECT_EQ(rack->armMover->label, "rack hat");
}

TEST_F(TemplateTest, OverrideErrorsNameTheFileThePathTheFieldAndWhatWasExpected) {
    // Places the part beside a sibling named "Other". That sibling exists in the embedding
    // template but not in the part, so the case whose arm names "Other" proves that lookup does
    // not spill over into the outer tree.
    const auto embedPart = [](const std::string& overrides) {
        const std::string embedding =
            R"({"template": "Test/Part", "name": "P", "overrides": )" + overrides + "}";
        return R"({"name": "Root", "children": [{"name": "Other"}, )" + embedding + "]}";
    };
    // Holds the complete template text, not just the overrides, because two cases need a document
    // that embedPart cannot build.
    struct Case {
        std::string text;
        std::vector<std::string> mentions;
    };
    // Mentions are substrings. Many start in the middle of a path but end with its closing quote,
    // which pins down where the path stops: TestMover' matches an error on the component and not
    // one on TestMover.sped.
    const std::vector<Case> cases = {
        {embedPart(R"({"Nose": {"TestMover": {"speed": 2}}})"),
         {"content/Test/Written.json", "'P.overrides'", "a child path within Test/Part", "\"Nose\""}},
        {embedPart(R"({"Tip": {"TestMover": {"speed": 2}}})"),
         {"P.overrides[\"Tip\"].TestMover'", "a component of the object", "it has none"}},
        {embedPart(R"({"": {"TestNeeds": {"target": "Tip"}}})"),
         {"P.overrides[\"\"].TestNeeds'", "(it has TestMover)", "\"TestNeeds\""}},
        {embedPart(R"({"": {"TestMover": {"sped": 2}}})"),
         {"P.overrides[\"\"].TestMover.sped'", "a field of TestMover"}},
        {embedPart(R"({"": {"TestMover": {"speed": "fast"}}})"),
         {"P.overrides[\"\"].TestMover.speed'", "expected a number", "\"fast\""}},
        // Child paths in overrides stay inside the embedded template.
        {embedPart(R"({"": {"TestMover": {"arm": "Other"}}})"),
         {"P.overrides[\"\"].TestMover.arm'", "a child path within Test/Part", "\"Other\""}},
        {embedPart(R"(["Tip"])"), {"'P.overrides'", "an object of child paths"}},
        {embedPart(R"({"Tip": 3})"), {"P.overrides[\"Tip\"]'", "an object of component types"}},
        {embedPart(R"({"": {"TestMover": 3}})"), {"P.overrides[\"\"].TestMover'", "an object of fields"}},
        {R"({"name": "Root", "overrides": {}})",
         {"content/Test/Written.json", "belongs to an object that embeds"}},
        {R"({"name": "Root", "children": [{"template": "Test/Twins", "name": "T", )"
         R"("overrides": {"": {"TestMover": {"speed": 2}}}}]})",
         {"T.overrides[\"\"].TestMover'", "more than one TestMover"}},
    };
    for (const Case& c : cases) {
        UseTemplateText(c.text);
        // Every case reuses the same file name, so the message has to come from the text written
        // just above.
        const std::string error = LoadError("Test/Written");
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(error.find(mention), std::string::npos) << c.text << ": " << error;
        }
    }
}

TEST_F(TemplateTest, EveryCloneIsNewAndThePrototypeNeverRuns) {
    TestMover* prototype = engine::AssetStore::Load<TestMover>("Test/Thing");
    // The prototype does have an arm, as its clones do, so false here means that its Awake has not
    // run.
    EXPECT_FALSE(prototype->awakeSawArm);
    EXPECT_TRUE(prototype->GetGameObject().IsPrototype());
    TestMover* a = engine::AssetStore::Instantiate(prototype, nullptr);
    TestMover* b = engine::AssetStore::Instantiate(prototype, nullptr);
    EXPECT_NE(a, b);
    // Two clones make two roots; the prototype they came from must not be counted among the
    // scene's objects.
    EXPECT_EQ(engine::Scene::Active().Roots().size(), 2u);
    // A clone's root knows which template it came from; its children do not.
    EXPECT_EQ(a->GetGameObject().TemplatePath(), "Test/Thing");
    for (const engine::Transform* child : a->GetTransform().Children()) {
        EXPECT_EQ(child->GetGameObject().TemplatePath(), "");
    }
    // Start is checked after a step of the engine. Each clone must have had it once, and the
    // prototype not at all.
    Step();
    EXPECT_EQ(a->starts, 1);
    EXPECT_EQ(b->starts, 1);
    EXPECT_EQ(prototype->starts, 0);
}

TEST_F(TemplateTest, LoadingErrorsNameTheFileTheFieldAndWhatWasExpected) {
    struct Case {
        const char* path;
        std::vector<std::string> mentions;
    };
    // Each entry pairs a content path with fragments the message must contain, typically the file,
    // the field and the offending value. Test/SelfEmbed has to end in an error about depth instead
    // of recursing without end, and since LoadError allows one error, the levels above must not
    // report it again.
    const std::vector<Case> cases = {
        {"Test/BadField", {"content/Test/BadField.json", "Bad/TestMover.speed", "expected a number", "\"fast\""}},
        {"Test/UnknownField", {"content/Test/UnknownField.json", "TestMover.sped", "a field of TestMover"}},
        {"Test/BadPath", {"content/Test/BadPath.json", "TestMover.arm", "child path", "Nowhere"}},
        {"Test/UnknownType", {"content/Test/UnknownType.json", "a known component type", "NoSuchComponent"}},
        {"Test/BadLayer", {"content/Test/BadLayer.json", "layer", "Ceiling"}},
        {"Test/Broken", {"content/Test/Broken.json", "not valid JSON"}},
        {"Test/Missing", {"content/Test/Missing.json", "no such file"}},
        {"Test/SelfEmbed", {"Test/SelfEmbed", "too deeply"}},
    };
    for (const Case& c : cases) {
        const std::string error = LoadError(c.path);
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(error.find(mention), std::string::npos) << c.path << ": " << error;
        }
    }
}

TEST_F(TemplateTest, AComponentsRequiredReferencesMustFindWhatTheyName) {
    // M has a TestMover and P has none, so naming P as the mover finds an object but not the
    // component, which is a different error from naming nothing.
    const std::string mover = R"({"name": "M", "components": [{"type": "TestMover"}]})";
    const std::string plain = R"({"name": "P"})";
    // The fields are appended right after the type's value, so each case must bring its own
    // leading comma.
    const auto needs = [&](const std::string& fields) {
        return R"({"name": "Root", "children": [)" + mover + "," + plain +
               R"(], "components": [{"type": "TestNeeds")" + fields + "}]}";
    };
    struct Case {
        std::string fields;
        std::vector<std::string> mentions;
    };
    // A key left out reads "is missing" while an explicit null reads "names nothing". Each case
    // breaks one reference and keeps the other two valid, so the single error can only be about
    // that one.
    const std::vector<Case> cases = {
        {R"(, "mover": "M", "parts": ["P"])", {"Root/TestNeeds.target", "is missing", "TestNeeds needs it"}},
        {R"(, "target": null, "mover": "M", "parts": ["P"])", {"Root/TestNeeds.target", "names nothing"}},
        {R"(, "target": "P", "mover": "P", "parts": ["P"])", {"Root/TestNeeds.mover", "lacks the component"}},

        {R"(, "target": "P", "mover": "M", "parts": [])", {"Root/TestNeeds.parts", "names nothing"}},
        {R"(, "target": "P", "mover": "M", "parts": ["P", null])", {"Root/TestNeeds.parts", "names nothing"}},
    };
    for (const Case& c : cases) {
        UseTemplateText(needs(c.fields));
        const std::string error = LoadError("Test/Written");
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(error.find(mention), std::string::npos) << c.fields << ": " << error;
        }
    }
    // The counterpart that must load: all three references are found. M also serves as a part,
    // since parts asks only for a transform.
    UseTemplateText(needs(R"(, "target": "", "mover": "M", "parts": ["P", "M"])"));
    const TestNeeds* loaded = engine::AssetStore::Load<TestNeeds>("Test/Written");
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->target, &loaded->GetTransform());  // "" is the root itself
    EXPECT_EQ(loaded->parts.size(), 2u);
}

TEST_F(TemplateTest, HostileNestingIsRefusedAndBadValuesAreQuotedInShort) {
    // The brackets balance, so depth alone is the reason for refusal. At 100,000 levels, a reader
    // that recursed without a limit could run out of stack instead of reporting an error.
    UseTemplateText(std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_NE(LoadError("Test/Written").find("content/Test/Written.json: nested deeper than 64 levels"),
              std::string::npos);
    std::string wide = R"({"components": [{"type": "TestMover", "speed": [)";
    // Builds a value that is wide rather than deep, so it stays within the nesting limit and fails
    // on its type instead.
    for (int i = 0; i < 100000; ++i) wide += "[1, 2], ";
    // The final 0 follows the last comma, because JSON allows no trailing comma and the text must
    // parse for the field's type to be checked.
    UseTemplateText(wide + "0]}]}");
    const std::string error = LoadError("Test/Written");
    // The quoted value has no spaces although the source has "[1, 2], ", so the message holds a
    // compact rendering of the value and not a piece of the file.
    EXPECT_NE(error.find("TestMover.speed': expected a number, got [[1,2],[1,2],"), std::string::npos)
        << error;
    // The value runs to hundreds of thousands of characters, so this bound holds only if the
    // quotation is cut off.
    EXPECT_LT(error.size(), 200u);
}

TEST_F(TemplateTest, CloningNothingThrowsSoTheCallerStops) {
    // The cast gives the null a component type, from which the template argument can be deduced. A
    // failed Load returns null, so passing its result straight on ends in this exception.
    EXPECT_THROW(engine::AssetStore::Instantiate(static_cast<TestMover*>(nullptr), nullptr),
                 engine::NullArgumentError);
}

TEST_F(TemplateTest, DataAssetsResolveTemplateReferencesAndCheckTheirRules) {
    TestRecord* record = engine::AssetStore::Load<TestRecord>("Test/Record");
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->duration, 2.5f);
    // The record refers to the prototype itself, not to a clone: it is the same pointer that
    // loading Test/Thing returns.
    EXPECT_EQ(record->thing, engine::AssetStore::Load<TestMover>("Test/Thing"));
    EXPECT_EQ(record->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine::AssetStore::Load<TestRecord>("Test/Record"), record);  // loaded once

    engine::ErrorReport::SetQuiet(true);
    EXPECT_EQ(engine::AssetStore::Load<TestRecord>("Test/BadRecord"), nullptr);
    EXPECT_NE(engine::ErrorReport::LastError().find("content/Test/BadRecord.json: field 'duration'"),
              std::string::npos)
        << engine::ErrorReport::LastError();
}

TEST_F(TemplateTest, TextAssetsAreTheFilesRawText) {
    const engine::TextAsset* words = engine::AssetStore::Load<engine::TextAsset>("Test/Words");
    ASSERT_NE(words, nullptr);
    // The content is JSON, yet the spaces and the final newline must survive, so the text is
    // neither parsed nor trimmed.
    EXPECT_EQ(words->Text(), "[{\"id\": 1, \"name\": \"Ann\"}]\n");
}

// Covers empty paths, absolute ones, drive letters, backslashes, empty segments, and "." or ".."
// segments even in the middle. FileFor must refuse the same inputs by giving no value, so a caller
// that skips the validity check still gets no file. A space is refused at the start of a path but
// accepted inside a name, as in "UI/Fade View".
TEST(ContentRootTest, ResourcePathsNeverLeaveTheContentFolder) {
    for (const char* bad : {"", "/etc/passwd", "../secret", "System/../../x", "a//b", "a\\b", "C:/x", "a/", "./a",
                            "a/./b", " a"}) {
        EXPECT_FALSE(engine::ContentRoot::IsValidResourcePath(bad)) << bad;
        EXPECT_FALSE(engine::ContentRoot::FileFor(bad).has_value()) << bad;
    }
    // Only the form of these paths is tested, so no such files need to exist.
    for (const char* good : {"Character/Player", "InGame/Meat", "Weapon/Tank01", "UI/Fade View"}) {
        EXPECT_TRUE(engine::ContentRoot::IsValidResourcePath(good)) << good;
    }
}

// The part's root goes by the name Hat, which its embedding object gives it, and the rack's
// references use that name. The object, its component and the Tip below it must each resolve to
// this clone's own instance.
TEST_F(TemplateTest, AnEmbeddedTemplatesRootIsNamedByTheEmbeddingObjectsPath) {
    TestMover* rack = engine::AssetStore::Instantiate(engine::AssetStore::Load<TestMover>("Test/Rack"), nullptr);
    ASSERT_NE(rack, nullptr);
    engine::Transform* hat = rack->GetTransform().Find("Hat");
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(rack->body, &hat->GetGameObject());
    EXPECT_EQ(rack->armMover, hat->GetGameObject().GetComponent<TestMover>());
    EXPECT_EQ(rack->arm, hat->Find("Tip"));
}

}  // namespace
