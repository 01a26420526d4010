/*
 * Declares the window object that GlWindow::Open hands out, owner of one SDL window and its
 * context until destroyed.
 */
#pragma once

#include "engine/platform/GlWindow.h"

struct SDL_Window;

namespace engine {

// An SDL window with its GL ES context.
class SdlGlWindow final : public GlWindow {
public:
    SdlGlWindow(SDL_Window* window, void* context) : _window(window), _context(context) {}
    ~SdlGlWindow() override;
    // A copy would destroy the same window and context a second time.
    SdlGlWindow(const SdlGlWindow&) = delete;
    SdlGlWindow& operator=(const SdlGlWindow&) = delete;

    void SwapBuffers() override;
    void DrawableSize(int& width, int& height) override;
    bool EnableVsync() override;
    GlProcLookup ProcLookup() const override;

private:
    SDL_Window* _window;
    void* _context;
};

}  // namespace engine
