#pragma once

#include <string>

#include "engine/render/gl/GlFunctions.h"

namespace engine {

// Compiles and links a vertex and a fragment shader; 0 and the driver's log when either fails.
GLuint BuildGlProgram(const GlFunctions& gl, const char* vertexSource, const char* fragmentSource,
                      std::string& error);

}  // namespace engine
