/*
 * Decodes one zoom step from JSON, accepting an object with exactly the keys Level and Size; the
 * count of 2 refuses extra keys.
 */
#include "game/arena/CameraSizeUp.h"

namespace engine {

Resolver<Korvo_Project::CameraSizeUp> FieldCodec<Korvo_Project::CameraSizeUp>::Decode(
    const Json& value, DecodeContext& context) {
    constexpr std::string_view expected = "a zoom step { \"Level\": whole number, \"Size\": number }";
    if (!value.is_object() || value.size() != 2 || !value.contains("Level") || !value.contains("Size")) {
        context.Fail(expected, value);
    }
    // The name is extended so that a bad number is reported under its own key, then restored for
    // whoever uses the context next.
    const std::string field = context.Field();
    context.SetField(field + ".Level");
    const int level = ReadWholeNumber<int>(value.at("Level"), context);
    context.SetField(field + ".Size");
    const float size = ReadFloat(value.at("Size"), context);
    context.SetField(field);
    return Constant(Korvo_Project::CameraSizeUp{level, size});
}

}  // namespace engine
