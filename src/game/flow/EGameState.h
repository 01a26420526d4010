/*
 * Names the states of the game scene and the callback type that requests one.
 */
#pragma once

#include <cstdint>
#include <functional>

namespace Korvo_Project {

enum class EGameState : std::int32_t {
    Unknown = 0,  // never registered
    Lobby = 1,
    InGame = 2,
};

using ChangeStateCallback = std::function<void(EGameState)>;

}  // namespace Korvo_Project
