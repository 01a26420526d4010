// One fixed step of the trigger world in a match-like scene, and the same
// scene in a general-purpose collision library as a yardstick: both must see
// the same enter events, ours must be far faster.
//
// The scene: N fighters, each a body capsule, an eat sphere at the mouth and
// a weapon box that the attack switches on for 0.15 s and off for 0.25 s on
// its own phase; 300 meat pieces; four walls. Fighters walk at 6 units/s in
// an arena whose side grows with sqrt(N) so the crowd stays as dense as in a
// real match (60 x 60 for 1000 fighters). Everything moves every step.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ContentRoot.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/time/Time.h"
#include "support/AllocationCounter.h"

#ifdef KORVO_HAVE_BULLET
#include <btBulletCollisionCommon.h>
#endif

namespace {

using engine::Vector3;

constexpr float kStep = engine::Time::kFixedDeltaTime;
constexpr float kWalkSpeed = 6.f;
constexpr float kMeatSpeed = 1.f;
constexpr float kTurnPerStep = 0.15f;  // radians either way
constexpr int kMeatCount = 300;
constexpr int kWarmUpSteps = 100;

constexpr float kBodyRadius = 0.4f;
// Full height including both round caps: with a radius of 0.4 the straight part is 1.0. The centre
// at 0.9 puts the capsule's lowest point on the floor.
constexpr float kBodyHeight = 1.8f;
const Vector3 kBodyCenter{0, 0.9f, 0};
const Vector3 kMouthOffset{0, 1.2f, 0.35f};
constexpr float kMouthRadius = 0.35f;
// With a length of 1.1 along z, the box reaches from 0.15 to 1.25 in front of the fighter's
// origin.
const Vector3 kWeaponOffset{0.45f, 1.f, 0.7f};
const Vector3 kWeaponSize{0.15f, 0.15f, 1.1f};
constexpr float kWeaponOnSeconds = 0.15f;
// On for 0.15 s of every 0.4 s, so with random phases about 37 percent of the weapons are live in
// a given step.
constexpr float kWeaponCycleSeconds = 0.4f;
constexpr float kMeatRadius = 0.3f;
constexpr float kMeatHeight = 1.f;
constexpr float kWallThickness = 1.f;
constexpr float kWallHeight = 3.f;

// Scales the side with the square root of the count, which keeps the floor per fighter constant at
// 3.6 square units: 1000 fighters get a half side of 30, and 100 get about 9.5.
float ArenaHalfSize(int fighters) {
    return 30.f * std::sqrt(static_cast<float>(fighters) / 1000.f);
}

// The match as plain numbers; both worlds read their placements from it.
class Match {
public:
    struct Fighter {
        Vector3 position;
        float heading;  // radians about y; 0 faces +z
        // Seconds added to the match time before the weapon cycle is taken, so fighters do not
        // swing in unison.
        float phase;
    };
    struct Meat {
        Vector3 position;
        Vector3 velocity;
    };
    struct Wall {
        Vector3 center;
        Vector3 size;
    };

    // The seed is fixed, so a given count starts from the same scene in each run. Reordering the
    // draws changes the scene. Braced lists evaluate left to right, so a fighter draws x, z,
    // heading and phase in that order.
    explicit Match(int fighterCount) : _half(ArenaHalfSize(fighterCount)), _random(20240601u) {
        std::uniform_real_distribution<float> across(-_half + 0.5f, _half - 0.5f);
        std::uniform_real_distribution<float> angle(-3.14159265f, 3.14159265f);
        std::uniform_real_distribution<float> phase(0.f, kWeaponCycleSeconds);
        for (int i = 0; i < fighterCount; ++i) {
            _fighters.push_back({{across(_random), 0, across(_random)}, angle(_random), phase(_random)});
        }
        for (int i = 0; i < kMeatCount; ++i) {
            // Drawn once and kept, because sine and cosine must come from the same angle for the
            // velocity to have length kMeatSpeed.
            const float a = angle(_random);
            _meat.push_back({{across(_random), kMeatHeight, across(_random)},
                             Vector3(std::sin(a), 0, std::cos(a)) * kMeatSpeed});
        }
        // The extra two thicknesses let the walls overlap at the corners, so no gap is left there.
        // For 1000 fighters the length is 62 and the centre lies at 30.5, which puts the inner
        // face exactly at 30.
        const float length = 2.f * _half + 2.f * kWallThickness;
        const float offset = _half + kWallThickness * 0.5f;
        _walls = {{{{offset, kWallHeight * 0.5f, 0}, {kWallThickness, kWallHeight, length}},
                   {{-offset, kWallHeight * 0.5f, 0}, {kWallThickness, kWallHeight, length}},
                   {{0, kWallHeight * 0.5f, offset}, {length, kWallHeight, kWallThickness}},
                   {{0, kWallHeight * 0.5f, -offset}, {length, kWallHeight, kWallThickness}}}};
    }

    const std::vector<Fighter>& Fighters() const { return _fighters; }
    const std::vector<Meat>& MeatPieces() const { return _meat; }
    const std::array<Wall, 4>& Walls() const { return _walls; }

    // A phase of 0.2 at time 0.3 gives 0.5, which wraps to 0.1 and is below 0.15, so the weapon is
    // on. At time 0.4 the sum wraps to 0.2 and it is off.
    bool WeaponOn(const Fighter& fighter) const {
        return std::fmod(_time + fighter.phase, kWeaponCycleSeconds) < kWeaponOnSeconds;
    }

    // Moves the scene by one fixed step. Call it once per step before Apply, and when two worlds
    // are compared apply the same Match to both, since the turns come from a random stream that
    // moves on with each call.
    void Advance() {
        _time += kStep;
        std::uniform_real_distribution<float> turn(-kTurnPerStep, kTurnPerStep);
        // Fighters walk a little past the wall face, as a bot pressing into
        // a wall does, so bodies meet walls.
        const float edge = _half - 0.3f;
        for (Fighter& f : _fighters) {
            f.heading += turn(_random);
            f.position += Vector3(std::sin(f.heading), 0, std::cos(f.heading)) * (kWalkSpeed * kStep);
            // Turns back only while still heading outwards. Without the second test a fighter
            // beyond the edge would flip again on the next step and stay stuck there. Negating the
            // heading reverses its x part (sine) and keeps its z part (cosine).
            if (std::abs(f.position.x) > edge && f.position.x * std::sin(f.heading) > 0.f)
                f.heading = -f.heading;
            if (std::abs(f.position.z) > edge && f.position.z * std::cos(f.heading) > 0.f) {
                // Pi minus the heading reverses the cosine and keeps the sine, so only the z
                // direction is mirrored: a heading of 0, straight along +z, becomes pi, straight
                // along -z.
                f.heading = 3.14159265f - f.heading;
            }
        }
        for (Meat& m : _meat) {
            m.position += m.velocity * kStep;
            // The same outward test as for fighters, but meat stores a velocity, so a bounce is a
            // change of sign on one axis.
            if (std::abs(m.position.x) > edge && m.position.x * m.velocity.x > 0.f)
                m.velocity.x = -m.velocity.x;
            if (std::abs(m.position.z) > edge && m.position.z * m.velocity.z > 0.f)
                m.velocity.z = -m.velocity.z;
        }
    }

private:
    float _half;
    // Held in double so that adding a small step many times loses little precision in the weapon
    // cycle.
    double _time = 0.0;
    std::mt19937 _random;
    std::vector<Fighter> _fighters;
    std::vector<Meat> _meat;
    std::array<Wall, 4> _walls{};
};

// One enter as both worlds name it: the two colliders' places in the scene
// description (fighter i: 3i body, 3i+1 mouth, 3i+2 weapon; then meat; then
// walls), lower first.
using EnterPair = std::pair<int, int>;

// Three numbers are reserved per fighter, so fighter 7 owns 21, 22 and 23. Both worlds build their
// tags with these functions, which is what makes their enter pairs comparable.
int BodyTag(int fighter) {
    return 3 * fighter;
}
int MouthTag(int fighter) {
    return 3 * fighter + 1;
}
int WeaponTag(int fighter) {
    return 3 * fighter + 2;
}
int MeatTag(const Match& match, int meat) {
    return 3 * static_cast<int>(match.Fighters().size()) + meat;
}
// Asking for the piece after the last one gives the first number free after the meat. With 100
// fighters the meat takes 300 to 599 and the walls 600 to 603.
int WallTag(const Match& match, int wall) {
    return MeatTag(match, kMeatCount) + wall;
}

// ---------------------------------------------------------------- our world

std::uint64_t g_enterCalls = 0;
// Null means that enters are counted but not recorded. The vector belongs to BM_EnterEventsAgree,
// which must set this back to null before the vector goes out of scope.
std::vector<EnterPair>* g_enterLog = nullptr;

// Stands in for the game's reactions; writes the enters down when asked.
class EnterCounter final : public engine::Component {
public:
    int tag = 0;

    void OnTriggerEnter(engine::Collider& other) override {
        ++g_enterCalls;
        if (!g_enterLog) return;
        // Relies on every object with a collider in OurScene also carrying an EnterCounter; a
        // collider added without one would make this dereference a null pointer.
        const int otherTag = other.GetGameObject().GetComponent<EnterCounter>()->tag;
        // Only the side with the lower tag writes, so a pair reported to both of its objects is
        // logged once, and already in the lower-first order of EnterPair.
        if (tag < otherTag) g_enterLog->emplace_back(tag, otherTag);
    }
};

// A fresh engine with the game's layer table, which both worlds follow.
void StartEngine() {
    // Must run before any layer is looked up by name, since the layer table arrives with the
    // project settings at the end. It also resets the engine, so objects created earlier do not
    // survive it.
    engine::EngineSetup::Initialise(engine::EngineSetup::Mode::Headless);
    engine::Engine::Get().Reset();
    engine::ContentRoot::Set(KORVO_SOURCE_CONTENT_DIR);
    engine::AssetStore::Clear();
    engine::EngineSetup::LoadProjectSettings();
}

// Builds the match out of engine objects. They live in the one global engine, which the
// constructor and the destructor both reset, so two of these cannot exist side by side.
class OurScene {
public:
    explicit OurScene(const Match& match) {
        StartEngine();
        const int stickMan = engine::Layers::NameToLayer("StickMan");
        const int eat = engine::Layers::NameToLayer("EatCollider");
        const int weaponLayer = engine::Layers::NameToLayer("Weapon");
        const int meatLayer = engine::Layers::NameToLayer("Meat");
        const int wallLayer = engine::Layers::NameToLayer("Wall");

        for (std::size_t i = 0; i < match.Fighters().size(); ++i) {
            const int index = static_cast<int>(i);
            engine::GameObject* root = engine::GameObject::Create("Fighter");
            root->SetLayer(stickMan);
            auto& body = root->AddComponent<engine::CapsuleCollider>();
            body.SetRadius(kBodyRadius);
            body.SetHeight(kBodyHeight);
            body.SetCenter(kBodyCenter);
            root->AddComponent<EnterCounter>().tag = BodyTag(index);

            // Mouth and weapon are children of the root, so moving the root in Apply carries them
            // along and their local offsets are set just once.
            engine::GameObject* mouth = engine::GameObject::Create("Mouth", &root->GetTransform());
            mouth->SetLayer(eat);
            mouth->GetTransform().SetLocalPosition(kMouthOffset);
            mouth->AddComponent<engine::SphereCollider>().SetRadius(kMouthRadius);
            mouth->AddComponent<EnterCounter>().tag = MouthTag(index);

            engine::GameObject* weapon = engine::GameObject::Create("Weapon", &root->GetTransform());
            weapon->SetLayer(weaponLayer);
            weapon->GetTransform().SetLocalPosition(kWeaponOffset);
            auto& blade = weapon->AddComponent<engine::BoxCollider>();
            blade.SetSize(kWeaponSize);
            weapon->AddComponent<EnterCounter>().tag = WeaponTag(index);

            // Only what changes between steps is kept. The pointers do not own anything: the
            // objects belong to the engine and are gone after the Reset in the destructor.
            _fighters.push_back(&root->GetTransform());
            _weapons.push_back(&blade);
        }
        for (int i = 0; i < kMeatCount; ++i) {
            engine::GameObject* meat = engine::GameObject::Create("Meat");
            meat->SetLayer(meatLayer);
            meat->AddComponent<engine::SphereCollider>().SetRadius(kMeatRadius);
            meat->AddComponent<EnterCounter>().tag = MeatTag(match, i);
            _meat.push_back(&meat->GetTransform());
        }
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* wall = engine::GameObject::Create("Wall");
            wall->SetLayer(wallLayer);
            // Walls are placed here once, and Apply does not touch them.
            wall->GetTransform().SetPosition(match.Walls()[static_cast<std::size_t>(i)].center);
            wall->AddComponent<engine::BoxCollider>().SetSize(
                match.Walls()[static_cast<std::size_t>(i)].size);
            wall->AddComponent<EnterCounter>().tag = WallTag(match, i);
        }
        // Puts fighters and meat in their starting places and sets each weapon's switch, so the
        // scene already matches the plain numbers before the first step.
        Apply(match);
    }
    ~OurScene() { engine::Engine::Get().Reset(); }

    void Apply(const Match& match) {
        for (std::size_t i = 0; i < _fighters.size(); ++i) {
            const Match::Fighter& f = match.Fighters()[i];
            // A rotation by the heading about y turns +z towards (sin, 0, cos), the same direction
            // in which Match::Advance walks the fighter, so mouth and weapon point along the path.
            _fighters[i]->SetPositionAndRotation(f.position, glm::angleAxis(f.heading, Vector3(0, 1, 0)));
            _weapons[i]->SetEnabled(match.WeaponOn(f));
        }
        for (std::size_t i = 0; i < _meat.size(); ++i) _meat[i]->SetPosition(match.MeatPieces()[i].position);
    }

    // Steps the physics world directly instead of running an engine frame, so the measurement
    // holds the trigger work and the enter callbacks but no other frame work.
    void Step() { engine::PhysicsWorld::Get().Step(); }

private:
    std::vector<engine::Transform*> _fighters;
    std::vector<engine::BoxCollider*> _weapons;
    std::vector<engine::Transform*> _meat;
};

// Takes a copy because nth_element reorders its input. For an even number of samples it returns
// the upper of the two middle values: 1, 2, 3, 4 gives 3. No samples give 0.
double Median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                     values.end());
    return values[values.size() / 2];
}

void BM_TriggerWorldStep(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    Match match(fighters);
    OurScene scene(match);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        match.Advance();
        scene.Apply(match);
        scene.Step();
    }
    std::vector<double> stepTimes;
    stepTimes.reserve(1 << 20);
    std::uint64_t allocations = 0;
    // The warm-up steps also raised the counter, so it is cleared before the measured ones.
    g_enterCalls = 0;
    for (auto _ : state) {
        match.Advance();
        scene.Apply(match);
        // Opened after Advance and Apply, so moving the scene is left out of the allocation count
        // just as it is left out of the time.
        const bench::AllocationScope counted;
        const auto start = std::chrono::steady_clock::now();
        scene.Step();
        const auto end = std::chrono::steady_clock::now();
        allocations += counted.Count();
        const double seconds = std::chrono::duration<double>(end - start).count();
        // The benchmark is registered with UseManualTime, so the library reports this value in
        // place of its own clock. It has to be set in each iteration.
        state.SetIterationTime(seconds);
        // Stops at the reserved capacity so that the vector never reallocates. Samples beyond that
        // would be missing from the median but still count in the reported mean.
        if (stepTimes.size() < stepTimes.capacity()) stepTimes.push_back(seconds);
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["median_ms"] = Median(stepTimes) * 1e3;
    state.counters["allocs_per_step"] = static_cast<double>(allocations) / steps;
    // This counts callbacks, not pairs, so it is not directly comparable with the yardstick's
    // enters_per_step, where a pair counts once.
    state.counters["enter_calls_per_step"] = static_cast<double>(g_enterCalls) / steps;
    // Three per fighter plus the meat and four walls: 1000 fighters make 3304. Switched-off
    // weapons are included.
    state.counters["colliders"] = 3.0 * fighters + kMeatCount + 4;
}
// Fixed step counts: each step also moves the whole scene, untimed, and an
// automatic count would spend minutes on that at the small sizes.
BENCHMARK(BM_TriggerWorldStep)->Arg(100)->Arg(1000)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
// At this size moving the scene is itself expensive, so fewer steps are taken.
BENCHMARK(BM_TriggerWorldStep)->Arg(10000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

#ifdef KORVO_HAVE_BULLET

// ------------------------------------------------------------ the yardstick

// Switched-off colliders stay in the broadphase, as in an engine that keeps
// them registered; the near callback skips them.
void SkipSwitchedOff(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info) {
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // User index 0 is the off mark that Apply writes. Returning here creates no contact points,
    // and Step has already cleared the old ones, so the pair counts as apart and can enter again
    // when the weapon is switched on.
    if (a->getUserIndex() == 0 || b->getUserIndex() == 0) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

btVector3 ToBullet(const Vector3& v) {
    return {v.x, v.y, v.z};
}

// Holds the same scene as OurScene in Bullet's collision world, using detection without any
// dynamics. Bullet does not own the shapes and objects given to it, so this class keeps them alive
// itself.
class BulletScene {
public:
    // Reads layers by name, so StartEngine or an OurScene must come first. Bullet measures a
    // capsule between its cap centres, hence 1.8 - 2 * 0.4 = 1.0, and a box by its half extents,
    // hence the factor of 0.5.
    explicit BulletScene(const Match& match)
        : _body(kBodyRadius, kBodyHeight - 2.f * kBodyRadius),
          _mouth(kMouthRadius),
          _weapon(ToBullet(kWeaponSize * 0.5f)),
          _meatShape(kMeatRadius),
          _dispatcher(&_configuration),
          _world(&_dispatcher, &_broadphase, &_configuration) {
        // A fatter tree leaf lets a walking fighter stay inside its leaf for
        // several steps.
        gDbvtMargin = 0.5f;
        // Bullet treats a box as a core shrunk by the margin with the margin added around it,
        // which rounds its corners in distance tests. Zero keeps the corners sharp.
        _weapon.setMargin(0.f);
        _dispatcher.setNearCallback(SkipSwitchedOff);

        const int stickMan = engine::Layers::NameToLayer("StickMan");
        const int eat = engine::Layers::NameToLayer("EatCollider");
        const int weaponLayer = engine::Layers::NameToLayer("Weapon");
        const int meatLayer = engine::Layers::NameToLayer("Meat");
        const int wallLayer = engine::Layers::NameToLayer("Wall");
        for (std::size_t i = 0; i < match.Fighters().size(); ++i) {
            const int index = static_cast<int>(i);
            // All fighters share one shape of each kind, and only the collision objects are per
            // fighter. Their places follow the order of match.Fighters(), which Apply relies on.
            _fighterObjects.push_back({Add(&_body, stickMan, BodyTag(index), false),
                                       Add(&_mouth, eat, MouthTag(index), false),
                                       Add(&_weapon, weaponLayer, WeaponTag(index), false)});
        }
        for (int i = 0; i < kMeatCount; ++i)
            _meatObjects.push_back(Add(&_meatShape, meatLayer, MeatTag(match, i), false));
        // Float precision: long walls are built from boxes of about 8 units.
        for (int w = 0; w < 4; ++w) {
            const Match::Wall& wall = match.Walls()[static_cast<std::size_t>(w)];
            const bool alongZ = wall.size.z > wall.size.x;
            const float length = alongZ ? wall.size.z : wall.size.x;
            // For 1000 fighters the length of 62 gives 7.75, rounded up to 8 pieces of 7.75 units.
            // Rounding up keeps a piece from exceeding 8 units.
            const int pieces = std::max(1, static_cast<int>(std::ceil(length / 8.f)));
            const float pieceLength = length / static_cast<float>(pieces);
            const Vector3 pieceSize = alongZ ? Vector3(wall.size.x, wall.size.y, pieceLength)
                                             : Vector3(pieceLength, wall.size.y, wall.size.z);
            auto& shape = _wallShapes.emplace_back(std::make_unique<btBoxShape>(ToBullet(pieceSize * 0.5f)));
            shape->setMargin(0.f);
            for (int p = 0; p < pieces; ++p) {
                // Centre of piece p, measured from the middle of the wall. With a length of 62 and
                // 8 pieces the first lies at -27.125 and the last at 27.125.
                const float along = -length * 0.5f + pieceLength * (static_cast<float>(p) + 0.5f);
                const Vector3 center = wall.center + (alongZ ? Vector3(0, 0, along) : Vector3(along, 0, 0));
                // All pieces of a wall carry the same tag, so moving from one piece to the next
                // does not look like a new enter.
                btCollisionObject* piece = Add(shape.get(), wallLayer, WallTag(match, w), true);
                piece->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
            }
        }
        Apply(match);
        // The objects were added at the origin and moved afterwards, so their bounding boxes in
        // the broadphase are brought up to date.
        _world.updateAabbs();
    }

    // The destructor body runs before any member is destroyed, so world, broadphase and objects
    // are all still alive while the objects are taken out.
    ~BulletScene() {
        for (auto& object : _objects) _world.removeCollisionObject(object.get());
    }

    // Must place everything as OurScene::Apply does, or the comparison loses its meaning. Bullet
    // objects have no parents, so the root transform is multiplied by each part's offset by hand.
    void Apply(const Match& match) {
        for (std::size_t i = 0; i < match.Fighters().size(); ++i) {
            const Match::Fighter& f = match.Fighters()[i];
            const btTransform root(btQuaternion(btVector3(0, 1, 0), f.heading), ToBullet(f.position));
            const Objects& objects = _fighterObjects[i];
            objects.body->setWorldTransform(root *
                                            btTransform(btQuaternion::getIdentity(), ToBullet(kBodyCenter)));
            objects.mouth->setWorldTransform(
                root * btTransform(btQuaternion::getIdentity(), ToBullet(kMouthOffset)));
            objects.weapon->setWorldTransform(
                root * btTransform(btQuaternion::getIdentity(), ToBullet(kWeaponOffset)));
            objects.weapon->setUserIndex(match.WeaponOn(f) ? 1 : 0);
        }
        for (std::size_t i = 0; i < _meatObjects.size(); ++i) {
            _meatObjects[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), ToBullet(match.MeatPieces()[i].position)));
        }
    }

    // Finds this step's overlapping pairs and appends those new since the
    // step before to `enters`.
    void Step(std::vector<EnterPair>& enters) {
        // Only this step's contact points count, not those a manifold kept.
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i)
            _dispatcher.getManifoldByIndexInternal(i)->clearManifold();
        // Refreshes the bounding boxes, finds candidate pairs and runs the narrow phase through
        // SkipSwitchedOff. The manifolds were emptied just before, so contact points found in them
        // afterwards come from this step.
        _world.performDiscreteCollisionDetection();
        _current.clear();
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
            bool touching = false;
            for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
                // Bullet also keeps points for shapes that are merely close, with a positive
                // distance. Only zero or negative distance counts as an overlap.
                touching = manifold->getContactPoint(p).getDistance() <= 0.f;
            }
            if (!touching) continue;
            // The second user index holds the scene tag; the first is taken by the on and off
            // switch.
            const int a = manifold->getBody0()->getUserIndex2();
            const int b = manifold->getBody1()->getUserIndex2();
            _current.emplace_back(std::min(a, b), std::max(a, b));
        }
        std::sort(_current.begin(), _current.end());
        // A body touching two pieces of the same wall yields the same pair twice. unique drops
        // only neighbouring duplicates, so the sort has to come first, and set_difference needs
        // the sorted order as well.
        _current.erase(std::unique(_current.begin(), _current.end()), _current.end());
        // Keeps the pairs that were not there one step ago: with (0,5) and (3,9) before and (3,9)
        // and (3,12) now, only (3,12) is appended. The caller empties the vector between steps.
        std::set_difference(_current.begin(), _current.end(), _previous.begin(), _previous.end(),
                            std::back_inserter(enters));
        // This step's pairs become the next step's baseline. Swapping lets both vectors keep their
        // storage, and the old content is cleared before it is filled again.
        _previous.swap(_current);
    }

private:
    // Plain pointers into _objects, which owns them.
    struct Objects {
        btCollisionObject* body;
        btCollisionObject* mouth;
        btCollisionObject* weapon;
    };

    btCollisionObject* Add(btCollisionShape* shape, int layer, int tag, bool isStatic) {
        auto& object = _objects.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(shape);
        // Objects only report contacts and do not push each other. The static flag, used for
        // walls, lets Bullet skip pairs in which neither side can move.
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  (isStatic ? btCollisionObject::CF_STATIC_OBJECT : 0));
        object->setActivationState(DISABLE_DEACTIVATION);
        object->setUserIndex(1);
        object->setUserIndex2(tag);
        std::uint32_t mask = 0;
        for (int other = 0; other < engine::Layers::kMaxLayers; ++other) {
            // Copies the engine's layer rules into Bullet's filter bits, so both worlds consider
            // the same pairs. A layer is one bit: layer 3 belongs to group 8, and if it may meet
            // layer 5 its mask contains 32. Layer numbers must therefore stay below 32.
            if (engine::Layers::CanCollide(layer, other)) mask |= 1u << other;
        }
        _world.addCollisionObject(object.get(), static_cast<int>(1u << layer), static_cast<int>(mask));
        // The pointer stays valid while _objects grows, because the vector moves the unique_ptrs
        // and not the objects they hold.
        return object.get();
    }

    // Shapes and objects outlive the world, which still touches them when it goes.
    btCapsuleShape _body;
    btSphereShape _mouth;
    btBoxShape _weapon;
    btSphereShape _meatShape;
    std::vector<std::unique_ptr<btBoxShape>> _wallShapes;
    std::vector<std::unique_ptr<btCollisionObject>> _objects;
    std::vector<Objects> _fighterObjects;
    std::vector<btCollisionObject*> _meatObjects;
    // Declared in the order of use: the dispatcher takes the configuration, and the world takes
    // all three. Members are destroyed in reverse, so the world goes first.
    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher;
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world;
    // Empty at the start, so the first step reports every overlapping pair as an enter.
    std::vector<EnterPair> _previous;
    std::vector<EnterPair> _current;
};

void BM_YardstickStep(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    // No OurScene exists in this benchmark, so the layer table that BulletScene reads has to be
    // loaded here.
    StartEngine();
    Match match(fighters);
    BulletScene scene(match);
    std::vector<EnterPair> enters;
    enters.reserve(1 << 16);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        match.Advance();
        scene.Apply(match);
        scene.Step(enters);
        // Step appends without clearing, so the warm-up's enters are dropped here and do not reach
        // the count below.
        enters.clear();
    }
    std::vector<double> stepTimes;
    stepTimes.reserve(1 << 20);
    std::uint64_t enterCount = 0;
    for (auto _ : state) {
        match.Advance();
        scene.Apply(match);
        const auto start = std::chrono::steady_clock::now();
        // The timed call includes clearing the manifolds and working out the new pairs, since our
        // own world also does its enter detection within its step.
        scene.Step(enters);
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        if (stepTimes.size() < stepTimes.capacity()) stepTimes.push_back(seconds);
        enterCount += enters.size();
        enters.clear();
    }
    state.counters["median_ms"] = Median(stepTimes) * 1e3;
    state.counters["enters_per_step"] =
        static_cast<double>(enterCount) / static_cast<double>(state.iterations());
}
// The same sizes and step counts as for our world, so the two medians rest on equally long runs.
BENCHMARK(BM_YardstickStep)->Arg(100)->Arg(1000)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_YardstickStep)->Arg(10000)->Iterations(300)->UseManualTime()->Unit(benchmark::kMillisecond);

// Runs both worlds side by side over a few seconds of match and compares
// every step's enters.
void BM_EnterEventsAgree(benchmark::State& state) {
    const int fighters = static_cast<int>(state.range(0));
    constexpr int kSteps = 250;
    for (auto _ : state) {
        Match match(fighters);
        // Must come before the Bullet scene, because its constructor resets the engine and loads
        // the layers that BulletScene looks up. Both then follow the same Match.
        OurScene ours(match);
        BulletScene yardstick(match);
        std::vector<EnterPair> ourEnters;
        std::vector<EnterPair> theirEnters;
        std::uint64_t ourTotal = 0;
        std::uint64_t theirTotal = 0;
        std::uint64_t onlyOurs = 0;
        std::uint64_t onlyTheirs = 0;
        // Recording starts before the first step and there is no warm-up, so the overlaps present
        // at the start are compared too.
        g_enterLog = &ourEnters;
        for (int step = 0; step < kSteps; ++step) {
            match.Advance();
            ours.Apply(match);
            yardstick.Apply(match);
            ourEnters.clear();
            theirEnters.clear();
            ours.Step();
            yardstick.Step(theirEnters);
            // Our enters arrive in callback order and need sorting for set_difference. The other
            // list is already sorted, because Step writes the difference of two sorted lists into
            // an empty vector.
            std::sort(ourEnters.begin(), ourEnters.end());
            ourTotal += ourEnters.size();
            theirTotal += theirEnters.size();
            std::vector<EnterPair> difference;
            // A pair that one world reports a step later than the other shows up twice, once as
            // only ours and once as only theirs, so timing is checked as well as the pairs
            // themselves.
            std::set_difference(ourEnters.begin(), ourEnters.end(), theirEnters.begin(), theirEnters.end(),
                                std::back_inserter(difference));
            onlyOurs += difference.size();
            for (const EnterPair& d : difference)
                std::fprintf(stderr, "step %d: only ours %d-%d\n", step, d.first, d.second);
            difference.clear();
            std::set_difference(theirEnters.begin(), theirEnters.end(), ourEnters.begin(), ourEnters.end(),
                                std::back_inserter(difference));
            onlyTheirs += difference.size();
            for (const EnterPair& d : difference)
                std::fprintf(stderr, "step %d: only theirs %d-%d\n", step, d.first, d.second);
        }
        // Cleared while ourEnters still exists. Locals are destroyed in reverse order, so the
        // vector goes before OurScene does, and a later benchmark must not write through the old
        // pointer.
        g_enterLog = nullptr;
        state.counters["steps"] = kSteps;
        state.counters["ours"] = static_cast<double>(ourTotal);
        state.counters["theirs"] = static_cast<double>(theirTotal);
        state.counters["only_ours"] = static_cast<double>(onlyOurs);
        state.counters["only_theirs"] = static_cast<double>(onlyTheirs);
        // One differing pair is enough to mark the run as failed. The counters are set first, and
        // the pairs have been printed by then.
        if (onlyOurs + onlyTheirs != 0)
            state.SkipWithError("the two worlds disagree on some enters (listed on stderr)");
    }
}
// One iteration is already a full comparison over 250 steps, and the time it reports also covers
// building both scenes.
BENCHMARK(BM_EnterEventsAgree)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond);

#endif  // KORVO_HAVE_BULLET

}  // namespace

BENCHMARK_MAIN();
