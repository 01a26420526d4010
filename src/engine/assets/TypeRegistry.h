#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "engine/assets/DecodeContext.h"
#include "engine/assets/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {

// Writes one decoded designer value into one member of a fresh object.
using FieldApplier = std::function<void(void* object, const InstanceContext& instance)>;

struct FieldInfo {
    std::string name;
    std::function<FieldApplier(const Json& value, DecodeContext& context)> compile;
    // Content must set it: a template or record that leaves it out, or whose
    // reference finds nothing (an empty list, a list with an empty entry),
    // is refused.
    bool required = false;
};

// A component or data asset type that content may name, with its designer fields.
struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::unique_ptr<DataAsset>()> createDataAsset;
    bool hasUpdate = false;
    bool hasStart = false;
    std::vector<FieldInfo> fields;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // Refuses a component entry or record's fields (`values`) that leave out
    // a required field, naming it; `prefix` leads the field's name.
    void CheckRequired(const Json& values, DecodeContext& context, const std::string& prefix) const;
};

namespace detail {

template <class V>
bool IsEmptyReference(const V& value) {
    if constexpr (std::is_pointer_v<V>) {
        return value == nullptr;
    } else if constexpr (requires { value.Get(); }) {
        return value.Get() == nullptr;
    } else if constexpr (requires { value.empty(); value.begin(); }) {
        if (value.empty()) return true;
        for (const auto& element : value) {
            if (IsEmptyReference(element)) return true;
        }
        return false;
    } else {
        return false;
    }
}

[[noreturn]] void FailEmptyReference(const std::string& file, const std::string& field);

}  // namespace detail

// Handed to a type's static DescribeFields(engine::Fields<T>&), which lists
// its designer fields once: f.Add("_speed", &Mover::_speed). A reference the
// type cannot work without is listed with Require instead, so that content
// leaving it out is refused when it loads rather than crashing when used.
template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : _info(info) {}

    template <class V, class C>
    Fields& Add(std::string name, V C::*member) {
        return Describe(std::move(name), member, false);
    }
    template <class V, class C>
    Fields& Require(std::string name, V C::*member) {
        return Describe(std::move(name), member, true);
    }

private:
    template <class V, class C>
    Fields& Describe(std::string name, V C::*member, bool required) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or one of its bases");
        const auto compile = [member, required](const Json& value, DecodeContext& context) -> FieldApplier {
            Resolver<V> resolve = FieldCodec<V>::Decode(value, context);
            if (!required) {
                return [member, resolve](void* object, const InstanceContext& instance) {
                    static_cast<T*>(object)->*member = resolve(instance);
                };
            }
            return [member, resolve, file = context.File(), field = context.Field()](
                       void* object, const InstanceContext& instance) {
                V resolved = resolve(instance);
                if (detail::IsEmptyReference(resolved)) detail::FailEmptyReference(file, field);
                static_cast<T*>(object)->*member = std::move(resolved);
            };
        };
        _info.fields.push_back({std::move(name), compile, required});
        return *this;
    }

    TypeInfo& _info;
};

class TypeRegistry {
public:
    template <class T>
    static void RegisterComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = Add(std::move(name));
        info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        info.hasUpdate = detail::OverridesUpdate<T>();
        info.hasStart = detail::OverridesStart<T>();
        Describe<T>(info);
    }

    template <class T>
    static void RegisterDataAsset(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        TypeInfo& info = Add(std::move(name));
        info.createDataAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
        Describe<T>(info);
    }

    static const TypeInfo* Find(std::string_view name);

private:
    template <class T>
    static void Describe(TypeInfo& info) {
        if constexpr (requires(Fields<T>& f) { T::DescribeFields(f); }) {
            Fields<T> fields(info);
            T::DescribeFields(fields);
        }
    }
    static TypeInfo& Add(std::string name);
};

}  // namespace engine
