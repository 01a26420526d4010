#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

class RenderBackend;

// PNG pictures of the frame buffer.
class Screenshot {
public:
    // `rgba` holds rows bottom first, as GL reads them; the file has them the
    // right way up, and fully opaque (blending leaves alpha below 255).
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         std::span<const std::uint8_t> rgba, std::string& error);
    // The frame the backend has just drawn, before it is shown.
    static bool Capture(RenderBackend& backend, const std::filesystem::path& file, std::string& error);
};

}  // namespace engine
