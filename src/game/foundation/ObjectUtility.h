#pragma once

#include <string>
#include <string_view>

#include "engine/assets/AssetStore.h"

namespace Korvo_Project {

// The game's one road to loading assets by resource path and cloning templates.
class ObjectUtility {
public:
    // The asset of kind T at path. When nothing of that kind is stored there
    // it throws a ContentError naming the resource path, the file and what is
    // wrong: the calling operation stops, and so does the game.
    template <class T>
    static T* Load(std::string_view path) {
        try {
            return &engine::AssetStore::LoadOrThrow<T>(path);
        } catch (const std::exception& e) {
            throw engine::ContentError("could not load \"" + std::string(path) + "\": " + e.what());
        }
    }

    // A clone of origin's template under parent (or at the root), placed at
    // the template's local offset from the parent. Throws when origin is null,
    // which stops the calling operation.
    template <class T>
    static T* Instantiate(const T* origin, engine::Transform* parent) {
        return engine::AssetStore::Instantiate(origin, parent);
    }

    template <class T>
    static T* LoadAndInstantiate(std::string_view path, engine::Transform* parent) {
        return Instantiate(Load<T>(path), parent);
    }
};

}  // namespace Korvo_Project
