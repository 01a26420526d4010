#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/DecodeContext.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace engine {

class Template;

// Loads designer content by resource path and keeps it for the rest of the
// run. What is loaded depends on the kind asked for:
//   a component type   -> that component on the root of a template's prototype
//   GameObject         -> a template's prototype root
//   a DataAsset type   -> the data asset record
//   TextAsset          -> the file's raw text
//   anything else      -> whatever the loader registered for that type makes
// A missing or broken file prints one error naming the file (and the field)
// and gives null.
class AssetStore {
public:
    template <class T>
    static T* Load(std::string_view path) {
        try {
            return &LoadOrThrow<T>(path);
        } catch (const std::exception& e) {
            Report(e);
            return nullptr;
        }
    }

    // Like Load, but failure throws a ContentError that also names the file
    // and field of `context`, the content that asked for the asset.
    template <class T>
    static T& Require(std::string_view path, const DecodeContext& context);

    template <class T>
    static T& LoadOrThrow(std::string_view path) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return PrototypeRoot(LoadTemplateOrThrow(path));
        } else if constexpr (std::is_base_of_v<Component, T>) {
            GameObject& root = PrototypeRoot(LoadTemplateOrThrow(path));
            if (T* component = root.GetComponent<T>()) return *component;
            ThrowMissingComponent(path, typeid(T).name());
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            DataAsset& asset = LoadDataAssetOrThrow(path);
            if (T* typed = dynamic_cast<T*>(&asset)) return *typed;
            ThrowWrongKind(path, typeid(T).name());
        } else if constexpr (std::is_same_v<T, TextAsset>) {
            return LoadTextOrThrow(path);
        } else if constexpr (std::is_same_v<T, Template>) {
            return LoadTemplateOrThrow(path);
        } else {
            return *static_cast<T*>(LoadCustomOrThrow(typeid(T), path));
        }
    }

    template <class T>
    using Loader = std::function<std::unique_ptr<T>(const Json& document, DecodeContext& context)>;

    // Teaches the store to make a kind of asset from its JSON document.
    template <class T>
    static void RegisterLoader(Loader<T> loader) {
        RegisterErasedLoader(typeid(T), [loader](const Json& document, DecodeContext& context) {
            return std::shared_ptr<void>(loader(document, context).release(),
                                         [](void* p) { delete static_cast<T*>(p); });
        });
    }

    // A clone of a template under `parent` (or at the root), with the
    // template's local placement taken relative to the parent.
    static GameObject& Instantiate(const Template& source, Transform* parent);
    // A clone of the template that `origin` belongs to; returns the clone's
    // matching component. Throws NullArgumentError when origin is null.
    template <class T>
    static T* Instantiate(const T* origin, Transform* parent) {
        if (!origin) throw NullArgumentError("Instantiate was given no object to clone");
        GameObject& clone = CloneOwnerOf(*origin, parent);
        return static_cast<T*>(MatchingComponent(*origin, clone));
    }
    static GameObject* Instantiate(const GameObject* origin, Transform* parent);

    // The parsed JSON of a content file (cached).
    static const Json& Document(std::string_view path);
    // A content file's text as JSON, as Document reads every file: refused
    // (a ContentError naming `file`) when it nests too deep, does not parse
    // or holds a number no reader can take as it stands.
    static Json ParseDocument(const std::string& file, std::string_view text);
    // A data asset record from its document, fields read and rules checked.
    static std::unique_ptr<DataAsset> DecodeDataAsset(const Json& document, const std::string& file);
    // The resource paths of every content file read so far, in order of path.
    static std::vector<std::string> LoadedPaths();
    // Forgets everything loaded (tests switch content roots).
    static void Clear();

private:
    static Template& LoadTemplateOrThrow(std::string_view path);
    static DataAsset& LoadDataAssetOrThrow(std::string_view path);
    static TextAsset& LoadTextOrThrow(std::string_view path);
    static void* LoadCustomOrThrow(std::type_index type, std::string_view path);
    static void RegisterErasedLoader(std::type_index type,
                                     std::function<std::shared_ptr<void>(const Json&, DecodeContext&)> loader);
    static GameObject& PrototypeRoot(Template& source);
    static GameObject& CloneOwnerOf(const Component& origin, Transform* parent);
    static Component* MatchingComponent(const Component& origin, GameObject& clone);
    [[noreturn]] static void ThrowMissingComponent(std::string_view path, const char* type);
    [[noreturn]] static void ThrowWrongKind(std::string_view path, const char* type);
    static void Report(const std::exception& e);
};

template <class T>
T& AssetStore::Require(std::string_view path, const DecodeContext& context) {
    try {
        return LoadOrThrow<T>(path);
    } catch (const std::exception& e) {
        context.Fail(std::string("could not load '") + std::string(path) + "' (" + e.what() + ")");
    }
}

}  // namespace engine
