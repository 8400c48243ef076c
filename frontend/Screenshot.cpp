/*
 * Copies the bound read framebuffer into a packed RGBA array with the top row first, and writes
 * such an array to disk as a PNG of four bytes a pixel.
 */
#include "frontend/Screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

namespace frontend {

Pixels readPixels(int width, int height, bool topDown) {
    Pixels p{width, height,
             std::vector<unsigned char>(static_cast<std::size_t>(width * height * 4))};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (topDown) {
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    } else {
        std::vector<unsigned char> bottomUp(p.rgba.size());
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
        // Row y of the result is row height - 1 - y of what GL returned: with a height of 3, row 0
        // comes from row 2.
        auto row = static_cast<std::size_t>(width * 4);
        for (int y = 0; y < height; ++y)
            std::copy_n(bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row,
                        p.rgba.data() + static_cast<std::size_t>(y) * row);
    }
    for (std::size_t i = 3; i < p.rgba.size(); i += 4)
        p.rgba[i] = 255; // the window is opaque, whatever alpha the blending left
    return p;
}

bool writePng(const std::filesystem::path& file, const Pixels& pixels, std::string& error) {
    // Cleared first, so that the message below names a reason only when errno was set during this
    // write; otherwise it gives the file alone.
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), pixels.width, pixels.height, 4, pixels.rgba.data(),
                        pixels.width * 4)) {
        error = "cannot write " + file.string() +
                (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

} // namespace frontend
