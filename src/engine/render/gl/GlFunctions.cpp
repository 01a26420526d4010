/*
 * Fills the function pointers in list order through the given lookup, stopping at the first name
 * not found and leaving the later ones as they were.
 */
#include "engine/render/gl/GlFunctions.h"

namespace engine {

bool GlFunctions::Load(GlProcLookup lookup, std::string& missing) {
#define KORVO_GL_LOAD(type, name)                      \
    name = reinterpret_cast<type>(lookup("gl" #name)); \
    if (!name) {                                       \
        missing = "gl" #name;                          \
        return false;                                  \
    }
    KORVO_GL_FUNCTIONS(KORVO_GL_LOAD)
#undef KORVO_GL_LOAD
    return true;
}

}  // namespace engine
