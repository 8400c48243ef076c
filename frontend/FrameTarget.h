// The framebuffer a frame is drawn into (bound by the window before drawing): its size, and
// the order of its rows.
#pragma once

namespace frontend {

struct FrameTarget {
    int width = 1, height = 1;
    /// Rows stored top first, as the window keeps them, instead of GL's bottom first: the
    /// renderers then turn their clip space's y over (and with it which winding faces the
    /// eye), place viewports from the top, and a read of the pixels takes the rows as they are.
    bool topDown = false;
};

} // namespace frontend
