#pragma once

#include <string_view>
#include <vector>

#include "engine/core/AffineRows.h"
#include "engine/core/DeferredLook.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/PooledAllocator.h"

namespace engine {

class GameObject;

// Placement of a scene object relative to its parent. Every scene object has
// exactly one; the parent/child tree of scene objects is the tree of their
// transforms. World values are computed on demand and cached until the local
// values of this transform or of one of its ancestors change.
//
// A change stamps the transform it happens to and nothing else: moving a
// fighter costs the same whatever hangs below it, and only the world values
// someone reads are ever brought up to date, by looking up the chain of
// parents. While nothing has changed anywhere since a transform was last
// read, reading it again costs no walk at all.
class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : _gameObject(owner) {}

    GameObject& GetGameObject() const { return _gameObject; }

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const {
        if (_checkedAt & kScaleLooked) _scaleLook->CatchUp();
        return _localScale;
    }
    // Inline: the animation stage sets thousands of joints a frame.
    void SetLocalPosition(const Vector3& position) {
        _localPosition = position;
        MarkLocalChanged();
    }
    void SetLocalRotation(const Quaternion& rotation) {
        _localRotation = rotation;
        MarkLocalChanged();
    }
    void SetLocalScale(const Vector3& scale) {
        _localScale = scale;
        MarkLocalChanged();
    }
    void SetLocalPositionAndRotation(const Vector3& position, const Quaternion& rotation) {
        _localPosition = position;
        _localRotation = rotation;
        MarkLocalChanged();
    }

    Vector3 Position() const;
    Quaternion Rotation() const;
    // The scale that the parent chain gives, ignoring skew.
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetPositionAndRotation(const Vector3& position, const Quaternion& rotation);

    Vector3 Forward() const { return Rotation() * Vector3(0, 0, 1); }
    Vector3 Up() const { return Rotation() * Vector3(0, 1, 0); }
    Vector3 Right() const { return Rotation() * Vector3(1, 0, 0); }

    Matrix4 LocalToWorld() const { return WorldRows().ToMatrix(); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }

    Transform* Parent() const { return _parent; }
    // Keeps the world placement when worldPositionStays, else the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    const PooledVector<Transform*>& Children() const { return _children; }
    std::size_t ChildCount() const { return _children.size(); }
    Transform* GetChild(std::size_t index) const { return _children[index]; }
    int SiblingIndex() const;
    void SetAsLastSibling();
    void SetSiblingIndex(int index);
    // A child path such as "Body/Weapon Mount"; "" or "." is this transform.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& Root();

    // Moves on whenever the world placement of this transform may have changed.
    std::uint64_t WorldVersion() const {
        WorldRows();
        return _worldStamp;
    }
    // Moves on whenever what lies below this transform may have changed: an
    // object attached, detached or reordered, switched on or off, or given a
    // component, anywhere in the subtree. Lets a component keep what it found
    // below itself for as long as the subtree stays the same.
    // By reference, so that a reader a few objects ahead can prefetch it.
    const std::uint64_t& TreeVersion() const { return _treeVersion; }

    // A look that writes this transform's scale only when it is read (null:
    // none). Whoever sets one takes it away again before it goes.
    void SetScaleLook(DeferredLook* look) {
        _scaleLook = look;
        // Either way the world value is checked again at its next read.
        _checkedAt = look ? kScaleLooked : 0;
    }
    // Deferred looks have aged: every world value cached before is checked
    // again at its next read, so that one below a driven scale catches up.
    static void NoteDeferredLooksAged() { ++s_changeStamp; }
    // The scale look's own write, once per ageing at most. Nothing below
    // this transform has been read since its look aged (reading it would
    // have caught the look up first), so no other cached world value needs
    // checking again: drawing a crowd of driven transforms keeps every
    // other transform's check of the frame.
    void SetLocalScaleFromLook(const Vector3& scale) {
        _localScale = scale;
        _localStamp = s_changeStamp;
    }

private:
    void MarkLocalChanged() { _localStamp = ++s_changeStamp; }
    // Moves the tree version of this transform and of every one above it.
    void MarkTreeChanged();
    // The check inline: most reads come right after another read of the
    // same frame (a version, then the matrix) and find the cache good.
    const AffineRows& WorldRows() const {
        return _checkedAt == s_changeStamp ? _localToWorld : UpdateWorldRows();
    }
    const AffineRows& UpdateWorldRows() const;
    // The newest own change along the chain of parents, whose world values
    // it brings up to date on the way.
    std::uint64_t ChainStamp() const;
    void RecomputeWorld(const AffineRows* parentToWorld) const;
    void DetachFromParent();
    void AttachToParent(Transform* parent);

    // Laid out by use: what a read of the world values checks and what a
    // change writes come first and together, the rarely touched rest last.
    // The hot fields fit in two cache lines, and a scene object places
    // its transform so that they start on a line (see GameObject): a crowd's
    // transforms cost two lines each a frame.
    // Set in _checkedAt while a look drives the scale: it never matches a
    // stamp, so every read of the world value asks the look first, and a
    // transform without one tells so from the line its check reads anyway.
    static constexpr std::uint64_t kScaleLooked = std::uint64_t{1} << 63;
    static inline std::uint64_t s_changeStamp = 0;  // every change anywhere takes the next stamp
    static inline std::uint64_t s_treeEdits = 0;    // every subtree edit anywhere takes the next one
    Transform* _parent = nullptr;
    mutable std::uint64_t _checkedAt = 0;   // s_changeStamp when the cache was last known good (+ kScaleLooked)
    mutable std::uint64_t _worldStamp = 0;  // the newest own change along the chain, when cached
    std::uint64_t _localStamp = ++s_changeStamp;  // this transform's last own change
    Quaternion _localRotation{1.f, 0.f, 0.f, 0.f};
    Vector3 _localPosition{0.f};
    Vector3 _localScale{1.f};
    mutable AffineRows _localToWorld;
    mutable bool _inverseValid = false;
    GameObject& _gameObject;
    PooledVector<Transform*> _children;
    std::uint64_t _treeVersion = ++s_treeEdits;
    mutable Matrix4 _worldToLocal{1.f};
    DeferredLook* _scaleLook = nullptr;

    friend class GameObject;
    friend class Template;
    friend class Scene;
};

}  // namespace engine
