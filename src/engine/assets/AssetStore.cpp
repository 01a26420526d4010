/*
 * Turns resource paths into loaded assets and keeps one copy of each in a single static cache. A
 * typed load looks in its own map first, then reads the text, parses it to JSON, decodes it and
 * stores the result only once decoding has succeeded. A file that fails to load therefore throws a
 * ContentError and is tried again on the next request. Cloning works backwards from a prototype
 * object to the template that owns it, through a side table filled when the template loads.
 */
#include "engine/assets/AssetStore.h"

#include <cxxabi.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/assets/ContentRoot.h"
#include "engine/assets/Template.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/JsonLimits.h"

namespace engine {
namespace {

// The deepest template of ours nests a dozen levels; a file beyond this is
// refused before parsing, so nothing that walks it can run out of stack.
constexpr std::size_t kMaxContentDepth = 64;

// References into these maps are handed to callers, which works because a std::map does not move
// its entries when others are added. std::less<> lets a string_view be looked up without building
// a string first.
struct Cache {
    std::map<std::string, Json, std::less<>> documents;
    std::map<std::string, std::string, std::less<>> texts;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> dataAssets;
    std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> textAssets;
    // Keyed by type as well as path, so one file can be loaded as two kinds of asset. The
    // shared_ptr<void> carries the deleter that knows the real type.
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> custom;
    // Keys are prototype roots and values are raw pointers to templates owned by the map above, so
    // an entry must not outlive its template.
    std::map<const GameObject*, Template*> prototypeOwners;
    std::set<std::string, std::less<>> loading;  // guards against assets that need themselves
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

// Kept apart from the Cache so that Clear leaves the registered loaders in place. Being a local
// static, it is built on first use, so a registration made during static initialisation finds it
// ready.
std::map<std::type_index, std::function<std::shared_ptr<void>(const Json&, DecodeContext&)>>& Loaders() {
    static std::map<std::type_index, std::function<std::shared_ptr<void>(const Json&, DecodeContext&)>> loaders;
    return loaders;
}

// The demangler allocates its result with malloc, so the text is copied before it is freed. On
// failure the raw name is used, and freeing null does nothing.
std::string Demangle(const char* name) {
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = status == 0 && readable ? readable : name;
    std::free(readable);
    return result;
}

// A refused path and a file that cannot be opened give different errors. Only successful reads are
// cached, and an empty file gives an empty text.
const std::string& ReadText(std::string_view path) {
    Cache& cache = TheCache();
    if (const auto it = cache.texts.find(path); it != cache.texts.end()) return it->second;
    const auto file = ContentRoot::FileFor(path);
    if (!file) throw ContentError("'" + std::string(path) + "' is not a resource path inside the content folder");
    std::ifstream in(*file, std::ios::binary);
    if (!in) throw ContentError(ContentRoot::DisplayName(path) + ": no such file");
    std::ostringstream text;
    text << in.rdbuf();
    return cache.texts.emplace(std::string(path), text.str()).first->second;
}

// Marks an asset as being loaded for the length of one scope.
class LoadingGuard {
public:
    // When the path is already in the set this throws before the guard is complete, so its
    // destructor does not run and the outer guard's entry stays. If A needs B and B needs A, the
    // second insert of A fails here. Paths are compared without regard to the kind of asset.
    explicit LoadingGuard(std::string_view path) : _path(path) {
        if (!TheCache().loading.insert(_path).second) {
            throw ContentError(ContentRoot::DisplayName(path) + ": the asset refers back to itself");
        }
    }
    ~LoadingGuard() { TheCache().loading.erase(_path); }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;

private:
    std::string _path;
};

}  // namespace

// The text stays cached even when parsing fails, so a second request parses the same text again
// without touching the disk.
const Json& AssetStore::Document(std::string_view path) {
    Cache& cache = TheCache();
    if (const auto it = cache.documents.find(path); it != cache.documents.end()) return it->second;
    Json document = ParseDocument(ContentRoot::DisplayName(path), ReadText(path));
    return cache.documents.emplace(std::string(path), std::move(document)).first->second;
}

Json AssetStore::ParseDocument(const std::string& file, std::string_view text) {
    // Measured on the raw text, because the parse itself must not meet the excessive depth.
    if (JsonNestingDepth(text) > kMaxContentDepth) {
        throw ContentError(file + ": nested deeper than " + std::to_string(kMaxContentDepth) + " levels");
    }
    // The last argument turns exceptions off, so a fault comes back as a discarded value.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded()) {
        // Parse again with exceptions on to get the position of the fault.
        try {
            [[maybe_unused]] const Json again = Json::parse(text);
        } catch (const Json::exception& e) {  // a syntax error, or a number beyond a double
            // Without the library's "[json.exception.parse_error.101]" prefix.
            const std::string_view what = e.what();
            const std::size_t start = what.find("] ");
            const std::string_view reason = start == std::string_view::npos ? what : what.substr(start + 2);
            throw ContentError(file + ": not valid JSON (" + std::string(reason) + ")");
        }
        throw ContentError(file + ": not valid JSON");
    }
    // Every reader may then take any number as a float or an int safely.
    if (const auto unfit = FindUnfitNumber(document)) {
        throw ContentError(file + ": field '" + unfit->where + "': " + unfit->problem);
    }
    return document;
}

// The cache is checked before the guard is taken, so a finished template can be requested freely
// while others load. Only a template still under construction counts as a loop.
Template& AssetStore::LoadTemplateOrThrow(std::string_view path) {
    Cache& cache = TheCache();
    if (const auto it = cache.templates.find(path); it != cache.templates.end()) return *it->second;
    LoadingGuard guard(path);
    auto loaded = std::make_unique<Template>(std::string(path), Document(path));
    // Taken before the unique_ptr is moved into the map; the move changes the owner, not the
    // address of the template.
    Template& result = *loaded;
    cache.prototypeOwners[&loaded->Prototype()] = &result;
    cache.templates.emplace(std::string(path), std::move(loaded));
    return result;
}

DataAsset& AssetStore::LoadDataAssetOrThrow(std::string_view path) {
    Cache& cache = TheCache();
    if (const auto it = cache.dataAssets.find(path); it != cache.dataAssets.end()) return *it->second;
    LoadingGuard guard(path);
    std::unique_ptr<DataAsset> asset = DecodeDataAsset(Document(path), ContentRoot::DisplayName(path));
    return *cache.dataAssets.emplace(std::string(path), std::move(asset)).first->second;
}

// Checks run in order: the type, each given field, stray top-level keys, missing required fields,
// then the record's own Validate, which can therefore count on its fields being filled in.
std::unique_ptr<DataAsset> AssetStore::DecodeDataAsset(const Json& document, const std::string& file) {
    DecodeContext context(file, false);
    // The order of the tests matters: indexing a const value by key is only valid on an object
    // that has that key.
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
        context.Fail("a data asset: an object with a \"type\" and its \"fields\"", document);
    }
    const std::string typeName = document["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    // A type that is registered but has no data asset factory gets the same error as an unknown
    // name.
    if (!type || !type->createDataAsset) context.Fail("a known data asset type", document["type"]);
    std::unique_ptr<DataAsset> asset = type->createDataAsset();
    const auto fields = document.find("fields");
    if (fields != document.end()) {
        if (!fields->is_object()) context.Fail("'fields' to be an object", *fields);
        // A data asset has no template objects around it, so its setters get an empty node list.
        const InstanceContext none{};
        for (const auto& [key, value] : fields->items()) {
            context.SetField(key);
            const FieldInfo* field = type->FindField(key);
            if (!field) context.Fail("a field of " + typeName);
            // compile decodes the value and returns a setter, which is applied to the new record
            // at once.
            field->compile(value, context)(asset.get(), none);
        }
    }
    for (const auto& [key, value] : document.items()) {
        if (key != "type" && key != "fields") {
            // Cleared so that the error is not pinned on the last field read above.
            context.SetField("");
            context.Fail("'" + key + "' is not a key of a data asset (its values go under \"fields\")");
        }
    }
    // A document without "fields" is checked as an empty object, so its required fields are still
    // reported as missing.
    type->CheckRequired(fields != document.end() ? *fields : Json::object(), context, "");
    context.SetField("");
    asset->Validate(context);
    return asset;
}

// Needs no loading guard, since raw text is not decoded and so cannot ask for another asset.
TextAsset& AssetStore::LoadTextOrThrow(std::string_view path) {
    Cache& cache = TheCache();
    if (const auto it = cache.textAssets.find(path); it != cache.textAssets.end()) return *it->second;
    auto asset = std::make_unique<TextAsset>(ReadText(path));
    return *cache.textAssets.emplace(std::string(path), std::move(asset)).first->second;
}

// The caller casts the result back to the type whose type_index it passed, so the loader found
// here must be the one registered under that same type.
void* AssetStore::LoadCustomOrThrow(std::type_index type, std::string_view path) {
    Cache& cache = TheCache();
    const auto key = std::make_pair(type, std::string(path));
    if (const auto it = cache.custom.find(key); it != cache.custom.end()) return it->second.get();
    const auto loader = Loaders().find(type);
    if (loader == Loaders().end()) {
        throw ContentError("no loader knows how to make a " + Demangle(type.name()) + " (asked for '" +
                           std::string(path) + "')");
    }
    LoadingGuard guard(path);
    DecodeContext context(ContentRoot::DisplayName(path), false);
    std::shared_ptr<void> asset = loader->second(Document(path), context);
    void* raw = asset.get();
    cache.custom.emplace(key, std::move(asset));
    return raw;
}

// Registering a type again replaces its loader, but assets already cached are kept as they are.
void AssetStore::RegisterErasedLoader(std::type_index type,
                                      std::function<std::shared_ptr<void>(const Json&, DecodeContext&)> loader) {
    Loaders()[type] = std::move(loader);
}

GameObject& AssetStore::PrototypeRoot(Template& source) { return source.Prototype(); }

GameObject& AssetStore::Instantiate(const Template& source, Transform* parent) { return source.Instantiate(parent); }

// Accepts only the prototype's root object. A child of a prototype, or a clone in the scene, is
// not a key of the table and is refused.
GameObject* AssetStore::Instantiate(const GameObject* origin, Transform* parent) {
    if (!origin) throw NullArgumentError("Instantiate was given no object to clone");
    const auto owner = TheCache().prototypeOwners.find(origin);
    if (owner == TheCache().prototypeOwners.end()) {
        throw NullArgumentError("only a loaded template can be cloned ('" + origin->Name() + "' is not one)");
    }
    return &owner->second->Instantiate(parent);
}

// The component may sit on any object of the prototype, so the search climbs to the root, which is
// what the table is keyed by. The whole template is cloned, not just the owner.
GameObject& AssetStore::CloneOwnerOf(const Component& origin, Transform* parent) {
    const GameObject& owner = origin.GetGameObject();
    const Transform& root = const_cast<GameObject&>(owner).GetTransform().Root();
    const auto found = TheCache().prototypeOwners.find(&root.GetGameObject());
    if (found == TheCache().prototypeOwners.end()) {
        throw NullArgumentError("only a component of a loaded template can be cloned");
    }
    return found->second->Instantiate(parent);
}

// Finds the counterpart by position: the owner's index in the template picks the object, and the
// component's slot picks the component. This depends on the clone keeping the template's order of
// children and components.
Component* AssetStore::MatchingComponent(const Component& origin, GameObject& clone) {
    const GameObject& owner = origin.GetGameObject();
    const Transform& root = const_cast<GameObject&>(owner).GetTransform().Root();
    const Template& source = *TheCache().prototypeOwners.at(&root.GetGameObject());
    const int index = source.PrototypeIndexOf(owner);
    // Template order is the pre-order of the clone's tree.
    std::vector<GameObject*> order;
    std::vector<Transform*> stack{&clone.GetTransform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        order.push_back(&t->GetGameObject());
        // Children go on in reverse so that the first one comes off first. For a root R with
        // children A and B, where A has a child C, the order is R, A, C, B, and index 2 gives C.
        for (auto it = t->Children().rbegin(); it != t->Children().rend(); ++it) stack.push_back(*it);
    }
    GameObject& match = *order.at(static_cast<std::size_t>(index));
    const auto& components = owner.Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
        // Compared by address, so two components of the same type on one object are told apart.
        if (components[i].get() == &origin) return match.Components().at(i).get();
    }
    return nullptr;
}

void AssetStore::ThrowMissingComponent(std::string_view path, const char* type) {
    throw ContentError(ContentRoot::DisplayName(path) + ": the template's root has no " + Demangle(type));
}

void AssetStore::ThrowWrongKind(std::string_view path, const char* type) {
    throw ContentError(ContentRoot::DisplayName(path) + ": expected a data asset of type " + Demangle(type));
}

void AssetStore::Report(const std::exception& e) { ErrorReport::Error(e.what()); }

// Files of every kind pass through the text cache, so its keys are the full list. A file that was
// read but failed to parse is in it too.
std::vector<std::string> AssetStore::LoadedPaths() {
    std::vector<std::string> paths;
    for (const auto& [path, text] : TheCache().texts) paths.push_back(path);
    return paths;
}

// References and pointers handed out earlier are dead after this. The owner table goes first
// because it points into the templates.
void AssetStore::Clear() {
    Cache& cache = TheCache();
    cache.prototypeOwners.clear();
    cache.custom.clear();
    cache.textAssets.clear();
    cache.dataAssets.clear();
    cache.templates.clear();
    cache.texts.clear();
    cache.documents.clear();
}

}  // namespace engine
