#include "game/Game.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace Korvo_Project {
namespace {

void BuildLoadingScene() { engine::GameObject::Create("LoadingView"); }

void BuildGameScene() { engine::GameObject::Create("GameFlowManager"); }

}  // namespace

void Game::Register() {
    engine::SceneManager::Register(0, BuildLoadingScene);
    engine::SceneManager::Register(1, BuildGameScene);
}

}  // namespace Korvo_Project
