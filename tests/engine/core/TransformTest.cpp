/*
 * Checks that world values read from a transform match its chain of local values, in many cases to
 * the last bit. Most tests build a small hierarchy, read it once so that the caches are filled,
 * change one link and read again, comparing with a plain calculation or an untouched twin. The
 * order of the reads matters, because a position, a version, an inverse and a whole matrix may
 * each bring a different part of the cache up to date. Version counters for placement and for the
 * shape of the tree are checked for moving when they must and for standing still otherwise. The
 * last tests cover the rotation helpers on their own, without an engine fixture.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quaternion;
using engine::Vector3;
namespace Rotation = engine::Rotation;

// For values that go through sines and cosines, where a quarter turn leaves small remainders
// instead of zeros. Tests that promise exact results do not use it.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformTest : public testing_support::EngineFixture {};

// Has no hooks or data: the tree version test only needs some component to add.
class Tag : public engine::Component {};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
    engine::Transform& parent = engine::GameObject::Create("parent")->GetTransform();
    engine::Transform& child = engine::GameObject::Create("child", &parent)->GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalRotation(Rotation::Euler(0, 90, 0));
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});

    // The child's (0, 0, 1) is doubled by the parent's scale to (0, 0, 2), turned by the yaw of 90
    // to (2, 0, 0), and moved by 10 to x = 12.
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(child.Forward(), {1, 0, 0});

    parent.SetLocalPosition({0, 5, 0});  // the cached world matrix follows
    ExpectNear(child.Position(), {2, 5, 0});
}

// Traces of seeded matches hold positions read from these matrices, so the
// cached product must round exactly as the plain chain of 4x4 products does.
TEST_F(TransformTest, WorldMatricesAreTheChainOfLocalMatricesToTheLastBit) {
    struct Local {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    // Mixes plain, evenly scaled, unevenly scaled and mirrored links, so that scale and rotation
    // do not simply commute down the chain.
    const Local chain[] = {
        {{10.3f, -0.7f, 2.9f}, {0.f, 37.f, 0.f}, {1.f, 1.f, 1.f}},
        {{0.f, 0.85f, 0.f}, {12.f, -5.f, 3.f}, {1.37f, 1.37f, 1.37f}},
        {{0.21f, 0.5f, -0.03f}, {-80.f, 20.f, 110.f}, {0.9f, 1.1f, -1.f}},
        {{0.f, -0.29f, 0.f}, {40.f, 0.f, 0.f}, {1.f, 1.f, 1.f}},
    };
    engine::Transform* parent = nullptr;
    engine::Matrix4 expected(1.f);
    int depth = 0;
    for (const Local& local : chain) {
        engine::Transform& t = engine::GameObject::Create("link", parent)->GetTransform();
        t.SetLocalPosition(local.position);
        t.SetLocalRotation(Rotation::Euler(local.euler));
        t.SetLocalScale(local.scale);
        // Translation, rotation and scale in this order, so that a point is scaled first and moved
        // last. The rotation is read back from the transform, so both sides start from the same
        // quaternion.
        const engine::Matrix4 own = glm::translate(engine::Matrix4(1.f), local.position) *
                                    glm::mat4_cast(t.LocalRotation()) *
                                    glm::scale(engine::Matrix4(1.f), local.scale);
        // Each link is multiplied on the right of the product so far. Rounding depends on the
        // grouping, so folding from the leaf upwards could give other last bits.
        expected = expected * own;
        const engine::Matrix4 world = t.LocalToWorld();
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 4; ++r) {
                // Equality instead of a tolerance, but it still takes 0 and -0 as the same.
                // ExpectSameBits below is stricter.
                EXPECT_EQ(world[c][r], expected[c][r]) << "link " << depth << " column " << c << " row " << r;
            }
        }
        parent = &t;
        ++depth;
    }
}

// The plain scalar world matrix: glm's rotation matrix, its columns scaled,
// then the parent's columns summed in order (no terms for the zero row).
engine::Matrix4 PlainWorld(const engine::Matrix4* parent, const Quaternion& rotation, const Vector3& position,
                           const Vector3& scale) {
    const glm::mat3 turned = glm::mat3_cast(rotation);
    // The three scaled axes and the position, each the upper part of one matrix column.
    const Vector3 own[4] = {turned[0] * scale.x, turned[1] * scale.y, turned[2] * scale.z, position};
    engine::Matrix4 world(1.f);
    for (int c = 0; c < 4; ++c) {
        Vector3 column = own[c];
        // Without a parent the columns are taken as they are. Multiplying by an identity instead
        // could change the sign of a zero.
        if (parent) {
            const engine::Matrix4& p = *parent;
            column = Vector3(p[0]) * own[c].x + Vector3(p[1]) * own[c].y + Vector3(p[2]) * own[c].z;
            // Only the position column has a 1 in its last row, so only it takes the parent's
            // translation. Adding zero times the translation to the others is not harmless to the
            // bits: -0 plus 0 gives 0.
            if (c == 3) column += Vector3(p[3]);
        }
        world[c] = engine::Vector4(column, c == 3 ? 1.f : 0.f);
    }
    return world;
}

// Compares the stored bits, because == takes 0 and -0 as equal and would let a lost sign through.
// The values are printed as well, since a failure shown as two integers says little.
void ExpectSameBits(const engine::Matrix4& actual, const engine::Matrix4& expected, const std::string& what) {
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[c][r]),
                      std::bit_cast<std::uint32_t>(expected[c][r]))
                << what << " column " << c << " row " << r << ": " << actual[c][r] << " vs "
                << expected[c][r];
        }
    }
}

// The world matrix is worked out several elements at a time: every element
// must still carry the bits of the scalar expression, the sign of a zero
// included (traces print them), also for rotations that were never
// normalised and for mirrored or flattened axes.
TEST_F(TransformTest, WorldMatricesKeepTheBitsOfTheScalarProductForZerosAndUnnormalisedRotations) {
    struct Local {
        const char* name;
        Quaternion rotation;  // w, x, y, z
        Vector3 position;
        Vector3 scale;
    };
    const Local cases[] = {
        {"identity of negative zeros",
         Quaternion(1.f, -0.f, -0.f, -0.f),
         {-0.f, -0.f, -0.f},
         {1.f, 1.f, 1.f}},
        {"negated identity", Quaternion(-1.f, 0.f, -0.f, 0.f), {0.f, -0.f, 0.f}, {1.f, 1.f, 1.f}},
        {"half turn, flattened axis",
         Quaternion(-0.f, 0.f, 1.f, -0.f),
         {1e6f, -1e-6f, 7.f},
         {-0.f, 1.f, -1.f}},
        {"unnormalised", Quaternion(1.7f, 0.3f, -0.9f, 0.25f), {3.f, -2.f, 0.5f}, {1.37f, -0.8f, 2.1f}},
        {"nearly zero", Quaternion(0.02f, -0.f, 0.011f, -0.003f), {0.1f, 0.2f, 0.3f}, {1e-3f, 1e3f, 0.f}},
        {"turned and mirrored", Rotation::Euler(12.f, -5.f, 3.f), {0.21f, 0.5f, -0.03f}, {0.9f, 1.1f, -1.f}},
    };
    // Each of the six cases is tried as parent of each, itself included, so special zeros meet on
    // both sides of the product.
    for (const Local& top : cases) {
        for (const Local& below : cases) {
            const std::string what = std::string(below.name) + " under " + top.name;
            engine::Transform& parent = engine::GameObject::Create("parent")->GetTransform();
            engine::Transform& child = engine::GameObject::Create("child", &parent)->GetTransform();
            parent.SetLocalPosition(top.position);
            parent.SetLocalRotation(top.rotation);
            parent.SetLocalScale(top.scale);
            child.SetLocalPosition(below.position);
            child.SetLocalRotation(below.rotation);
            child.SetLocalScale(below.scale);
            // Worked out from the inputs of the test and not from anything read back, so an error
            // in storing the local values would show too.
            const engine::Matrix4 parentWorld = PlainWorld(nullptr, top.rotation, top.position, top.scale);
            const engine::Matrix4 childWorld =
                PlainWorld(&parentWorld, below.rotation, below.position, below.scale);
            // The position alone first, from the parent's matrix, then the whole.
            const Vector3 position = child.Position();
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(std::bit_cast<std::uint32_t>(position[i]),
                          std::bit_cast<std::uint32_t>(childWorld[3][i]))
                    << what << " position " << i;
            }
            ExpectSameBits(parent.LocalToWorld(), parentWorld, what + ", parent");
            ExpectSameBits(child.LocalToWorld(), childWorld, what);
            // Takes the child with it, so each pair starts with a pair of its own.
            engine::Destroy(&parent.GetGameObject());
        }
    }
}

// Writes a scale of its ageing, as a burst's look does, and notes when it
// was caught up.
struct LoggedLook final : engine::DeferredLook {
    // The transform is not owned, and it keeps a pointer back to this look once SetScaleLook is
    // called. The look must therefore be detached before it goes.
    engine::Transform* transform = nullptr;
    int link = 0;
    // One counter shared by all looks of the test. Raising it makes each of them out of date at
    // once.
    const int* ageings = nullptr;
    std::vector<int>* caughtUp = nullptr;
    // Starts below any real count, so the first catch-up writes even at an ageing of 0.
    int written = -1;

    void CatchUp() override {
        // A look may be caught up by several reads within one ageing. Leaving early keeps the log
        // to one entry for each look and ageing.
        if (written == *ageings) return;
        written = *ageings;
        caughtUp->push_back(link);
        // The scale differs by ageing and by link, so a stale or misplaced one shows: link 20 at
        // ageing 1 gets 1 + 0.5 + 0.2 = 1.7.
        transform->SetLocalScaleFromLook(Vector3(1.f + 0.5f * static_cast<float>(written) + 0.01f * link));
    }
};

// One read at the end of a chain longer than a read takes in one go brings
// every link above up to date, to the bits of the plain fold, and catches
// the looks along the chain up from the reader upwards, as the links' own
// reads would.
TEST_F(TransformTest, AReadAtTheEndOfALongChainBringsEveryLinkUpToDate) {
    constexpr int kLinks = 40;
    // The reader is link 39, so going upwards from it meets 37 first and 3 last.
    const std::vector<int> lookedReaderFirst = {37, 20, 3};
    std::vector<engine::Transform*> links;
    for (int i = 0; i < kLinks; ++i) {
        engine::Transform& t =
            engine::GameObject::Create("link", links.empty() ? nullptr : links.back())->GetTransform();
        const float f = static_cast<float>(i);
        t.SetLocalPosition({0.1f * f, 0.5f, -0.2f});
        // Each link gets its own turn, offset and scale, so a link left out or folded in twice
        // changes the result.
        t.SetLocalRotation(Rotation::Euler(7.f * f, 11.f * f, -5.f * f));
        t.SetLocalScale({1.f + 0.01f * f, 1.f, 0.98f});
        links.push_back(&t);
    }
    int ageings = 0;
    std::vector<int> caughtUp;
    LoggedLook looks[3];
    for (int l = 0; l < 3; ++l) {
        LoggedLook& look = looks[l];
        look.link = lookedReaderFirst[l];
        look.transform = links[look.link];
        look.ageings = &ageings;
        look.caughtUp = &caughtUp;
        look.transform->SetScaleLook(&look);
    }
    // Reads every link from the root down and carries the plain matrix along as the next parent.
    // The local scale is read from the transform because the looks have replaced the one set when
    // the chain was built.
    const auto expectEveryLinkExact = [&](const std::string& when) {
        engine::Matrix4 parent(1.f);
        for (int i = 0; i < kLinks; ++i) {
            const engine::Transform& t = *links[i];
            const engine::Matrix4 expected =
                PlainWorld(i ? &parent : nullptr, t.LocalRotation(), t.LocalPosition(), t.LocalScale());
            ExpectSameBits(t.LocalToWorld(), expected, when + ", link " + std::to_string(i));
            parent = expected;
        }
    };

    // The result is dropped: the read is made for what it does to the links above. The log is
    // compared before anything else reads them, or their own reads could have caught the looks up.
    links.back()->LocalToWorld();
    EXPECT_EQ(caughtUp, lookedReaderFirst);
    expectEveryLinkExact("first read");

    ++ageings;
    // No setter was called on the links with looks, so the transforms have to be told that what
    // they hold may be out of date. The counter alone only decides whether CatchUp writes.
    engine::Transform::NoteDeferredLooksAged();
    // Lies between the looks at 3 and 20, so an ordinary change and deferred ones have to be
    // brought up to date in the same pass.
    links[10]->SetLocalRotation(Rotation::Euler(3.f, -60.f, 9.f));
    caughtUp.clear();
    // Asking for the version alone must catch the looks up as well, in the same order as reading
    // the matrix does.
    links.back()->WorldVersion();
    EXPECT_EQ(caughtUp, lookedReaderFirst);
    expectEveryLinkExact("after an ageing and a turn at link 10");

    // The looks are locals and go at the end of this test, while the transforms live on until the
    // scene is cleared away.
    for (int link : lookedReaderFirst) links[link]->SetScaleLook(nullptr);
}

// Fighters walk along Forward every frame and traces hold where they end up:
// the heading must be the plain fold of quaternion products up the chain,
// innermost first, however the links are turned, scaled or mirrored.
TEST_F(TransformTest, HeadingsAreTheFoldOfLocalRotationsUpTheChainToTheLastBit) {
    struct Link {
        Vector3 euler;
        Vector3 scale;
    };
    const Link chain[] = {
        {{0.f, 0.f, 0.f}, {1.f, 1.f, 1.f}},
        {{0.f, 211.3f, 0.f}, {2.5f, 2.5f, 2.5f}},
        {{12.f, -5.f, 3.f}, {0.9f, 1.1f, -1.f}},
        {{0.f, -0.f, 0.f}, {1.37f, 1.37f, 1.37f}},
        {{-80.f, 20.f, 110.f}, {1.f, 1.f, 1.f}},
    };
    engine::Transform* parent = nullptr;
    // Local rotations from the root down, read back from the transforms so that the fold uses the
    // very same floats.
    std::vector<Quaternion> locals;
    int depth = 0;
    for (const Link& link : chain) {
        engine::Transform& t = engine::GameObject::Create("link", parent)->GetTransform();
        t.SetLocalRotation(Rotation::Euler(link.euler));
        t.SetLocalScale(link.scale);
        t.SetLocalPosition({0.3f * static_cast<float>(depth), 0.f, 1.f});
        locals.push_back(t.LocalRotation());
        Quaternion expected = locals.back();
        // Starts at the newest link and multiplies each ancestor on the left. For three links this
        // gives L0 * (L1 * L2). The grouping (L0 * L1) * L2 is the same turn but may round
        // differently. For the root the loop does not run.
        for (std::size_t i = locals.size() - 1; i-- > 0;) expected = locals[i] * expected;
        const Quaternion rotation = t.Rotation();
        for (int i = 0; i < 4; ++i) EXPECT_EQ(rotation[i], expected[i]) << "link " << depth << " lane " << i;
        // The heading comes from the rotation alone. Taken from a column of the world matrix it
        // would carry the scale and, in the mirrored link, a flipped sign.
        const Vector3 forward = expected * Vector3(0, 0, 1);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(t.Forward()[i], forward[i]) << "link " << depth << " axis " << i;
        }
        t.LocalToWorld();  // with the world cache good, too: its columns carry the scale
        // Filling the matrix cache must not switch the rotation over to a less exact source.
        EXPECT_EQ(t.Rotation(), rotation) << "link " << depth;
        parent = &t;
        ++depth;
    }
}

// A position read after a change works out the last column alone: it must be
// the one the whole matrix has, and must leave the rest to be brought up to
// date by the next reader, whichever link of the chain changed.
TEST_F(TransformTest, APositionReadAfterAChangeLeavesTheWholeMatrixRight) {
    struct Chain {
        engine::Transform *top, *parent, *child;
    };
    // Called twice for each case to make two chains with the same values. One is read in the order
    // under test, and the other shows what an undisturbed read gives.
    const auto grow = [] {
        engine::Transform& top = engine::GameObject::Create("top")->GetTransform();
        engine::Transform& parent = engine::GameObject::Create("parent", &top)->GetTransform();
        engine::Transform& child = engine::GameObject::Create("child", &parent)->GetTransform();
        top.SetLocalPosition({3.1f, 0.f, -2.f});
        parent.SetLocalPosition({0.f, 0.85f, 0.1f});
        parent.SetLocalRotation(Rotation::Euler(10, 20, 30));
        child.SetLocalPosition({0.21f, 0.5f, 0.f});
        return Chain{&top, &parent, &child};
    };
    struct Case {
        const char* name;
        void (*edit)(Chain&);
    };
    const Case cases[] = {
        {"top turned", [](Chain& c) { c.top->SetLocalRotation(Rotation::Euler(0, 73, 0)); }},
        {"parent moved", [](Chain& c) { c.parent->SetLocalPosition({1.f, 2.f, 3.f}); }},
        {"child turned", [](Chain& c) { c.child->SetLocalRotation(Rotation::Euler(-40, 5, 0)); }},
        {"child scaled and moved", [](Chain& c) {
             // Setting a world position reads the parent's placement on the way, so this case also
             // mixes a read into the edit.
             c.child->SetLocalScale({1.5f, 1.5f, 1.5f});
             c.child->SetPosition({4, 5, 6});
         }},
        {"child put under top", [](Chain& c) { c.child->SetParent(c.top, false); }},
    };
    for (const Case& c : cases) {
        // Both chains get the same edit. The only difference is that this one is asked for its
        // position before its matrix.
        Chain read = grow();
        Chain fresh = grow();
        for (Chain* chain : {&read, &fresh}) chain->child->LocalToWorld();  // every cache good
        c.edit(read);
        c.edit(fresh);
        const Vector3 position = read.child->Position();
        // If the position read had marked the whole matrix as current, the rotation and scale
        // columns here would still be those from before the edit.
        const engine::Matrix4 world = read.child->LocalToWorld();
        const engine::Matrix4 expected = fresh.child->LocalToWorld();
        for (int i = 0; i < 3; ++i) EXPECT_EQ(position[i], expected[3][i]) << c.name;
        EXPECT_EQ(world, expected) << c.name;
        EXPECT_EQ(read.child->Forward(), fresh.child->Forward()) << c.name;
        // The top takes the whole chain with it, which keeps the cases apart.
        for (Chain* chain : {&read, &fresh}) engine::Destroy(&chain->top->GetGameObject());
    }
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalValues) {
    engine::Transform& parent = engine::GameObject::Create("parent")->GetTransform();
    parent.SetLocalPosition({5, 0, 0});
    parent.SetLocalScale({2, 2, 2});
    engine::Transform& kept = engine::GameObject::Create("kept")->GetTransform();
    kept.SetLocalPosition({1, 0, 0});
    engine::Transform& local = engine::GameObject::Create("local")->GetTransform();
    local.SetLocalPosition({1, 0, 0});

    // Passing true keeps the place in the world, so the local values are worked out anew. Passing
    // false keeps the local values, so the object jumps.
    kept.SetParent(&parent, true);
    local.SetParent(&parent, false);

    ExpectNear(kept.Position(), {1, 0, 0});
    // From x = 1 in the world, (1 - 5) / 2 = -2. The scale is halved in the same way to undo the
    // parent's 2.
    ExpectNear(kept.LocalPosition(), {-2, 0, 0});
    ExpectNear(kept.LocalScale(), {0.5f, 0.5f, 0.5f});
    // The untouched local x of 1 is doubled by the parent and moved by 5, which gives 7.
    ExpectNear(local.Position(), {7, 0, 0});
}

// World positions set under a parent go through the parent's kept inverse:
// it must follow the parent, a grandparent and a change of parent.
TEST_F(TransformTest, WorldPositionsSetUnderAParentFollowItsMovesAndReparenting) {
    engine::Transform& grand = engine::GameObject::Create("grand")->GetTransform();
    engine::Transform& parent = engine::GameObject::Create("parent", &grand)->GetTransform();
    engine::Transform& other = engine::GameObject::Create("other")->GetTransform();
    engine::Transform& child = engine::GameObject::Create("child", &parent)->GetTransform();
    parent.SetLocalPosition({1, 0, 0});
    parent.SetLocalRotation(Rotation::Euler(0, 90, 0));
    other.SetLocalPosition({0, 0, -4});
    other.SetLocalScale({2, 2, 2});

    // The first set under this parent, which leaves an inverse behind that the following changes
    // must put out of date.
    child.SetPosition({3, 0, 3});
    ExpectNear(child.Position(), {3, 0, 3});
    parent.SetLocalPosition({-2, 1, 0});
    child.SetPosition({3, 0, 3});
    ExpectNear(child.Position(), {3, 0, 3});
    // Only the grandparent changes here. The parent's local values stay as they were, so checking
    // the parent alone would keep the old inverse.
    grand.SetLocalRotation(Rotation::Euler(0, -45, 0));
    child.SetPosition({0, 2, 5});
    ExpectNear(child.Position(), {0, 2, 5});

    child.SetParent(&other, true);
    ExpectNear(child.Position(), {0, 2, 5});
    child.SetPosition({1, 1, 1});
    ExpectNear(child.Position(), {1, 1, 1});
    // The new parent sits at z = -4 with a scale of 2, so z is (1 + 4) / 2 = 2.5, and x and y are
    // 1 / 2.
    ExpectNear(child.LocalPosition(), {0.5f, 0.5f, 2.5f});
}

// Changes stamp only the transform they happen to; readers look up the chain.
TEST_F(TransformTest, AWorldValueFollowsAnyAncestorAndAReparentingUnderOlderParents) {
    engine::Transform& grand = engine::GameObject::Create("grand")->GetTransform();
    engine::Transform& parent = engine::GameObject::Create("parent", &grand)->GetTransform();
    engine::Transform& still = engine::GameObject::Create("still")->GetTransform();
    engine::Transform& child = engine::GameObject::Create("child", &parent)->GetTransform();
    engine::Transform& leaf = engine::GameObject::Create("leaf", &child)->GetTransform();
    still.SetLocalPosition({0, 10, 0});  // changed before everything read below
    leaf.SetLocalPosition({0, 0, 1});
    ExpectNear(leaf.Position(), {0, 0, 1});
    // The number itself means nothing to the test, which only compares it with later readings.
    const std::uint64_t version = leaf.WorldVersion();
    EXPECT_EQ(leaf.WorldVersion(), version) << "nothing moved";
    still.SetLocalPosition({0, 11, 0});
    // A stamp drawn for another object must not look like a change in this chain.
    EXPECT_EQ(leaf.WorldVersion(), version) << "an unrelated object moved";

    grand.SetLocalPosition({5, 0, 0});
    // The change is three levels up and nothing below was touched, so the leaf can only learn of
    // it by looking up its chain.
    EXPECT_NE(leaf.WorldVersion(), version);
    ExpectNear(leaf.Position(), {5, 0, 1});
    ExpectNear(child.Position(), {5, 0, 0});

    // Mid-frame, under a parent that has not changed since long before.
    child.SetParent(&still, false);
    // The new parent's last change is older than the leaf's last read, so its stamp alone would
    // not show that anything is new. The change of parent has to count as a change of the child.
    ExpectNear(leaf.Position(), {0, 11, 1});
    // The old ancestor no longer reaches the leaf. The parent, which stayed behind, still follows
    // it.
    grand.SetLocalPosition({-5, 0, 0});
    ExpectNear(leaf.Position(), {0, 11, 1});
    ExpectNear(parent.Position(), {-5, 0, 0});
}

// The inverse is kept from one point to the next. Whatever moved the
// placement since, it must never be that of an older one: also when the
// world value was brought up to date by a plain read in between, and when
// leaving the scene takes a chain back to the stamps it had before.
TEST_F(TransformTest, InversePointsAreThoseOfThePlacementAtTheTimeToTheLastBit) {
    using Change = void (*)(engine::Transform& top, engine::Transform& middle, engine::Transform& leaf);
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"nothing more", [](engine::Transform&, engine::Transform&, engine::Transform&) {}},
        {"the leaf moves", [](engine::Transform&, engine::Transform&, engine::Transform& leaf) {
             leaf.SetLocalPosition({1, 2, 3});
         }},
        {"the middle scales", [](engine::Transform&, engine::Transform& middle, engine::Transform&) {
             middle.SetLocalScale({2, 1, 0.5f});
         }},
        {"the leaf goes under the top", [](engine::Transform& top, engine::Transform&, engine::Transform& leaf) {
             leaf.SetParent(&top, false);
         }},
        {"the leaf leaves the scene", [](engine::Transform&, engine::Transform&, engine::Transform& leaf) {
             engine::Destroy(&leaf.GetGameObject());
         }},
        {"the middle leaves the scene", [](engine::Transform&, engine::Transform& middle, engine::Transform&) {
             engine::Destroy(&middle.GetGameObject());
         }},
    };
    const Vector3 point{0.5f, -1.f, 4.f};
    for (const auto& c : cases) {
        engine::Transform& top = engine::GameObject::Create("top")->GetTransform();
        engine::Transform& middle = engine::GameObject::Create("middle", &top)->GetTransform();
        engine::Transform& leaf = engine::GameObject::Create("leaf", &middle)->GetTransform();
        // All links are given values that matter to the inverse, so using the state of any one of
        // them from too early gives other bits.
        top.SetLocalPositionAndRotation({5, 0, 0}, Rotation::Euler(0, 90, 0));
        middle.SetLocalScale({1, 3, 1});
        leaf.SetLocalPosition({0, 0, 2});  // the newest stamp of the chain is the leaf's own
        // Called only to have an inverse kept for the placement as it is now. The next line makes
        // it out of date.
        leaf.InverseTransformPoint(point);
        top.SetLocalRotation(Rotation::Euler(20, 0, 0));
        // The world value is now current while the kept inverse is still the older one. An inverse
        // checked only against "is the world value current" would be taken as good.
        leaf.WorldVersion();  // the world value, without its inverse
        c.change(top, middle, leaf);

        // A full inverse worked out after the change. In the cases that destroy something the leaf
        // can still be read, because no frame passes in this test and objects are freed at the end
        // of one.
        const Vector3 expected(glm::inverse(leaf.LocalToWorld()) * engine::Vector4(point, 1.f));
        const Vector3 actual = leaf.InverseTransformPoint(point);
        for (int i = 0; i < 3; ++i) {
            // Bits are compared, so an inverse that is merely close, or a zero of the other sign,
            // does not pass.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(actual[i]), std::bit_cast<std::uint32_t>(expected[i]))
                << c.what << ", lane " << i << ": " << actual[i] << " vs " << expected[i];
        }
    }
}

TEST_F(TransformTest, TheTreeVersionMovesOnForEditsBelowAndOnlyForThem) {
    // root > a > leaf, root > b; each edit is made on a fresh tree.
    struct Tree {
        // The leaf has no expectation of its own in the cases. What is checked is how far an edit
        // travels upwards and that it stays out of the other branch.
        engine::Transform *root, *a, *leaf, *b;
    };
    const auto grow = [] {
        engine::Transform& root = engine::GameObject::Create("root")->GetTransform();
        engine::Transform& a = engine::GameObject::Create("a", &root)->GetTransform();
        engine::Transform& leaf = engine::GameObject::Create("leaf", &a)->GetTransform();
        engine::Transform& b = engine::GameObject::Create("b", &root)->GetTransform();
        return Tree{&root, &a, &leaf, &b};
    };
    struct Case {
        const char* name;
        void (*edit)(Tree&);
        // Whether each version is expected to differ after the edit. By how much it moves is left
        // open.
        bool rootMoves, aMoves, bMoves;
    };
    // An edit counts for the object it happens to and for those above. Moving the leaf from a to b
    // therefore touches both branches, while switching the root off touches neither. The order of
    // children belongs to their parent, so putting b first moves the root's version only.
    const Case cases[] = {
        {"leaf switched off", [](Tree& t) { t.leaf->GetGameObject().SetActive(false); }, true, true, false},
        {"leaf given a component", [](Tree& t) { t.leaf->GetGameObject().AddComponent<Tag>(); },
         true, true, false},
        {"leaf moved under b", [](Tree& t) { t.leaf->SetParent(t.b); }, true, true, true},
        {"leaf destroyed", [](Tree& t) { engine::Destroy(&t.leaf->GetGameObject()); }, true, true, false},
        {"a child added to b", [](Tree& t) { engine::GameObject::Create("new", t.b); }, true, false, true},
        {"b put first", [](Tree& t) { t.b->SetSiblingIndex(0); }, true, false, false},
        {"root switched off", [](Tree& t) { t.root->GetGameObject().SetActive(false); }, true, false, false},
        {"leaf moved and turned", [](Tree& t) {
             // Placement is not part of the tree's shape. It has its own version, and a reader
             // that caches the hierarchy need not start again when something moves.
             t.leaf->SetLocalPosition({1, 2, 3});
             t.a->SetLocalRotation(Rotation::Euler(0, 90, 0));
         }, false, false, false},
    };
    for (const Case& c : cases) {
        Tree tree = grow();
        // Taken after the tree is built, because adding the children moves the versions too.
        const std::uint64_t root = tree.root->TreeVersion(), a = tree.a->TreeVersion(), b = tree.b->TreeVersion();
        c.edit(tree);
        EXPECT_EQ(tree.root->TreeVersion() != root, c.rootMoves) << c.name;
        EXPECT_EQ(tree.a->TreeVersion() != a, c.aMoves) << c.name;
        EXPECT_EQ(tree.b->TreeVersion() != b, c.bMoves) << c.name;
        engine::Destroy(&tree.root->GetGameObject());
    }
}

TEST_F(TransformTest, ChildPathsFindNestedObjects) {
    engine::Transform& root = engine::GameObject::Create("root")->GetTransform();
    engine::Transform& body = engine::GameObject::Create("Body", &root)->GetTransform();
    engine::Transform& mount = engine::GameObject::Create("Weapon Mount", &body)->GetTransform();
    // A slash separates the levels, and spaces belong to the name. A path that fails at a later
    // part gives null, not the last object found.
    EXPECT_EQ(root.Find("Body/Weapon Mount"), &mount);
    EXPECT_EQ(root.Find(""), &root);
    EXPECT_EQ(root.Find("Body/Missing"), nullptr);
}

TEST(RotationTest, YawTurnsForwardTowardPositiveX) {
    // Fixes the direction of a positive yaw: from +z towards +x. A reversed sign would give -x
    // here, which the half turn below could not show.
    ExpectNear(Rotation::Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
    ExpectNear(Rotation::AngleAxis(180, {0, 1, 0}) * Vector3(0, 0, 1), {0, 0, -1});
}

TEST(RotationTest, EulerTurnsAboutZThenXThenYAboutWorldAxes) {
    const Quaternion q = Rotation::Euler(30, 40, 50);
    // The rightmost factor acts first, so a vector is turned about z, then x, then y.
    const Quaternion expected = Rotation::AngleAxis(40, {0, 1, 0}) * Rotation::AngleAxis(30, {1, 0, 0}) *
                                Rotation::AngleAxis(50, {0, 0, 1});
    // A quaternion and its negative are the same turn, so the dot product may be 1 or -1. The
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(q, expected)), 1.f, 1e-6f);
    // The way back to degrees has to return the angles that went in, in the same order.
    ExpectNear(Rotation::ToEulerDegrees(q), {30, 40, 50}, 1e-3f);
}

TEST(RotationTest, NinetyFiveDegreesAboutXTipsAnObjectOverWhateverItsYaw) {
    // A weapon dropped at Euler (95, yaw, 0) lies on its side, slightly past flat.
    for (float yaw : {0.f, 73.f, 250.f}) {
        // Yaw is applied last and about the vertical axis, so it swings the tipped up vector round
        // without changing its height.
        const Vector3 up = Rotation::Euler(95, yaw, 0) * Vector3(0, 1, 0);
        // The cosine of 95 degrees is about -0.087, just below the horizontal. The sine, about
        // 0.996, is what remains sideways in whichever direction the yaw points.
        EXPECT_NEAR(up.y, std::cos(95.f * engine::kDegToRad), 1e-5f) << yaw;
        EXPECT_LT(up.y, 0.f);
        EXPECT_NEAR(glm::length(glm::vec2(up.x, up.z)), std::sin(95.f * engine::kDegToRad), 1e-5f);
    }
}

TEST(RotationTest, LookRotationFacesTheDirectionWithUpKept) {
    const Vector3 direction = glm::normalize(Vector3(1, 0, -1));
    const Quaternion q = Rotation::LookRotation(direction);
    ExpectNear(q * Vector3(0, 0, 1), direction);
    // The direction is level, so up can stay exactly upright. With a sloping one it would have to
    // tilt.
    ExpectNear(q * Vector3(0, 1, 0), {0, 1, 0});
    // A zero direction cannot be normalised. The result is the identity, with w = 1, and not a
    // quaternion of NaNs.
    EXPECT_NEAR(Rotation::LookRotation({0, 0, 0}).w, 1.f, 1e-6f);
}

TEST(RotationTest, NlerpTakesTheShortArcAndClampsT) {
    const Quaternion from = Rotation::Euler(0, 10, 0);
    // The negated quaternion makes the dot product with the first one negative, so a blend that
    // did not flip the sign would go the long way round.
    const Quaternion to = -Rotation::Euler(0, 50, 0);  // same turn, other sign
    // Halfway between yaws of 10 and 50 is 30. The turned vectors are compared and not the
    // quaternions, whose sign may differ.
    ExpectNear(Rotation::Nlerp(from, to, 0.5f) * Vector3(0, 0, 1), Rotation::Euler(0, 30, 0) * Vector3(0, 0, 1));
    // A t of 7 counts as 1 and ends at the yaw of 50 instead of running on past it.
    ExpectNear(Rotation::Nlerp(from, to, 7.f) * Vector3(0, 0, 1), Rotation::Euler(0, 50, 0) * Vector3(0, 0, 1));
}

}  // namespace
