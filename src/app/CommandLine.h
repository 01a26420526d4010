#pragma once

#include <optional>

#include "engine/platform/App.h"

namespace Korvo_Project {

// Reads korvo's options. Returns an exit code when the run should end here
// (--help, or a bad option, already reported), nothing when it should go on.
std::optional<int> ParseCommandLine(int argc, char** argv, engine::AppOptions& options);

}  // namespace Korvo_Project
