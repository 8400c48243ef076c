// Draws the engine's canvases over the 3D view, in the order hit-testing uses (so what is seen
// on top is what a click reaches): images with their sprite, colour and fill, texts through
// SDL2_ttf with the DejaVu font, buttons' pressed and disabled looks, sliders, and every
// group's transparency. Layout comes from the engine's placements (UiLayout.h): each canvas at
// its reference resolution, scaled to the window.
#pragma once

#include "frontend/FrameTarget.h"
#include "frontend/Gl.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
struct Color;
} // namespace engine

namespace frontend {

class Resources;

class UiRenderer {
public:
    explicit UiRenderer(Resources& resources);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// Compiles the shader and opens the font; a font that cannot be read is one error line,
    /// and texts are then drawn as plain bars. False only when GL refuses the shader.
    bool init(std::string& error, const std::filesystem::path& font = defaultFont());
    /// Draws every canvas onto `target`; returns the draw calls made.
    int draw(const FrameTarget& target);
    /// The element the pointer holds down (drawn with the pressed look), or null.
    void setPressed(const engine::GameObject* pressed) { pressed_ = pressed; }

    /// Draws a rectangle in screen pixels (origin bottom left): for overlays of the front-end.
    void fillRect(float x, float y, float w, float h, const engine::Color& color);
    /// Draws a text centred in a rectangle; returns whether a font was there to draw it.
    bool drawLabel(const std::string& text, float x, float y, float w, float h, int pixelSize,
                   const engine::Color& color);
    /// Starts drawing rectangles and labels onto `target`; end() finishes and returns the draw
    /// calls made since.
    void begin(const FrameTarget& target);
    int end();

    static std::filesystem::path defaultFont();

private:
    struct TextImage {
        GlTexture texture;
        int width = 0, height = 0;
        long lastUsed = 0;
    };
    struct Mask {
        GlTexture texture;
        long lastUsed = 0;
    };
    void quad(float x0, float y0, float x1, float y1, GLuint texture, GLuint mask,
              const engine::Color& color, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
    const TextImage* textImage(const std::string& text, int pixelSize, int wrapWidth, int align);
    void* font(int pixelSize);
    void drawElement(const engine::GameObject& o);

    Resources& resources_;
    GlProgram program_;
    GlVertexArray vao_;
    GlBuffer vbo_;
    std::filesystem::path fontFile_;
    bool fontBroken_ = false;
    std::map<int, void*> fonts_; // TTF_Font by pixel size
    std::map<std::string, TextImage> texts_;
    std::map<std::string, Mask> masks_; // by fill settings: equal fills share one
    const engine::GameObject* pressed_ = nullptr;
    long frame_ = 0;
    int width_ = 1, height_ = 1;
    int drawCalls_ = 0;
};

} // namespace frontend
