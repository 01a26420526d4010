#pragma once

#include <string>

namespace engine {

// What a player sees when broken content has stopped the game: the message
// on a dark screen above everything else, and how to leave. It is built in
// code from engine parts alone, so it shows whatever the content folder holds.
class ErrorScreen {
public:
    static void Show(const std::string& message);
    // A finger lifted this frame: the player tapped to leave.
    static bool TappedThisFrame();

    static constexpr int SORT_ORDER = 30000;
};

}  // namespace engine
