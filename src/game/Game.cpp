/*
 * Connects the game to the engine: it publishes the types that content refers to by name, then
 * hands over one builder function per scene. Both builders add a SoundSwitch object of their own;
 * the loading scene then leaves the rest to LoadingView, the game scene to a GameFlowManager
 * component. Content is checked in the loading scene alone, so the types have to be registered
 * before that builder runs.
 */
#include "game/Game.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/GameContent.h"
#include "game/arena/BellanceData.h"
#include "game/arena/Effect.h"
#include "game/arena/EffectBurst.h"
#include "game/arena/Field.h"
#include "game/arena/MainCamera.h"
#include "game/arena/Meat.h"
#include "game/arena/RandomBox.h"
#include "game/fighters/AI.h"
#include "game/fighters/HitFlash.h"
#include "game/fighters/Player.h"
#include "game/fighters/StickMan.h"
#include "game/fighters/StickManPanel.h"
#include "game/fighters/Weapon.h"
#include "game/fighters/WeaponLook.h"
#include "game/flow/GameFlowManager.h"
#include "game/screens/FadeView.h"
#include "game/screens/InGameRankCard.h"
#include "game/screens/InGameView.h"
#include "game/screens/LoadingView.h"
#include "game/screens/LobbyView.h"
#include "game/screens/ResultRankCard.h"
#include "game/screens/ResultRankView.h"
#include "game/screens/ResultRewardView.h"
#include "game/screens/UIAutoRotate.h"
#include "game/sound/SoundSwitch.h"
#include "game/sound/SoundTrace.h"

namespace Korvo_Project {
namespace {

void AddSoundSwitch() { engine::GameObject::Create("SoundSwitch")->AddComponent<SoundSwitch>(); }

// The check comes first so that a ContentError leaves before this builder has created an object.
void BuildLoadingScene() {
    GameContent::Check();
    AddSoundSwitch();
    LoadingView::BuildScene();
}

void BuildGameScene() {
    AddSoundSwitch();
    engine::GameObject::Create("GameFlowManager")->AddComponent<GameFlowManager>();
}

}  // namespace

// The strings are the names content uses, independent of the C++ class names. Renaming a class
// needs no content change as long as its string stays, while changing a string breaks content that
// still uses the old one. A new component that content should name needs a line here.
void Game::RegisterTypes() {
    using engine::TypeRegistry;
    // Arena and pickups.
    TypeRegistry::RegisterDataAsset<BellanceData>("BellanceData");
    TypeRegistry::RegisterComponent<Field>("Field");
    TypeRegistry::RegisterComponent<Effect>("Effect");
    TypeRegistry::RegisterComponent<EffectBurst>("EffectBurst");
    TypeRegistry::RegisterComponent<MainCamera>("MainCamera");
    TypeRegistry::RegisterComponent<Meat>("Meat");
    TypeRegistry::RegisterComponent<RandomBox>("RandomBox");
    // Fighters.
    TypeRegistry::RegisterComponent<Weapon>("Weapon");
    TypeRegistry::RegisterComponent<WeaponLook>("WeaponLook");
    TypeRegistry::RegisterComponent<StickMan>("StickMan");
    // Kept with the type registrations so that whoever calls RegisterTypes without Register also
    // gets the animation events.
    StickMan::RegisterAnimationEvents();
    TypeRegistry::RegisterComponent<HitFlash>("HitFlash");
    TypeRegistry::RegisterComponent<StickManPanel>("StickManPanel");
    TypeRegistry::RegisterComponent<Player>("Player");
    TypeRegistry::RegisterComponent<AI>("AI");
    // Screens.
    TypeRegistry::RegisterComponent<FadeView>("FadeView");
    TypeRegistry::RegisterComponent<LoadingView>("LoadingView");
    TypeRegistry::RegisterComponent<LobbyView>("LobbyView");
    TypeRegistry::RegisterComponent<UIAutoRotate>("UIAutoRotate");
    TypeRegistry::RegisterComponent<InGameRankCard>("InGameRankCard");
    TypeRegistry::RegisterComponent<InGameView>("InGameView");
    TypeRegistry::RegisterComponent<ResultRankCard>("ResultRankCard");
    TypeRegistry::RegisterComponent<ResultRankView>("ResultRankView");
    TypeRegistry::RegisterComponent<ResultRewardView>("ResultRewardView");
}

// Types go first because the loading scene's builder loads content that names them. The scene
// numbers are the keys under which the builders are registered, so each must keep its own number.
void Game::Register() {
    RegisterTypes();
    engine::AudioSystem::Get().SetVoiceObserver(&SoundTrace::Instance());
    engine::SceneManager::Register(0, BuildLoadingScene);
    engine::SceneManager::Register(1, BuildGameScene);
}

}  // namespace Korvo_Project
