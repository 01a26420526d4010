#pragma once

namespace Korvo_Project {

// Everything the screens and states load, loaded once when the game starts:
// a broken content folder stops the game in its first second with an error
// naming the culprit, not in the middle of a match. After the check nothing
// the game loads is new to the asset store.
class GameContent {
public:
    // Throws the first ContentError found.
    static void Check();
};

}  // namespace Korvo_Project
