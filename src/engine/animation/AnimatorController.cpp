/*
 * Turns a controller's JSON document into parameters and layers that animators can use by index,
 * without further name lookups. Parameters are read first, because a layer's speed parameter is
 * resolved to its position in that list. Once every layer has its clip, a last pass works out
 * which joints each layer poses, so that a joint path shared between layers is left to the last of
 * them.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetStore.h"

namespace engine {
namespace {

// Without this key the controller simply has no parameters. List order matters: layers store
// positions in it, and each Animator fills its own values in the same order.
std::vector<AnimatorController::Parameter> ReadParameters(const Json& parameters, DecodeContext& context) {
    context.SetField("parameters");
    if (!parameters.is_object()) context.Fail("an object of parameter names and default values", parameters);
    std::vector<AnimatorController::Parameter> result;
    for (const auto& [name, value] : parameters.items()) {
        context.SetField("parameters." + name);
        if (!value.is_number()) context.Fail("a default value (a number)", value);
        const int id = Animator::StringToHash(name);
        for (const auto& other : result) {
            // Game code names parameters by hash alone; two names with one hash
            // could never be told apart.
            if (other.id == id) context.Fail("a name whose hash differs from that of '" + other.name + "'");
        }
        result.push_back({name, id, value.get<float>()});
    }
    return result;
}

// Returns the position in the list, or -1 when no name matches. The match is by full name, not by
// hash.
int FindParameter(const std::vector<AnimatorController::Parameter>& parameters, const std::string& name) {
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

AnimatorController::Layer ReadLayer(const Json& layer, const std::vector<AnimatorController::Parameter>& parameters,
                                    const std::string& field, DecodeContext& context) {
    context.SetField(field);
    if (!layer.is_object()) context.Fail("a layer: {\"clip\": ..., \"speed\": ..., \"speedParameter\": ...}", layer);
    // These defaults stand for omitted keys: speed 1, and -1 for no speed parameter, which
    // Animator treats as a factor of 1. A speed of 2 with a parameter at 0.5 plays at 1.
    AnimatorController::Layer result{"", nullptr, 1.f, -1, {}};
    for (const auto& [key, value] : layer.items()) {
        context.SetField(field + "." + key);
        if (key == "name") {
            if (!value.is_string()) context.Fail("a string", value);
            result.name = value.get<std::string>();
        } else if (key == "clip") {
            if (!value.is_string() || value.get<std::string>().empty()) context.Fail("a clip's resource path", value);
            // The layer keeps only the address, so the clip has to outlive the controller.
            result.clip = &AssetStore::Require<AnimationClip>(value.get<std::string>(), context);
        } else if (key == "speed") {
            if (!value.is_number()) context.Fail("a number", value);
            result.speed = value.get<float>();
        } else if (key == "speedParameter") {
            if (!value.is_string()) context.Fail("a parameter name", value);
            result.speedParameter = FindParameter(parameters, value.get<std::string>());
            if (result.speedParameter < 0) context.Fail("a name listed under \"parameters\"", value);
        } else {
            context.SetField(field);
            context.Fail("'" + key + "' is not a key of a layer");
        }
    }
    // Checked after the loop because keys may come in any order. ListPosedJoints and Animator
    // dereference the clip without a null check.
    if (!result.clip) {
        context.SetField(field);
        context.Fail("a layer with a \"clip\"", layer);
    }
    return result;
}

// Compares paths, since the same joint can have a different index in each clip.
bool AnimatedByALaterLayer(const std::vector<AnimatorController::Layer>& layers, std::size_t layer,
                           const std::string& path) {
    for (std::size_t later = layer + 1; later < layers.size(); ++later) {
        const AnimationClip& clip = *layers[later].clip;
        for (std::size_t joint = 0; joint < clip.JointCount(); ++joint) {
            if (clip.JointPath(joint) == path) return true;
        }
    }
    return false;
}

// With layer 0 animating Hip and Arm and layer 1 only Arm, layer 0 gets {0} and layer 1 gets {0}:
// Arm is written once, by layer 1. The entries index the layer's own clip, and Animator binds its
// joints in this order.
void ListPosedJoints(std::vector<AnimatorController::Layer>& layers) {
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const AnimationClip& clip = *layers[l].clip;
        for (std::size_t joint = 0; joint < clip.JointCount(); ++joint) {
            if (!AnimatedByALaterLayer(layers, l, clip.JointPath(joint))) {
                layers[l].posedJoints.push_back(static_cast<std::uint32_t>(joint));
            }
        }
    }
}

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::Load(const Json& document, DecodeContext& context) {
    if (!document.is_object()) context.Fail("a controller: an object with \"parameters\" and \"layers\"", document);
    for (const auto& [key, value] : document.items()) {
        if (key != "parameters" && key != "layers") context.Fail("'" + key + "' is not a key of a controller");
    }
    auto controller = std::unique_ptr<AnimatorController>(new AnimatorController());
    controller->_source = context.File();
    if (const auto v = document.find("parameters"); v != document.end()) {
        controller->_parameters = ReadParameters(*v, context);
    }
    const auto layers = document.find("layers");
    context.SetField("layers");
    if (layers == document.end() || !layers->is_array()) context.Fail("a \"layers\" list", document);
    // An empty list is accepted and gives a controller that poses nothing.
    for (std::size_t i = 0; i < layers->size(); ++i) {
        controller->_layers.push_back(
            ReadLayer((*layers)[i], controller->_parameters, "layers[" + std::to_string(i) + "]", context));
    }
    context.SetField("");
    // Must wait until all layers are read, as each one is compared with those after it.
    ListPosedJoints(controller->_layers);
    return controller;
}

}  // namespace engine
