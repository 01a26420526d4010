/*
 * Names the two fields that content can set and gives the object a RectTransform when it wakes.
 */
#include "engine/ui/UiGroup.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UiGroup::DescribeFields(Fields<UiGroup>& fields) {
    fields.Add("alpha", &UiGroup::_alpha).Add("interactable", &UiGroup::_interactable);
}

void UiGroup::Awake() { RectTransform::Require(GetGameObject()); }

}  // namespace engine
