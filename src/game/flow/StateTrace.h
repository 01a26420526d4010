#pragma once

#include "game/foundation/Trace.h"

namespace Korvo_Project {

// The trace's mark of a state's Init beginning.
inline void TraceStateInit(const char* name) {
    if (Trace::Enabled("state")) Trace::Event("state").Add("name", name);
}

}  // namespace Korvo_Project
