/*
 * Keeps one shared list of type descriptions, through which content names are turned into
 * factories and field decoders. Registration gets an entry from Add and fills it in; the lookups
 * then search by exact name and return null when nothing matches.
 */
#include "engine/assets/TypeRegistry.h"

#include <deque>

namespace engine {
namespace {
// A deque keeps every TypeInfo at its address while more are added.
std::deque<TypeInfo>& Types() {
    static std::deque<TypeInfo> types;
    return types;
}
}  // namespace

void detail::FailEmptyReference(const std::string& file, const std::string& field) {
    DecodeContext context(file, true);
    context.SetField(field);
    context.Fail("names nothing; the component needs it");
}

void TypeInfo::CheckRequired(const Json& values, DecodeContext& context, const std::string& prefix) const {
    for (const FieldInfo& field : fields) {
        if (!field.required) continue;
        // Only the key's presence counts: a null value passes and is left to the empty-reference
        // check made when the field is applied.
        if (values.contains(field.name)) continue;
        context.SetField(prefix + field.name);
        context.Fail("is missing; " + name + " needs it");
    }
}

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields) {
        if (field.name == fieldName) return &field;
    }
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name) {
    for (TypeInfo& info : Types()) {
        if (info.name == name) {
            // Overwriting in place keeps TypeInfo pointers valid, but not FieldInfo pointers into
            // the old field list.
            info = TypeInfo{};  // registering again replaces the old description
            info.name = std::move(name);
            return info;
        }
    }
    Types().push_back(TypeInfo{});
    Types().back().name = std::move(name);
    return Types().back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    for (const TypeInfo& info : Types()) {
        if (info.name == name) return &info;
    }
    return nullptr;
}

}  // namespace engine
