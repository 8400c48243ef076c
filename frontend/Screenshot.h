// Reading back what was drawn: the framebuffer's pixels, and PNG files of them.
#pragma once

#include "frontend/TextureGen.h"

#include <filesystem>
#include <string>

namespace frontend {

/// The current read framebuffer's pixels, top row first; `topDown` when it keeps its rows so
/// (FrameTarget::topDown), else bottom first as GL's own.
Pixels readPixels(int width, int height, bool topDown);
/// Writes the pixels as a PNG; false with `error` when the file cannot be written.
bool writePng(const std::filesystem::path& file, const Pixels& pixels, std::string& error);

} // namespace frontend
