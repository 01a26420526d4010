#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Four floats side by side; the fourth lane of a column is padding.
using Lanes = float __attribute__((vector_size(16)));

Lanes Load(const Vector3& v) { return Lanes{v.x, v.y, v.z, 0.f}; }
Vector3 Store(const Lanes& lanes) { return Vector3(lanes[0], lanes[1], lanes[2]); }

// Where a point given in a parent's space lies in the world.
Lanes PlacePoint(const Lanes& p0, const Lanes& p1, const Lanes& p2, const Lanes& p3, const Vector3& local) {
    return p0 * local.x + p1 * local.y + p2 * local.z + p3;
}
}  // namespace

void Transform::RecomputeWorld(const Affine* parentToWorld) const {
    // The affine product written out: the same sums in the same order as the
    // general 4x4 one, without the terms that multiply the zero row, and the
    // three rows of each column side by side (each lane rounds exactly like
    // the scalar sum would).
    const glm::mat3 rotation = glm::mat3_cast(_localRotation);
    const Vector3 axes[3] = {rotation[0] * _localScale.x, rotation[1] * _localScale.y, rotation[2] * _localScale.z};
    if (!parentToWorld) {
        for (int c = 0; c < 3; ++c) _localToWorld[c] = axes[c];
        _localToWorld[3] = _localPosition;
    } else {
        const Affine& parent = *parentToWorld;
        const Lanes p0 = Load(parent[0]), p1 = Load(parent[1]), p2 = Load(parent[2]), p3 = Load(parent[3]);
        for (int c = 0; c < 3; ++c) {
            _localToWorld[c] = Store(p0 * axes[c].x + p1 * axes[c].y + p2 * axes[c].z);
        }
        _localToWorld[3] = Store(PlacePoint(p0, p1, p2, p3, _localPosition));
    }
    _inverseValid = false;
}

std::uint64_t Transform::ChainStamp() const {
    return _parent ? std::max(_localStamp, _parent->WorldVersion()) : _localStamp;
}

const Transform::Affine& Transform::UpdateWorldColumns() const {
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
    if (_checkedAt == s_changeStamp) return _localToWorld[3];
    const std::uint64_t chain = ChainStamp();
    if (chain == _worldStamp) {
        _checkedAt = s_changeStamp | (_checkedAt & kScaleLooked);
        return _localToWorld[3];
    }
    // Only the last column, and the cache left stale: a fighter reads its
    // position to move itself, which would throw the rest away at once.
    if (!_parent) return _localPosition;
    const Affine& parent = _parent->_localToWorld;
    return Store(
        PlacePoint(Load(parent[0]), Load(parent[1]), Load(parent[2]), Load(parent[3]), _localPosition));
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
    SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Transform::SetRotation(const Quaternion& rotation) {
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
    const Affine& localToWorld = WorldColumns();
    // Kept: a parent is asked the same for every child that moves under it.
    if (!_inverseValid) {
        _worldToLocal = glm::inverse(Matrix4(localToWorld));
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
            _localScale = scale / glm::max(glm::abs(parentScale), Vector3(1e-12f)) * glm::sign(parentScale);
        } else {
            _localPosition = position;
            _localRotation = rotation;
            _localScale = scale;
        }
    }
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
