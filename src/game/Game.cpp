#include "game/Game.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/arena/Effect.h"
#include "game/arena/EffectBurst.h"
#include "game/arena/Field.h"
#include "game/arena/MainCamera.h"
#include "game/arena/Meat.h"
#include "game/arena/RandomBox.h"
#include "game/arena/BellanceData.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/StickManPanel.h"
#include "game/fighters/Player.h"
#include "game/fighters/AI.h"

namespace Korvo_Project {
namespace {

void BuildLoadingScene() { engine::GameObject::Create("LoadingView"); }

void BuildGameScene() { engine::GameObject::Create("GameFlowManager"); }

}  // namespace

void Game::RegisterTypes() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterComponent<Field>("Field");
    TypeRegistry::RegisterComponent<Effect>("Effect");
    TypeRegistry::RegisterDataAsset<BellanceData>("BellanceData");
    TypeRegistry::RegisterComponent<Weapon>("Weapon");
    TypeRegistry::RegisterComponent<StickMan>("StickMan");
    StickMan::RegisterAnimationEvents();
    TypeRegistry::RegisterComponent<StickManPanel>("StickManPanel");
    TypeRegistry::RegisterComponent<Player>("Player");
    TypeRegistry::RegisterComponent<AI>("AI");
    TypeRegistry::RegisterComponent<EffectBurst>("EffectBurst");
    TypeRegistry::RegisterComponent<MainCamera>("MainCamera");
    TypeRegistry::RegisterComponent<RandomBox>("RandomBox");
    TypeRegistry::RegisterComponent<Meat>("Meat");
}

void Game::Register() {
    RegisterTypes();
    engine::SceneManager::Register(0, BuildLoadingScene);
    engine::SceneManager::Register(1, BuildGameScene);
}

}  // namespace Korvo_Project
