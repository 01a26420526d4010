#include "game/arena/CameraSizeUp.h"

namespace engine {

Resolver<Korvo_Project::CameraSizeUp> FieldCodec<Korvo_Project::CameraSizeUp>::Decode(
    const Json& value, DecodeContext& context) {
    constexpr std::string_view expected = "a zoom step { \"Level\": whole number, \"Size\": number }";
    if (!value.is_object() || value.size() != 2 || !value.contains("Level") || !value.contains("Size")) {
        context.Fail(expected, value);
    }
    const Json& level = value.at("Level");
    const Json& size = value.at("Size");
    if (!level.is_number_integer() || !size.is_number()) context.Fail(expected, value);
    return Constant(Korvo_Project::CameraSizeUp{level.get<int>(), size.get<float>()});
}

}  // namespace engine
