/*
 * Makes a window with an OpenGL ES 3.0 context through SDL and wraps both in an SdlGlWindow, which
 * the caller then owns. Open returns null with the reason in error when either step fails.
 */
#include "engine/platform/sdl/SdlGlWindow.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string& error) {
    // SDL reads these when it creates the window and the context, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.width, options.height, flags);
    if (!window) {
        error = std::string("could not open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        // The message is taken before the window is destroyed, since later SDL calls may replace
        // it.
        error = std::string("could not make an OpenGL ES 3.0 context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    return std::make_unique<SdlGlWindow>(window, context);
}

SdlGlWindow::~SdlGlWindow() {
    // The context is released from this thread first, then deleted, and the window it drew to goes
    // last.
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
}

void SdlGlWindow::SwapBuffers() { SDL_GL_SwapWindow(_window); }

void SdlGlWindow::DrawableSize(int& width, int& height) { SDL_GL_GetDrawableSize(_window, &width, &height); }

// An interval of -1 asks for adaptive vsync, which lets a late frame swap at once; where that is
// refused plain vsync is tried, and false means both failed.
bool SdlGlWindow::EnableVsync() { return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0; }

// SDL's lookup serves GL ES and desktop drivers alike, so nothing links against a GL library.
GlProcLookup SdlGlWindow::ProcLookup() const { return SDL_GL_GetProcAddress; }

}  // namespace engine
