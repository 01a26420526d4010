/*
 * Checks collision shape overlap against one table of sphere, capsule and box pairs, each with the
 * expected answer. A compact description is turned into real game objects with colliders by the
 * fixture's builder, and both tests walk the same table through it. The first test asks the
 * physics query directly, in both argument orders; the second lets the world step and counts the
 * enter callbacks one object receives. Each pair is destroyed before the next is built. Many rows
 * come as near twins on either side of contact, so a small error in the geometry flips an answer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vector3;

// Half the diagonal of a 2 by 2 face, so a box of size 2 turned 45 degrees reaches this far from
// its centre. Rows add the other shape's radius less or plus 0.01: at kRoot2 + 0.49 a capsule of
// radius 0.5 cuts in by 0.01, at kRoot2 + 0.51 it misses by 0.01.
constexpr float kRoot2 = 1.41421356f;

// One collider on one object, written compactly for the table below.
struct Shape {
    // The kind decides which of the fields below are read when the collider is built; the rest
    // keep their defaults and have no effect. The order of the first five fields matters, because
    // the helpers below fill them by position.
    enum class Kind { Sphere, Capsule, Box } kind;
    Vector3 position{0.f};
    float radius = 0.5f;
    // The full height with both caps included, measured before scaling. A radius of 0.5 and a
    // height of 3 leave a segment reaching 3 / 2 - 0.5 = 1 either way from the centre. When the
    // height is less than twice the radius, the table expects a plain sphere of that radius.
    float height = 2.f;
    engine::CapsuleCollider::Direction direction = engine::CapsuleCollider::Direction::Y;
    // Full edge lengths, not half extents: a size of 2 puts the faces 1 away from the centre.
    Vector3 size{1.f};
    Vector3 euler{0.f};
    // A sphere is expected to take the largest axis: radius 0.5 scaled by {1, 3, 1} becomes 1.5. A
    // capsule takes its own axis for the height and the larger of the other two for the radius,
    // and a box takes each axis separately. The sign is expected not to matter.
    Vector3 scale{1.f};
    Vector3 parentScale{1.f};
    // An offset in the object's own space, so scale and rotation both act on it. An offset of 1 on
    // x under a parent scaled by 2 puts the centre at x = 2; turned 90 degrees about y instead, it
    // lands at z = -1.
    Vector3 center{0.f};

    // Like the three modifiers after it, this changes a copy and leaves the original alone, so
    // calls can be chained straight onto a helper's result. Each sets its own field, so their
    // order in a chain doesn't matter, and the values replace earlier ones rather than adding to
    // them.
    Shape Turned(Vector3 degrees) const {
        Shape s = *this;
        s.euler = degrees;
        return s;
    }
    Shape Scaled(Vector3 by) const {
        Shape s = *this;
        s.scale = by;
        return s;
    }
    Shape UnderParentScaled(Vector3 by) const {
        Shape s = *this;
        s.parentScale = by;
        return s;
    }
    Shape Offset(Vector3 by) const {
        Shape s = *this;
        s.center = by;
        return s;
    }
};

Shape Sphere(Vector3 position, float radius) {
    return {Shape::Kind::Sphere, position, radius};
}
Shape Capsule(Vector3 position, float radius, float height,
              engine::CapsuleCollider::Direction direction = engine::CapsuleCollider::Direction::Y) {
    // Filled by position, so a field inserted among the first five of Shape would shift these
    // values.
    return {Shape::Kind::Capsule, position, radius, height, direction};
}
Shape Box(Vector3 position, Vector3 size) {
    // The size is assigned by name afterwards because radius, height and direction, which a box
    // doesn't use, come before it in the field order.
    Shape s{Shape::Kind::Box, position};
    s.size = size;
    return s;
}

// Short names for the two directions that must be spelled out in rows; Y is the default.
constexpr auto kAlongX = engine::CapsuleCollider::Direction::X;
constexpr auto kAlongZ = engine::CapsuleCollider::Direction::Z;

// One row of the table. The name is there to identify the row in a failure message, and overlap
// counts mere contact as true.
struct Case {
    const char* name;
    Shape a;
    Shape b;
    bool overlap;
};

// Expected answers follow from distances worked out by hand. For the upright capsule beside and
// above the box, the gap is 0.3 sideways and 0.45 upwards, which makes about 0.54 and misses a
// radius of 0.5; with 0.35 below it makes about 0.46 and hits. Exact contact, such as two unit
// spheres 2 apart, is expected to overlap, so the comparisons under test must include equality.
// Rows with turned shapes stay slightly off exact contact, where rounding in the rotation could
// decide the answer.
const std::vector<Case>& Cases() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid and both tests share the same rows.
    static const std::vector<Case> cases = {
        // sphere - sphere
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        {"spheres just apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        {"sphere inside sphere", Sphere({0, 0, 0}, 1), Sphere({0.1f, 0, 0}, 0.2f), true},
        // sphere - capsule (segment from y -1 to 1)
        {"sphere touching capsule side", Capsule({0, 0, 0}, 0.5f, 3), Sphere({1, 0.3f, 0}, 0.5f), true},
        {"sphere just off capsule side", Capsule({0, 0, 0}, 0.5f, 3), Sphere({1.01f, 0.3f, 0}, 0.5f), false},
        {"sphere touching capsule cap", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0, 2, 0}, 0.5f), true},
        {"sphere just above capsule cap", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0, 2.02f, 0}, 0.5f), false},
        {"sphere diagonal off the cap", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0.75f, 1.75f, 0}, 0.5f), false},
        {"sphere inside capsule", Capsule({0, 0, 0}, 0.5f, 3), Sphere({0, 0.8f, 0}, 0.1f), true},
        // sphere - box; turned 45 degrees the corner reaches sqrt(2)
        {"sphere on box face", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.45f, 0, 0}, 0.5f), true},
        {"sphere off box face", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.9f, 0, 0}, 0.5f), false},
        {"sphere on turned box corner", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}),
         Sphere({1.9f, 0, 0}, 0.5f), true},
        {"sphere off turned box corner", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}),
         Sphere({1.95f, 0, 0}, 0.5f), false},
        {"sphere off box corner diagonal", Box({0, 0, 0}, {2, 2, 2}), Sphere({1.4f, 1.4f, 0}, 0.5f), false},
        {"sphere inside box", Box({0, 0, 0}, {2, 2, 2}), Sphere({0.2f, 0, 0}, 0.1f), true},
        // capsule - capsule
        {"parallel capsules touching", Capsule({0, 0, 0}, 0.5f, 3), Capsule({1, 0.5f, 0}, 0.5f, 3), true},
        {"parallel capsules just apart", Capsule({0, 0, 0}, 0.5f, 3), Capsule({1.01f, 0.5f, 0}, 0.5f, 3),
         false},
        {"capsules end to end touching", Capsule({0, 0, 0}, 0.5f, 3), Capsule({0, 3, 0}, 0.5f, 3), true},
        {"capsules end to end apart", Capsule({0, 0, 0}, 0.5f, 3), Capsule({0, 3.01f, 0}, 0.5f, 3), false},
        {"crossed capsules touching", Capsule({0, 0, 0}, 0.5f, 3), Capsule({0, 0, 1}, 0.5f, 3, kAlongX),
         true},
        {"crossed capsules just apart", Capsule({0, 0, 0}, 0.5f, 3), Capsule({0, 0, 1.01f}, 0.5f, 3, kAlongX),
         false},
        {"crossed capsules through each other", Capsule({0, 0, 0}, 0.5f, 3),
         Capsule({0, 0.5f, 0}, 0.5f, 3, kAlongZ), true},
        {"capsule shorter than its caps is a sphere", Capsule({0, 0, 0}, 1, 0.5f), Sphere({0, 1.4f, 0}, 0.5f),
         true},
        {"short capsule does not reach past its radius", Capsule({0, 0, 0}, 1, 0.5f),
         Sphere({0, 1.6f, 0}, 0.5f), false},
        // capsule - box
        {"capsule beside turned box edge", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}),
         Capsule({kRoot2 + 0.49f, 0, 0}, 0.5f, 3), true},
        {"capsule just off turned box edge", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}),
         Capsule({kRoot2 + 0.51f, 0, 0}, 0.5f, 3), false},
        {"capsule lying on box top", Box({0, 0, 0}, {2, 2, 2}), Capsule({0.5f, 1.5f, 0}, 0.5f, 3, kAlongX),
         true},
        {"capsule just above box top", Box({0, 0, 0}, {2, 2, 2}), Capsule({0.5f, 1.51f, 0}, 0.5f, 3, kAlongX),
         false},
        // Ends far away, middle just over the ridge of a box turned on its edge.
        {"long capsule across box ridge", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 0, 45}),
         Capsule({0.3f, kRoot2 + 0.49f, 0.2f}, 0.5f, 10, kAlongX), true},
        {"long capsule just over box ridge", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 0, 45}),
         Capsule({0.3f, kRoot2 + 0.51f, 0.2f}, 0.5f, 10, kAlongX), false},
        {"long capsule along box ridge", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 0, 45}),
         Capsule({0, kRoot2 + 0.49f, 0}, 0.5f, 10, kAlongZ), true},
        // An upright body and a level blade: the two axes the body does not
        // move along of the box decide alone, and the blade's near corner
        // lies a hair outside or inside the radius (0.404 and 0.395 of 0.4).
        {"upright capsule just clear of level box corner", Box({0.45f, 1, 0.7f}, {0.15f, 0.15f, 1.1f}),
         Capsule({0, 0.9f, 0}, 0.4f, 1.8f), false},
        {"upright capsule just reaching level box corner", Box({0.44f, 1, 0.7f}, {0.15f, 0.15f, 1.1f}),
         Capsule({0, 0.9f, 0}, 0.4f, 1.8f), true},
        // Within the radius beside the box, and beyond its top or bottom
        // face too: the gap along the segment's own axis (0.45 above, 0.35
        // below, from the nearer end) decides.
        {"upright capsule beside and above box", Box({0, 0, 0}, {2, 2, 2}),
         Capsule({1.3f, 2.45f, 0}, 0.5f, 3), false},
        {"upright capsule beside and below box corner", Box({0, 0, 0}, {2, 2, 2}),
         Capsule({1.3f, -2.35f, 0}, 0.5f, 3), true},
        {"capsule skewering box", Box({0, 0, 0}, {2, 2, 2}), Capsule({0, 0, 0}, 0.1f, 10, kAlongX), true},
        {"capsule inside box", Box({0, 0, 0}, {4, 4, 4}), Capsule({0, 0, 0}, 0.5f, 2), true},
        // box - box
        {"boxes face to face", Box({0, 0, 0}, {2, 2, 2}), Box({2, 0, 0}, {2, 2, 2}), true},
        {"boxes just apart", Box({0, 0, 0}, {2, 2, 2}), Box({2.01f, 0, 0}, {2, 2, 2}), false},
        {"turned box corner touching face", Box({0, 0, 0}, {2, 2, 2}),
         Box({2.4f, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}), true},
        {"turned box corner just off face", Box({0, 0, 0}, {2, 2, 2}),
         Box({2.43f, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}), false},
        // Both turned; the second moved along the first one's turned x axis.
        {"turned boxes face to face", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}),
         Box({1.99f / kRoot2, 0, -1.99f / kRoot2}, {2, 2, 2}).Turned({0, 45, 0}), true},
        {"turned boxes just apart", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}),
         Box({2.01f / kRoot2, 0, -2.01f / kRoot2}, {2, 2, 2}).Turned({0, 45, 0}), false},
        // Only an edge-cross-edge axis separates these two.
        {"crossed edges touching", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 0, 45}),
         Box({2 * kRoot2 - 0.05f, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}), true},
        {"crossed edges just apart", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 0, 45}),
         Box({2 * kRoot2 + 0.05f, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}), false},
        {"box inside turned box", Box({0, 0, 0}, {2, 2, 2}).Turned({0, 45, 0}),
         Box({0.1f, 0, 0}, {0.5f, 0.5f, 0.5f}), true},
        // scale and turns of the object
        {"sphere grows with its largest axis", Sphere({0, 0, 0}, 0.5f).Scaled({1, 3, 1}),
         Sphere({1.9f, 0, 0}, 0.5f), true},
        {"sphere under a scaled parent", Sphere({0, 0, 0}, 0.5f).UnderParentScaled({2, 2, 2}),
         Sphere({1.4f, 0, 0}, 0.5f), true},
        {"offset centre scales with the parent",
         Sphere({0, 0, 0}, 0.5f).Offset({1, 0, 0}).UnderParentScaled({2, 2, 2}), Sphere({3.4f, 0, 0}, 0.5f),
         true},
        {"offset centre turns with the object", Sphere({0, 0, 0}, 0.5f).Offset({1, 0, 0}).Turned({0, 90, 0}),
         Sphere({0, 0, -1.9f}, 0.5f), true},
        {"offset centre does not stay put", Sphere({0, 0, 0}, 0.5f).Offset({1, 0, 0}).Turned({0, 90, 0}),
         Sphere({2, 0, 0}, 0.5f), false},
        {"capsule lengthens along its axis", Capsule({0, 0, 0}, 0.5f, 2).Scaled({1, 2, 1}),
         Sphere({0, 2.4f, 0}, 0.5f), true},
        {"capsule axis scale leaves radius", Capsule({0, 0, 0}, 0.5f, 2).Scaled({1, 2, 1}),
         Sphere({1.05f, 0, 0}, 0.5f), false},
        {"capsule widens with the larger cross axis", Capsule({0, 0, 0}, 0.5f, 2).Scaled({2, 1, 1}),
         Sphere({1.4f, 0, 0}, 0.5f), true},
        {"widened capsule is a sphere in height", Capsule({0, 0, 0}, 0.5f, 2).Scaled({2, 1, 1}),
         Sphere({0, 1.6f, 0}, 0.5f), false},
        {"capsule turns with the object", Capsule({0, 0, 0}, 0.5f, 3).Turned({0, 0, 90}),
         Sphere({1.9f, 0, 0}, 0.5f), true},
        {"unturned capsule misses", Capsule({0, 0, 0}, 0.5f, 3), Sphere({1.9f, 0, 0}, 0.5f), false},
        {"box stretches along each axis", Box({0, 0, 0}, {1, 1, 1}).Scaled({4, 1, 1}),
         Sphere({2.4f, 0, 0}, 0.5f), true},
        {"box keeps its other axes", Box({0, 0, 0}, {1, 1, 1}).Scaled({4, 1, 1}), Sphere({0, 1.1f, 0}, 0.5f),
         false},
        {"negative scale still has a size", Box({0, 0, 0}, {1, 1, 1}).Scaled({-4, 1, 1}),
         Sphere({2.4f, 0, 0}, 0.5f), true},
    };
    return cases;
}

class ShapeOverlapTest : public testing_support::EngineFixture {
protected:
    // Creates a parent and a child, places the child, then adds the collider that fits the kind
    // and returns it. The parent is made even when its scale is 1, so callers can clean up every
    // shape the same way, through the collider's parent transform.
    engine::Collider& Build(const Shape& shape) {
        engine::GameObject* parent = engine::GameObject::Create("parent");
        // Rows that scale the parent keep their shape at the origin, so this scale affects the
        // size and the centre offset but not where the object sits.
        parent->GetTransform().SetLocalScale(shape.parentScale);
        engine::GameObject* object = engine::GameObject::Create("shape", &parent->GetTransform());
        engine::Transform& transform = object->GetTransform();
        transform.SetPosition(shape.position);
        transform.SetRotation(engine::Rotation::Euler(shape.euler));
        transform.SetLocalScale(shape.scale);
        switch (shape.kind) {
            case Shape::Kind::Sphere: {
                auto& sphere = object->AddComponent<engine::SphereCollider>();
                sphere.SetRadius(shape.radius);
                sphere.SetCenter(shape.center);
                return sphere;
            }
            case Shape::Kind::Capsule: {
                auto& capsule = object->AddComponent<engine::CapsuleCollider>();
                capsule.SetRadius(shape.radius);
                capsule.SetHeight(shape.height);
                capsule.SetDirection(shape.direction);
                capsule.SetCenter(shape.center);
                return capsule;
            }
            case Shape::Kind::Box: {
                auto& box = object->AddComponent<engine::BoxCollider>();
                box.SetSize(shape.size);
                box.SetCenter(shape.center);
                return box;
            }
        }
        // Reached only if kind holds a value outside the enumeration or a new kind was added
        // without a case above; without it the function would run off its end with no reference to
        // return.
        throw std::logic_error("unknown shape");
    }
};

// Counts the enters its object is told of.
class EnterCount : public engine::Component {
public:
    int enters = 0;
    void OnTriggerEnter(engine::Collider&) override { ++enters; }
};

// Calls the overlap query directly, without stepping the world. Both argument orders are checked
// because a pair of different kinds may be handled by swapping the arguments, and a slip there
// would show in one order only. The expectations don't abort the test, so a failing row is still
// cleaned up and the remaining rows still run.
TEST_F(ShapeOverlapTest, EveryPairOfShapesMeetsExactlyWhereItShould) {
    for (const Case& c : Cases()) {
        engine::Collider& a = Build(c.a);
        engine::Collider& b = Build(c.b);
        EXPECT_EQ(engine::PhysicsWorld::Overlaps(a, b), c.overlap) << c.name;
        EXPECT_EQ(engine::PhysicsWorld::Overlaps(b, a), c.overlap) << c.name << " (other way round)";
        // The parent is destroyed, not just the object holding the collider, since Build made
        // both. Neither a nor b is used after this.
        engine::Destroy(&a.GetTransform().Parent()->GetGameObject());
        engine::Destroy(&b.GetTransform().Parent()->GetGameObject());
    }
}

// The trigger world keeps its own copies of the placed shapes and tests
// those: each pair of the table, built in both orders so that either shape
// takes the lower slot and id, meets in a step exactly where it should.
TEST_F(ShapeOverlapTest, TheTriggerWorldsStepsMeetEveryPairExactlyWhereItShould) {
    for (const Case& c : Cases()) {
        for (const bool swapped : {false, true}) {
            engine::Collider& a = Build(swapped ? c.b : c.a);
            engine::Collider& b = Build(swapped ? c.a : c.b);
            // Added before the step so it is there when the enter is reported. Only the first
            // shape's object carries a counter, and it is a new one for each pair, so the count
            // starts at zero.
            EnterCount& count = a.GetGameObject().AddComponent<EnterCount>();
            Step(engine::Time::kFixedDeltaTime);
            // Exactly one enter is expected, so a pair reported twice within the step fails just
            // as a missed one does.
            EXPECT_EQ(count.enters, c.overlap ? 1 : 0) << c.name << (swapped ? " (other way round)" : "");
            engine::Destroy(&a.GetTransform().Parent()->GetGameObject());
            engine::Destroy(&b.GetTransform().Parent()->GetGameObject());
            // Runs a step with this pair destroyed before the next is built around the same spot,
            // keeping the removal apart from the step that is measured.
            Step(engine::Time::kFixedDeltaTime);
        }
    }
}

}  // namespace
