#pragma once

#include <functional>

#include "engine/core/Ref.h"

namespace Korvo_Project {

class FadeView;

// The one road to the fade overlay. The overlay is made from "UI/FadeView" on
// the first request of the process and kept across scene loads.
class FadeViewManager {
public:
    static void DoFadeIn(std::function<void()> doneCallback);
    static void DoFadeOut(std::function<void()> doneCallback);

private:
    // Made again only if something destroyed it. Throws when the template is
    // missing, which stops the requesting operation.
    static FadeView& GetFadeView();

    static inline engine::Ref<FadeView> _fadeView;
};

}  // namespace Korvo_Project
