#include "engine/core/Transform.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Lanes x, y, z of a quaternion (x, y, z, w) picked; the fourth is left over.
template <int X, int Y, int Z>
Lanes Pick(const Lanes& q) {
    const LaneBits bits = (LaneBits)q;
    return (Lanes)__builtin_shufflevector(bits, bits, X, Y, Z, 3);
}

template <int Lane>
Lanes Splat(const Lanes& v) {
    const LaneBits bits = (LaneBits)v;
    return (Lanes)__builtin_shufflevector(bits, bits, Lane, Lane, Lane, Lane);
}

// Row r of glm::mat3_cast written as offset + factor * (a + sign * b), lane
// by lane, so that each element rounds exactly like glm's scalar one: a
// diagonal 1 - 2 * (a + b) as 1 + (-2) * (a + b), an off-diagonal
// 2 * (a - b) as -0 + 2 * (a + (-1) * b). Adding -0 leaves every value as
// it is, -0 included, where adding +0 would turn -0 into +0.
struct RotationRowTerms {
    Lanes offset, factor, sign;
};
constexpr RotationRowTerms kRotationRows[3] = {
    {{1.f, -0.f, -0.f, -0.f}, {-2.f, 2.f, 2.f, 2.f}, {1.f, -1.f, 1.f, 1.f}},
    {{-0.f, 1.f, -0.f, -0.f}, {2.f, -2.f, 2.f, 2.f}, {1.f, 1.f, -1.f, 1.f}},
    {{-0.f, -0.f, 1.f, -0.f}, {2.f, 2.f, -2.f, 2.f}, {-1.f, 1.f, 1.f, 1.f}},
};

// Row R of the local matrix from the products glm pairs up for its
// elements: the rotation's row scaled by the axes' scales, the position last.
template <int R>
Lanes LocalRow(const Lanes& a, const Lanes& b, const Lanes& scales, const Lanes& position) {
    const RotationRowTerms& terms = kRotationRows[R];
    const Lanes row = (terms.offset + terms.factor * (a + terms.sign * b)) * scales;
    return __builtin_shufflevector(row, position, 0, 1, 2, 4 + R);
}

// The local matrix by rows. Inlined, so that the rows stay in registers.
[[gnu::always_inline]] inline void LocalRows(const Quaternion& rotation, const Vector3& position,
                                             const Vector3& scale, Lanes (&rows)[3]) {
    static_assert(sizeof(Quaternion) == sizeof(Lanes) && offsetof(Quaternion, x) == 0 &&
                  offsetof(Quaternion, w) == 12);
    Lanes q;
    std::memcpy(&q, &rotation, sizeof q);
    const Lanes scales{scale.x, scale.y, scale.z, 1.f};
    const Lanes at{position.x, position.y, position.z, 0.f};
    // Row 0 pairs (yy, zz), (xy, wz) and (xz, wy); rows 1 and 2 likewise.
    rows[0] =
        LocalRow<0>(Pick<1, 0, 0>(q) * Pick<1, 1, 2>(q), Pick<2, 3, 3>(q) * Pick<2, 2, 1>(q), scales, at);
    rows[1] =
        LocalRow<1>(Pick<0, 0, 1>(q) * Pick<1, 0, 2>(q), Pick<3, 2, 3>(q) * Pick<2, 2, 0>(q), scales, at);
    rows[2] =
        LocalRow<2>(Pick<0, 1, 0>(q) * Pick<2, 2, 0>(q), Pick<3, 3, 1>(q) * Pick<1, 0, 1>(q), scales, at);
}

// The last lane of a parent's row, beside three -0s.
Lanes TranslationLane(const Lanes& row) {
    constexpr LaneBits kLast{0u, 0u, 0u, ~0u};
    constexpr LaneBits kNegativeZeros{0x80000000u, 0x80000000u, 0x80000000u, 0u};
    // A cast between vectors of one size keeps the bits.
    return (Lanes)(((LaneBits)row & kLast) | kNegativeZeros);
}

// Where a point given in a parent's space lies in the world.
Vector3 PlacePoint(const AffineRows& parent, const Vector3& local) {
    Vector3 placed;
    for (int r = 0; r < 3; ++r) {
        const float* row = parent.rows[r];
        placed[r] = row[0] * local.x + row[1] * local.y + row[2] * local.z + row[3];
    }
    return placed;
}
}  // namespace

void Transform::RecomputeWorld(const AffineRows* parentToWorld) const {
    Lanes local[3];
    LocalRows(_localRotation, _localPosition, _localScale, local);
    if (!parentToWorld) {
        for (int r = 0; r < 3; ++r) _localToWorld.SetRow(r, local[r]);
    } else {
        // The affine product written out: the same sums in the same order as
        // the general 4x4 one, without the terms that multiply the zero row,
        // and the four columns of each row side by side (each lane rounds
        // exactly like the scalar sum would). The translation joins the last
        // lane alone: -0 is added to the others, which leaves them as they are.
        for (int r = 0; r < 3; ++r) {
            const Lanes p = parentToWorld->Row(r);
            _localToWorld.SetRow(r, local[0] * Splat<0>(p) + local[1] * Splat<1>(p) + local[2] * Splat<2>(p) +
                                        TranslationLane(p));
        }
    }
    _inverseValid = false;
}

std::uint64_t Transform::ChainStamp() const {
    return _parent ? std::max(_localStamp, _parent->WorldVersion()) : _localStamp;
}

const AffineRows& Transform::UpdateWorldRows() const {
    if (_checkedAt & kScaleLooked) _scaleLook->CatchUp();
    const std::uint64_t chain = ChainStamp();
    if (chain != _worldStamp) {
        RecomputeWorld(_parent ? &_parent->_localToWorld : nullptr);
        _worldStamp = chain;
    }
    _checkedAt = s_changeStamp | (_checkedAt & kScaleLooked);
    return _localToWorld;
}

Vector3 Transform::Position() const {
    if (_checkedAt == s_changeStamp) return _localToWorld.Translation();
    const std::uint64_t chain = ChainStamp();
    if (chain == _worldStamp) {
        _checkedAt = s_changeStamp | (_checkedAt & kScaleLooked);
        return _localToWorld.Translation();
    }
    // Only the last column, and the cache left stale: a fighter reads its
    // position to move itself, which would throw the rest away at once.
    if (!_parent) return _localPosition;
    return PlacePoint(_parent->_localToWorld, _localPosition);
}

// Flattened: the quaternion product is inlined rather than called once a
// link, and a fighter asks for its heading every frame.
[[gnu::flatten]] Quaternion Transform::Rotation() const {
    Quaternion rotation = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent) rotation = p->_localRotation * rotation;
    return rotation;
}

Vector3 Transform::LossyScale() const {
    const Matrix4 m = LocalToWorld();
    const Quaternion inverse = glm::inverse(Rotation());
    const glm::mat3 unrotated = glm::mat3_cast(inverse) * glm::mat3(m);
    return Vector3(unrotated[0][0], unrotated[1][1], unrotated[2][2]);
}

void Transform::SetPosition(const Vector3& position) {
    // For an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

void Transform::SetPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
    if (_parent) {
        SetLocalPositionAndRotation(_parent->InverseTransformPoint(position),
                                    glm::inverse(_parent->Rotation()) * rotation);
    } else {
        SetLocalPositionAndRotation(position, rotation);
    }
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    return Vector3(LocalToWorld() * Vector4(local, 1.f));
}

// Flattened like Rotation: every fighter moving under a parent asks it this
// each frame, and the matrix product was a call.
[[gnu::flatten]] Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const AffineRows& localToWorld = WorldRows();
    // Kept: a parent is asked the same for every child that moves under it.
    if (!_inverseValid) {
        _worldToLocal = glm::inverse(localToWorld.ToMatrix());
        _inverseValid = true;
    }
    return Vector3(_worldToLocal * Vector4(world, 1.f));
}

void Transform::MarkTreeChanged() {
    const std::uint64_t version = ++s_treeEdits;
    for (Transform* t = this; t; t = t->_parent) t->_treeVersion = version;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    _parent->MarkTreeChanged();
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    _parent = nullptr;
}

void Transform::AttachToParent(Transform* parent) {
    _parent = parent;
    if (parent) parent->_children.push_back(this);
    MarkTreeChanged();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent || parent == this) return;
    if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
    // The world values are read before the links change, because each of them is computed through
    // the current parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    GameObject& owner = _gameObject;
    owner.BeforeReparent();
    DetachFromParent();
    AttachToParent(parent);
    if (worldPositionStays) {
        if (parent) {
            const Vector3 parentScale = parent->LossyScale();
            _localPosition = parent->InverseTransformPoint(position);
            _localRotation = glm::inverse(parent->Rotation()) * rotation;
            // The sign carries a mirrored parent over: world scale 6 under a parent scale of -2
            // gives 6 / 2 * -1 = -3. The lower bound avoids dividing by zero, and a zero parent
            // scale yields 0 because its sign is 0.
            _localScale = scale / glm::max(glm::abs(parentScale), Vector3(1e-12f)) * glm::sign(parentScale);
        } else {
            _localPosition = position;
            _localRotation = rotation;
            _localScale = scale;
        }
    }
    // Needed even when the local values stay as they were: the chain above is new, and without a
    // fresh stamp LocalToWorld would go on returning the matrix cached under the old parent.
    MarkLocalChanged();
    owner.AfterReparent();
}

int Transform::SiblingIndex() const {
    if (!_parent) return _gameObject.RootIndex();
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
    if (!_parent) {
        _gameObject.MoveRootToEnd();
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    siblings.push_back(this);
    _parent->MarkTreeChanged();
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
    _parent->MarkTreeChanged();
}

// Takes one name per step and follows the first child that bears it. Empty parts and "." stay in
// place, so "A//B/" finds the same as "A/B"; a missing name ends the walk with null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (const Transform* child : current->_children) {
            if (child->_gameObject.Name() == part) {
                next = child;
                break;
            }
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->_parent) {
        if (p == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

}  // namespace engine
