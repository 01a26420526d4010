#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/foundation/IObjectPool.h"
#include "game/foundation/ObjectUtility.h"

namespace Korvo_Project {

// Reusable clones of one template: cloned up front, then only handed out and
// taken back. When every item is out, the next Get clones ten more.
template <class T>
class ObjectPool {
    static_assert(std::is_base_of_v<IObjectPool, T> && std::is_base_of_v<engine::Component, T>);

public:
    static constexpr int GROWTH_STEP = 10;

    // Throws (through ObjectUtility::Load) a ContentError when nothing of
    // kind T is stored at path.
    ObjectPool(int capacity, std::string path, engine::Transform* parent)
        : _originItem(ObjectUtility::Load<T>(path)), _parent(parent) {
        _pool.reserve(static_cast<std::size_t>(capacity > 0 ? capacity : 0));
        for (int i = 0; i < capacity; ++i) CreateItem();
    }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // Never null: the pool grows instead.
    T* Get() {
        if (Available() == 0) {
            for (int i = 0; i < GROWTH_STEP; ++i) CreateItem();
        }
        T* item = PopFront();
        item->OnGet();
        return item;
    }

    // Every item the pool ever made gets OnReturn and is destroyed, also those
    // still handed out. The pool cannot be used afterwards.
    void Release() {
        for (engine::Ref<T>& ref : _items) {
            if (T* item = ref.Get()) {
                item->OnReturn();
                engine::Destroy(item->GO());
            }
        }
        _items.clear();
        _items.shrink_to_fit();
        _pool.clear();
        _pool.shrink_to_fit();
        _head = 0;
        _count = 0;
    }

    std::size_t CreatedCount() const { return _items.size(); }
    std::size_t Available() const { return _count; }

private:
    void CreateItem() {
        T* item = ObjectUtility::Instantiate(_originItem, _parent);
        item->OnCreate([this, item] { Return(item); });
        PushBack(item);
        _items.emplace_back(item);
    }

    void Return(T* item) {
        item->OnReturn();
        PushBack(item);
    }

    // A ring buffer: first in, first out, and no allocation once it has grown
    // to the number of items.
    void PushBack(T* item) {
        if (_count == _pool.size()) {
            std::vector<T*> grown;
            grown.reserve(_pool.size() * 2 + GROWTH_STEP);
            for (std::size_t i = 0; i < _count; ++i) grown.push_back(_pool[(_head + i) % _pool.size()]);
            grown.resize(grown.capacity(), nullptr);
            _pool.swap(grown);
            _head = 0;
        }
        _pool[(_head + _count) % _pool.size()] = item;
        ++_count;
    }

    T* PopFront() {
        T* item = _pool[_head];
        _head = (_head + 1) % _pool.size();
        --_count;
        return item;
    }

    std::vector<engine::Ref<T>> _items;
    std::vector<T*> _pool;
    std::size_t _head = 0;
    std::size_t _count = 0;
    T* _originItem;
    engine::Transform* _parent;
};

}  // namespace Korvo_Project
