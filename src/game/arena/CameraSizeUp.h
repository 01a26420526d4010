#pragma once

#include "engine/assets/FieldCodec.h"

namespace Korvo_Project {

// One step of the camera's zoom table: at exactly this player level the
// camera changes to this orthographic size.
struct CameraSizeUp {
    int Level = 0;
    float Size = 0.f;
};

}  // namespace Korvo_Project

// Designers write a step as { "Level": 5, "Size": 12 }.
template <>
struct engine::FieldCodec<Korvo_Project::CameraSizeUp> {
    static Resolver<Korvo_Project::CameraSizeUp> Decode(const Json& value, DecodeContext& context);
};
