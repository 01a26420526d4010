#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/DecodeContext.h"
#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

// Gives a field's value for one template instance. Plain values give the
// same value every time; references to objects of the same template look
// them up in the instance being built.
template <class V>
using Resolver = std::function<V(const InstanceContext&)>;

// How designer JSON becomes a member of type V. Specialise it beside a type
// to make that type usable as a designer field:
//     template <> struct FieldCodec<Curve> {
//         static Resolver<Curve> Decode(const Json& value, DecodeContext& context);
//     };
template <class V, class Enable = void>
struct FieldCodec;

template <class V>
Resolver<V> Constant(V value) {
    return [value = std::move(value)](const InstanceContext&) { return value; };
}

template <>
struct FieldCodec<bool> {
    static Resolver<bool> Decode(const Json& value, DecodeContext& context) {
        if (!value.is_boolean()) context.Fail("true or false", value);
        return Constant(value.get<bool>());
    }
};

// A whole number that fits V; one that would wrap (4294967311 for a 32-bit
// int) is refused, naming the range.
template <class V>
V ReadWholeNumber(const Json& value, DecodeContext& context) {
    using Limits = std::numeric_limits<V>;
    const std::string expected =
        "a whole number from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max());
    if (!value.is_number_integer()) context.Fail(expected, value);
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())) context.Fail(expected, value);
    } else {
        const auto number = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<V>) {
            if (number < 0) context.Fail(expected, value);
        } else if (number < static_cast<std::int64_t>(Limits::min()) ||
                   number > static_cast<std::int64_t>(Limits::max())) {
            context.Fail(expected, value);
        }
    }
    return value.get<V>();
}

// A finite number that a float holds (1e39 would not).
float ReadFloat(const Json& value, DecodeContext& context);

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_integral_v<V> && !std::is_same_v<V, bool>>> {
    static Resolver<V> Decode(const Json& value, DecodeContext& context) {
        return Constant(ReadWholeNumber<V>(value, context));
    }
};

template <>
struct FieldCodec<float> {
    static Resolver<float> Decode(const Json& value, DecodeContext& context) {
        return Constant(ReadFloat(value, context));
    }
};

template <class V>
struct FieldCodec<V, std::enable_if_t<std::is_enum_v<V>>> {
    static Resolver<V> Decode(const Json& value, DecodeContext& context) {
        return Constant(static_cast<V>(ReadWholeNumber<std::underlying_type_t<V>>(value, context)));
    }
};

template <>
struct FieldCodec<std::string> {
    static Resolver<std::string> Decode(const Json& value, DecodeContext& context) {
        if (!value.is_string()) context.Fail("a string", value);
        return Constant(value.get<std::string>());
    }
};

// Reads [x, y, ...] with exactly `count` numbers.
void ReadNumbers(const Json& value, DecodeContext& context, float* out, int count);

template <>
struct FieldCodec<Vector2> {
    static Resolver<Vector2> Decode(const Json& value, DecodeContext& context) {
        Vector2 v;
        ReadNumbers(value, context, &v.x, 2);
        return Constant(v);
    }
};

template <>
struct FieldCodec<Vector3> {
    static Resolver<Vector3> Decode(const Json& value, DecodeContext& context) {
        Vector3 v;
        ReadNumbers(value, context, &v.x, 3);
        return Constant(v);
    }
};

template <>
struct FieldCodec<Vector4> {
    static Resolver<Vector4> Decode(const Json& value, DecodeContext& context) {
        Vector4 v;
        ReadNumbers(value, context, &v.x, 4);
        return Constant(v);
    }
};

// Rotations are written as Euler angles in degrees: [x, y, z].
template <>
struct FieldCodec<Quaternion> {
    static Resolver<Quaternion> Decode(const Json& value, DecodeContext& context) {
        Vector3 degrees;
        ReadNumbers(value, context, &degrees.x, 3);
        return Constant(Rotation::Euler(degrees));
    }
};

// Colours are "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
Color DecodeColor(const Json& value, DecodeContext& context);

template <>
struct FieldCodec<Color> {
    static Resolver<Color> Decode(const Json& value, DecodeContext& context) {
        return Constant(DecodeColor(value, context));
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static Resolver<std::vector<E>> Decode(const Json& value, DecodeContext& context) {
        if (!value.is_array()) context.Fail("a list", value);
        std::vector<Resolver<E>> elements;
        const std::string field = context.Field();
        for (std::size_t i = 0; i < value.size(); ++i) {
            context.SetField(field + "[" + std::to_string(i) + "]");
            elements.push_back(FieldCodec<E>::Decode(value[i], context));
        }
        context.SetField(field);
        return [elements](const InstanceContext& instance) {
            std::vector<E> out;
            out.reserve(elements.size());
            for (const auto& element : elements) out.push_back(element(instance));
            return out;
        };
    }
};

// The object of the template at a child path ("Body/Weapon Mount"; "" is the root).
int DecodeChildPath(const Json& value, DecodeContext& context);

template <class T>
T* ResolveInInstance(const InstanceContext& instance, int index) {
    GameObject* object = instance.nodes[static_cast<std::size_t>(index)];
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else if constexpr (std::is_same_v<T, Transform>) {
        return &object->GetTransform();
    } else {
        return object->GetComponent<T>();
    }
}

// A pointer field. Inside a template, a scene object, transform or component
// is named by child path within the same template. Anything else (and, in a
// data asset, a component too: a template's root component) is another asset,
// named by resource path. "" or null leaves it empty.
template <class T>
struct FieldCodec<T*> {
    static Resolver<T*> Decode(const Json& value, DecodeContext& context) {
        constexpr bool isSceneType =
            std::is_base_of_v<Component, T> || std::is_same_v<T, Transform> || std::is_same_v<T, GameObject>;
        if (value.is_null()) return Constant<T*>(nullptr);
        if constexpr (isSceneType) {
            if (context.InTemplate()) {
                const int index = DecodeChildPath(value, context);
                const std::string file = context.File();
                const std::string field = context.Field();
                return [index, file, field](const InstanceContext& instance) {
                    T* target = ResolveInInstance<T>(instance, index);
                    if (!target) {
                        DecodeContext failed(file, true);
                        failed.SetField(field);
                        failed.Fail("the object at that child path lacks the component the field needs");
                    }
                    return target;
                };
            }
        }
        if (!value.is_string()) context.Fail("a resource path", value);
        if (value.get<std::string>().empty()) return Constant<T*>(nullptr);
        T* asset = &AssetStore::Require<T>(value.get<std::string>(), context);
        return Constant(asset);
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static Resolver<Ref<T>> Decode(const Json& value, DecodeContext& context) {
        Resolver<T*> pointer = FieldCodec<T*>::Decode(value, context);
        return [pointer](const InstanceContext& instance) { return Ref<T>(pointer(instance)); };
    }
};

}  // namespace engine
