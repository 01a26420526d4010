/*
 * Connects the engine's parts to one another and reads the settings that content supplies.
 * Initialise registers component types and asset loaders on its first call, then puts a stage in
 * each frame slot for the mode asked for. LoadProjectSettings rebuilds the physics layers from
 * their JSON table and then loads the sounds. It reads through AssetStore and ContentRoot, so the
 * content root has to be set before it is called.
 */
#include "engine/EngineSetup.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/assets/ContentRoot.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Errors.h"
#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/InputStage.h"
#include "engine/platform/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/sprite/SpriteLoader.h"
#include "engine/tween/TweenSystem.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine {
namespace {

// Guards the registrations only; the stages are installed again on each Initialise.
bool g_initialised = false;

// Ties names to component classes, and asset classes to the functions that build them from a JSON
// document. The names are plain text, so renaming a class does not change the name it is
// registered under.
void RegisterEngineTypes() {
    TypeRegistry::RegisterComponent<Camera>("Camera");
    TypeRegistry::RegisterComponent<Canvas>("Canvas");
    TypeRegistry::RegisterComponent<RectTransform>("RectTransform");
    TypeRegistry::RegisterComponent<Image>("Image");
    TypeRegistry::RegisterComponent<TextLabel>("TextLabel");
    TypeRegistry::RegisterComponent<Button>("Button");
    TypeRegistry::RegisterComponent<Slider>("Slider");
    TypeRegistry::RegisterComponent<UiGroup>("UiGroup");
    TypeRegistry::RegisterComponent<FloatingJoystick>("FloatingJoystick");
    SpriteLoader::Register();
    TypeRegistry::RegisterComponent<SphereCollider>("SphereCollider");
    TypeRegistry::RegisterComponent<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::RegisterComponent<BoxCollider>("BoxCollider");
    TypeRegistry::RegisterComponent<Animator>("Animator");
    AssetStore::RegisterLoader<AnimationClip>(&AnimationClip::Load);
    AssetStore::RegisterLoader<AnimatorController>(&AnimatorController::Load);
    TypeRegistry::RegisterComponent<MeshRenderer>("MeshRenderer");
    TypeRegistry::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    AssetStore::RegisterLoader<Mesh>(
        [](const Json& document, DecodeContext& context) { return Mesh::FromJson(document, context); });
}

// Sets each slot on every call, so nothing from an earlier mode stays behind: a call for Window
// and then one for Headless leaves the Render slot null.
void InstallStages(EngineSetup::Mode mode) {
    Engine& engine = Engine::Get();
    engine.SetHeadless(mode == EngineSetup::Mode::Headless);
    engine.SetStage(StageSlot::Input, &InputStage::Get());
    // The UI draws only when a renderer asks; headless, it still lays out
    // and takes taps.
    UiDrawListSource::SetActive(&UiSystem::Get());
    Input::SetPointerListener(&UiSystem::Get().Events());
    engine.SetStage(StageSlot::Physics, &PhysicsWorld::Get());
    engine.SetStage(StageSlot::Tweens, &TweenSystem::Get());
    engine.SetStage(StageSlot::Animation, &AnimationSystem::Get());
    engine.SetStage(StageSlot::Audio, &AudioSystem::Get());
    // Headless runs draw nothing; the app installs the stage itself when a
    // headless run is asked for a screenshot.
    engine.SetStage(StageSlot::Render, mode == EngineSetup::Mode::Window ? &RenderSystem::Get() : nullptr);
}

constexpr const char* kLayerTablePath = "System/PhysicsLayers";

// Starts from a reset table, so that names and collisions of an earlier content root do not
// survive a reload. A layer's number is its place in the "layers" list: ["A", "B"] makes A layer 0
// and B layer 1, so reordering the list renumbers the layers.
void LoadLayerTable() {
    Layers::Reset();
    if (!ContentRoot::FileFor(kLayerTablePath) ||
        !std::filesystem::exists(*ContentRoot::FileFor(kLayerTablePath))) {
        return;  // a content tree without a layer table has the default layer only
    }
    const Json& document = AssetStore::Document(kLayerTablePath);
    DecodeContext context(ContentRoot::DisplayName(kLayerTablePath), false);
    const auto layers = document.find("layers");
    // Fail must not return: the next lines dereference the iterator, which may be the end of the
    // document here.
    if (layers == document.end() || !layers->is_array()) context.Fail("a \"layers\" list of names", document);
    // Checked before the loop, so that each index given to SetName is below kMaxLayers. The
    // message spells the limit out and has to change with the constant.
    if (layers->size() > static_cast<std::size_t>(Layers::kMaxLayers)) context.Fail("at most 32 layers");
    for (std::size_t i = 0; i < layers->size(); ++i) {
        context.SetField("layers[" + std::to_string(i) + "]");
        if (!(*layers)[i].is_string()) context.Fail("a layer name", (*layers)[i]);
        Layers::SetName(static_cast<int>(i), (*layers)[i].get<std::string>());
    }
    // Clears the last layer's place, so that an error in the collisions is not reported against
    // it.
    context.SetField("");
    // Once there is a table, layer 0 meets itself only if a pair says so. This comes before the
    // return below, so it holds for a table without "collisions" too.
    Layers::SetCollision(0, 0, false);
    const auto collisions = document.find("collisions");
    if (collisions == document.end()) return;
    if (!collisions->is_array()) context.Fail("\"collisions\" to be a list of [layer, layer] pairs", *collisions);
    for (const Json& pair : *collisions) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            context.Fail("a pair of layer names", pair);
        }
        // Names are looked up among those set above, so the layers have to be read before the
        // pairs. An unknown name gives a negative number, and the load fails instead of dropping
        // the pair.
        const int a = Layers::NameToLayer(pair[0].get<std::string>());
        const int b = Layers::NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0) context.Fail("two layers named in \"layers\"", pair);
        Layers::SetCollision(a, b, true);
    }
}

}  // namespace

void EngineSetup::Initialise(Mode mode) {
    if (!g_initialised) {
        g_initialised = true;
        RegisterEngineTypes();
    }
    InstallStages(mode);
}

void EngineSetup::LoadProjectSettings() {
    try {
        LoadLayerTable();
    } catch (const std::exception& e) {
        // Every template names its layers: nothing can load without the table.
        ErrorReport::ContentFailure(e.what());
    }
    // Outside the try block: an exception from here goes to the caller and is not reported as a
    // content failure.
    AudioSystem::Get().LoadSounds();
}

}  // namespace engine
