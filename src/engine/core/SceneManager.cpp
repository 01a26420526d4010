/*
 * Swaps the contents of the one active scene by running the builder stored under an index. A load
 * outside a frame runs at once; during a frame it waits in g_pendingScene until
 * ProcessPendingLoad, where -1 means nothing is waiting.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::map<int, SceneManager::Builder>& Builders() {
    static std::map<int, SceneManager::Builder> builders;
    return builders;
}
int g_activeScene = -1;
int g_pendingScene = -1;

void LoadNow(int buildIndex) {
    // Looked up before anything is destroyed, so an unknown index leaves the current scene
    // untouched.
    const auto it = Builders().find(buildIndex);
    if (it == Builders().end()) {
        ErrorReport::Error("no scene is registered under build index " + std::to_string(buildIndex));
        return;
    }
    Scene& scene = Scene::Active();
    scene.DestroyAllButKept();
    scene.FreeDestroyed();
    // Set before the builder runs, so the builder already sees the new index.
    g_activeScene = buildIndex;
    it->second();
}
}  // namespace

void SceneManager::Register(int buildIndex, Builder builder) { Builders()[buildIndex] = std::move(builder); }

void SceneManager::LoadScene(int buildIndex) {
    if (Engine::Get().InFrame()) {
        // A later request in the same frame replaces an earlier one.
        g_pendingScene = buildIndex;
    } else {
        LoadNow(buildIndex);
    }
}

int SceneManager::ActiveSceneIndex() { return g_activeScene; }
bool SceneManager::HasPendingLoad() { return g_pendingScene >= 0; }

void SceneManager::ProcessPendingLoad() {
    if (g_pendingScene < 0) return;
    const int index = g_pendingScene;
    // Cleared first, so a request stored while this load runs is not lost.
    g_pendingScene = -1;
    Guarded("scene load", [index] { LoadNow(index); });
}

void SceneManager::Reset() {
    Builders().clear();
    g_activeScene = -1;
    g_pendingScene = -1;
}

}  // namespace engine
