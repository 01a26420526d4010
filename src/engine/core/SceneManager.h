#pragma once

#include <functional>

namespace engine {

// Scenes are built by index through registered builder functions. Loading a
// scene destroys every object not kept with DontDestroyOnLoad and then runs
// the builder. A load asked for during a frame happens at its end, so the
// caller's callback chain finishes on the old scene.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(int buildIndex, Builder builder);
    static void LoadScene(int buildIndex);
    static int ActiveSceneIndex();
    static bool HasPendingLoad();
    static void ProcessPendingLoad();
    static void Reset();
};

}  // namespace engine
