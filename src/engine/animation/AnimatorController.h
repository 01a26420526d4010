#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DecodeContext.h"

namespace engine {

class AnimationClip;

// What an Animator plays, loaded by resource path. File form:
//   {
//     "parameters": { "RunSpeed": 1, "AttackSpeed": 1 },   // name: default value
//     "layers": [
//       { "name": "Run", "clip": "Animation/StickMan/Run", "speed": 1, "speedParameter": "RunSpeed" },
//       { "name": "Attack", "clip": "Animation/StickMan/Attack", "speedParameter": "AttackSpeed" }
//     ]
//   }
// Every layer loops its clip at "speed" (default 1) times the value of its
// "speedParameter" (optional). All layers play at once; where two animate
// the same joint, the later layer's pose wins.
class AnimatorController {
public:
    struct Parameter {
        std::string name;
        int id;  // Animator::StringToHash(name)
        float defaultValue;
    };
    struct Layer {
        std::string name;
        const AnimationClip* clip;
        float speed;
        int speedParameter;  // index into Parameters(), or -1
        // The clip's joints that this layer poses, in clip order: those no
        // later layer animates. Every animator playing the controller binds
        // them in this order, so that this list serves them all.
        std::vector<std::uint32_t> posedJoints;
    };

    static std::unique_ptr<AnimatorController> Load(const Json& document, DecodeContext& context);

    const std::string& Source() const { return _source; }
    const std::vector<Parameter>& Parameters() const { return _parameters; }
    const std::vector<Layer>& Layers() const { return _layers; }

private:
    AnimatorController() = default;

    std::string _source;
    std::vector<Parameter> _parameters;
    std::vector<Layer> _layers;
};

}  // namespace engine
