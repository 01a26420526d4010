/*
 * Gives a graphic's object a RectTransform when it wakes without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() { RectTransform::Require(GetGameObject()); }

}  // namespace engine
