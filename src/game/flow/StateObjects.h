#pragma once

#include "engine/core/GameObject.h"

namespace Korvo_Project {

// What a state built from a template goes the same way at its Release: the
// component lets go of its routines and tweens, then its object is destroyed
// and the state forgets it.
template <class T>
void ReleaseAndDestroy(T*& component) {
    component->Release();
    engine::Destroy(&component->GetGameObject());
    component = nullptr;
}

// A screen that may or may not have been shown.
template <class T>
void DestroyIfShown(T*& view) {
    if (!view) return;
    engine::Destroy(&view->GetGameObject());
    view = nullptr;
}

}  // namespace Korvo_Project
