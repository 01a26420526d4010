/*
 * Turns a frame read back from the backend into a PNG on disk. Capture fetches the pixels and
 * passes them to WritePng, which checks the size, builds a flipped opaque copy and hands that to
 * stb_image_write. Both return false with a reason in the error string, and leave that string
 * alone on success.
 */
#include "engine/render/Screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          std::span<const std::uint8_t> rgba, std::string& error) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < rowBytes * static_cast<std::size_t>(height)) {
        error = "no picture to write";
        return false;
    }
    std::vector<std::uint8_t> image(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        // Output row 0 takes the last input row: with height 3, rows 0, 1, 2 read from 2, 1, 0.
        const std::uint8_t* in = rgba.data() + static_cast<std::size_t>(height - 1 - row) * rowBytes;
        std::uint8_t* out = image.data() + static_cast<std::size_t>(row) * rowBytes;
        for (std::size_t i = 0; i < rowBytes; i += 4) {
            out[i] = in[i];
            out[i + 1] = in[i + 1];
            out[i + 2] = in[i + 2];
            out[i + 3] = 255;
        }
    }
    // A failure to make the folder is dropped here because the write below then fails and reports
    // it.
    std::error_code ignored;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
    if (!stbi_write_png(file.c_str(), width, height, 4, image.data(), static_cast<int>(rowBytes))) {
        error = "could not write " + file.string();
        return false;
    }
    return true;
}

bool Screenshot::Capture(RenderBackend& backend, const std::filesystem::path& file, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!backend.ReadPixels(rgba, width, height)) {
        error = "the frame could not be read back";
        return false;
    }
    return WritePng(file, width, height, rgba, error);
}

}  // namespace engine
