/*
 * Draws user interface as textured quads in one shader, with screen pixels counted from the bottom
 * left. init() has to succeed first; after that draw() runs a whole frame by calling begin(),
 * turning each element into quads, and calling end(). Overlay rectangles and labels go through the
 * same quad path and belong between begin() and end(), since begin() sets the program, blending
 * and screen size they rely on. Rendered texts and fill masks are kept as textures in maps stamped
 * with the frame counter, which only draw() advances and by which it drops stale entries.
 */
#include "frontend/UiRenderer.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiRaycast.h"
#include "frontend/Resources.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

// Pixel positions become clip coordinates: on a target 800 high, y = 0 gives -1 and y = 800 gives
// 1. With uRowsDown at -1 both swap sign, which also reverses the quads' winding, so face culling
// has to be off.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
uniform float uRowsDown; // -1 when the target keeps its rows top first
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4((aPos / uScreen * 2.0 - 1.0) * vec2(1.0, uRowsDown), 0.0, 1.0);
}
)";

// The mask's red channel scales alpha only, so a masked-out part turns transparent rather than
// black.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTex;
uniform sampler2D uMask;
uniform vec4 uColor;
out vec4 outColor;
void main() {
    outColor = texture(uTex, vUv) * uColor * vec4(1.0, 1.0, 1.0, texture(uMask, vUv).r);
}
)";

// Width and height in texels of a fill mask; it is stretched over the whole image, so a fill's
// edge is placed to about 1/64 of the image's size.
constexpr int kMaskSize = 64;

engine::Color times(engine::Color c, float rgbK, float alphaK) {
    return {c.r * rgbK, c.g * rgbK, c.b * rgbK, c.a * alphaK};
}

} // namespace

UiRenderer::UiRenderer(Resources& resources) : resources_(resources) {}

// Needs the GL context still current, since the members release their GL objects after this body.
// Fonts are closed before TTF_Quit, and null entries left by sizes that failed to open are
// skipped.
UiRenderer::~UiRenderer() {
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
    if (TTF_WasInit()) TTF_Quit();
}

std::filesystem::path UiRenderer::defaultFont() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// A font failure still returns true, because the interface can be drawn without texts; only a
// shader failure leaves the renderer unusable.
bool UiRenderer::init(std::string& error, const std::filesystem::path& font) {
    program_ = GlProgram(linkProgram(kUiVertex, kUiFragment, error));
    if (!program_) return false;
    vao_ = makeVertexArray();
    vbo_ = makeBuffer();
    glBindVertexArray(vao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    // Room for one quad: 4 vertices of x, y, u, v. Storage is reserved once and quad() overwrites
    // it. The buffer must be bound before the attribute pointers are set, as the vertex array
    // records it from the current binding.
    glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    fontFile_ = font;
    if (TTF_Init() != 0) {
        engine::Log::error(std::string("fonts: ") + TTF_GetError() + "; texts are drawn as bars");
        fontBroken_ = true;
    } else if (TTF_Font* f = TTF_OpenFont(font.string().c_str(), 14)) {
        fonts_[14] = f;
    } else {
        engine::Log::error("font " + font.string() + " cannot be read (" + TTF_GetError() +
                           "); texts are drawn as bars");
        fontBroken_ = true;
    }
    return true;
}

// Opens each size on first use. A failed open is stored as null too, so the file is not tried
// again every frame for that size.
void* UiRenderer::font(int pixelSize) {
    if (fontBroken_) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.string().c_str(), pixelSize);
    fonts_[pixelSize] = f;
    return f;
}

// Every quad rewrites the same small buffer and is drawn at once, so the calls' order is the
// stacking order. Texture or mask 0 falls back to resources_.white(), which lets plain rectangles,
// sprites and masked fills share one shader.
void UiRenderer::quad(float x0, float y0, float x1, float y1, GLuint texture, GLuint mask,
                      const engine::Color& color, float u0, float v0, float u1, float v1) {
    if (color.a <= 0.001f) return;
    // Texture rows run top first, screen y bottom up: v flips.
    float verts[16] = {x0, y0, u0, v1, x1, y0, u1, v1, x0, y1, u0, v0, x1, y1, u1, v0};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_.get());
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof verts, verts);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mask ? mask : resources_.white());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : resources_.white());
    glUniform4f(glGetUniformLocation(program_.get(), "uColor"), color.r, color.g, color.b, color.a);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++drawCalls_;
}

// Returns a cached picture of the text, or null for an empty text, a missing font or a failed
// render. The pointer refers to a map entry, so it stays good while other texts are added but not
// past the clean-up at the end of draw().
const UiRenderer::TextImage* UiRenderer::textImage(const std::string& text, int pixelSize,
                                                   int wrapWidth, int align) {
    auto* f = static_cast<TTF_Font*>(font(pixelSize));
    if (!f || text.empty()) return nullptr;
    // The text comes last in the key, so a "|" inside it cannot be mistaken for a separator.
    std::string key = std::to_string(pixelSize) + "|" + std::to_string(wrapWidth) + "|" +
                      std::to_string(align) + "|" + text;
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // Alignment is a setting of the font object, shared by all texts of this size, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(f, align);
    // Rendered in white so that the tint comes from uColor; one texture then serves the same text
    // in any colour.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                    static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!s) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return nullptr;
    std::vector<unsigned char> px(static_cast<std::size_t>(rgba->w * rgba->h * 4));
    // Copied row by row because the surface's pitch may be wider than its pixels, while the upload
    // gets tightly packed rows.
    for (int y = 0; y < rgba->h; ++y)
        std::copy_n(static_cast<unsigned char*>(rgba->pixels) + y * rgba->pitch, rgba->w * 4,
                    px.data() + static_cast<std::ptrdiff_t>(y * rgba->w * 4));
    TextImage img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.texture = uploadTexture(px.data(), rgba->w, rgba->h, false, false);
    img.lastUsed = frame_;
    SDL_FreeSurface(rgba);
    return &texts_.emplace(key, std::move(img)).first->second;
}

void UiRenderer::begin(const FrameTarget& target) {
    drawCalls_ = 0;
    // At least 1, because the vertex shader divides by the screen size.
    width_ = std::max(1, target.width);
    height_ = std::max(1, target.height);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_.get());
    glUniform2f(glGetUniformLocation(program_.get(), "uScreen"), static_cast<float>(width_),
                static_cast<float>(height_));
    glUniform1f(glGetUniformLocation(program_.get(), "uRowsDown"), target.topDown ? -1.0f : 1.0f);
    glUniform1i(glGetUniformLocation(program_.get(), "uTex"), 0);
    glUniform1i(glGetUniformLocation(program_.get(), "uMask"), 1);
    glBindVertexArray(vao_.get());
}

// Undoes only the vertex array binding and blending; depth testing and face culling stay off, so
// 3D drawing that follows must turn on what it needs.
int UiRenderer::end() {
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    return drawCalls_;
}

void UiRenderer::fillRect(float x, float y, float w, float h, const engine::Color& color) {
    quad(x, y, x + w, y + h, 0, 0, color);
}

// The text wraps at the rectangle's width but is not clipped, so one taller than h spills equally
// above and below.
bool UiRenderer::drawLabel(const std::string& text, float x, float y, float w, float h,
                           int pixelSize, const engine::Color& color) {
    const TextImage* img =
        textImage(text, pixelSize, static_cast<int>(w), TTF_WRAPPED_ALIGN_CENTER);
    if (!img) return false;
    float tw = static_cast<float>(img->width), th = static_cast<float>(img->height);
    float x0 = std::round(x + (w - tw) / 2), y0 = std::round(y + (h - th) / 2);
    quad(x0, y0, x0 + tw, y0 + th, img->texture.get(), 0, color);
    return true;
}

// Layers go image, then the plain slider, then text, so a text on the same object lies over its
// image.
void UiRenderer::drawElement(const engine::GameObject& o) {
    auto placement = engine::placeElement(o);
    if (!placement) return;
    engine::Rect r = placement->screenRect();
    float alpha = engine::CanvasGroup::combinedAlpha(o);
    if (alpha <= 0.001f) return;
    float x0 = r.min.x, y0 = r.min.y, x1 = r.max().x, y1 = r.max().y;

    auto* slider = o.getComponent<engine::Slider>();
    if (auto* image = o.getComponent<engine::Image>(); image && image->enabled()) {
        engine::Color c = image->color();
        if (auto* button = o.getComponent<engine::Button>(); button && button->enabled()) {
            // Disabled wins over pressed. A white button becomes 0.78 grey in both cases, but only
            // the disabled one also drops to half alpha.
            if (!button->isInteractable())
                c = times(c, 0.78f, 0.5f);
            else if (pressed_ == &o)
                c = times(c, 0.78f, 1);
        }
        c.a *= alpha;
        GLuint tex = image->sprite() ? resources_.texture(image->sprite()->texture) : 0;
        GLuint mask = 0;
        if (image->type() == engine::ImageType::Filled) {
            // The shown part comes from the image itself, so drawing agrees with showsPoint.
            std::string key = std::to_string(static_cast<int>(image->fillMethod())) + "|" +
                              std::to_string(image->fillOrigin()) + "|" +
                              std::to_string(image->fillClockwise()) + "|" +
                              std::to_string(std::lround(image->fillAmount() * 1000));
            Mask& m = masks_[key];
            // The lookup above creates an empty entry for a new key; having no texture marks it as
            // still to be built.
            if (!m.texture) {
                std::vector<unsigned char> px(kMaskSize * kMaskSize * 4);
                for (int y = 0; y < kMaskSize; ++y)
                    for (int x = 0; x < kMaskSize; ++x) {
                        // Samples texel centres, with row 0 at the top: x = 0, y = 0 asks about
                        // roughly (0.008, 0.992).
                        engine::Vector2 uv{(static_cast<float>(x) + 0.5f) / kMaskSize,
                                           1 - (static_cast<float>(y) + 0.5f) / kMaskSize};
                        unsigned char v = image->showsPoint(uv) ? 255 : 0;
                        std::fill_n(px.data() + (y * kMaskSize + x) * 4, 4, v);
                    }
                m.texture = uploadTexture(px.data(), kMaskSize, kMaskSize, false, false);
            }
            m.lastUsed = frame_;
            mask = m.texture.get();
        }
        quad(x0, y0, x1, y1, tex, mask, c);
    }
    if (slider && slider->enabled() && o.transform().childCount() == 0) {
        // A slider with no parts of its own: a track, its filled part and a knob.
        float t = slider->normalizedValue();
        // The minimums keep small sliders visible: a height of 30 gives a track 10 thick and a
        // knob of 15, while a height of 9 gives 4 and 6.
        float mid = (y0 + y1) / 2, half = std::max(2.0f, (y1 - y0) / 6);
        float fade = slider->interactable() ? 1.0f : 0.5f;
        fillRect(x0, mid - half, x1 - x0, 2 * half, {0.3f, 0.3f, 0.3f, 0.8f * alpha * fade});
        fillRect(x0, mid - half, (x1 - x0) * t, 2 * half, {0.35f, 0.7f, 0.35f, alpha * fade});
        float knob = std::max(6.0f, (y1 - y0) / 2);
        float kx = x0 + (x1 - x0) * t;
        fillRect(kx - knob / 2, mid - knob / 2, knob, knob, {1, 1, 1, alpha * fade});
    }
    if (auto* text = o.getComponent<engine::Text>(); text && text->enabled()) {
        float scale = placement->scale.y;
        int px = std::clamp(static_cast<int>(std::lround(text->fontSize() * scale)), 4, 400);
        int align = 0;
        // Alignment values run row by row, three columns each: 5 gives column 2 and row 1, so
        // right and middle.
        int column = static_cast<int>(text->alignment()) % 3;
        int row = static_cast<int>(text->alignment()) / 3;
        align = column == 0 ? TTF_WRAPPED_ALIGN_LEFT
                            : (column == 1 ? TTF_WRAPPED_ALIGN_CENTER : TTF_WRAPPED_ALIGN_RIGHT);
        engine::Color c = text->color();
        c.a *= alpha;
        int wrap = static_cast<int>(x1 - x0);
        // Wrapping at no less than the font's pixel size keeps a very narrow or inverted rectangle
        // from passing 0, which SDL_ttf takes as no wrapping at all.
        if (const TextImage* img = textImage(text->text(), px, std::max(wrap, px), align)) {
            float tw = static_cast<float>(img->width), th = static_cast<float>(img->height);
            float tx = column == 0 ? x0 : (column == 1 ? (x0 + x1 - tw) / 2 : x1 - tw);
            float ty = row == 0 ? y1 - th : (row == 1 ? (y0 + y1 - th) / 2 : y0);
            // Whole pixels keep the text's texels aligned with the screen's, so glyphs stay sharp.
            tx = std::round(tx);
            ty = std::round(ty);
            quad(tx, ty, tx + tw, ty + th, img->texture.get(), 0, c);
        } else if (fontBroken_ && !text->text().empty()) {
            float h = std::min(static_cast<float>(px), y1 - y0);
            fillRect(x0, (y0 + y1 - h) / 2, x1 - x0, h, {c.r, c.g, c.b, c.a * 0.5f});
        }
    }
}

int UiRenderer::draw(const FrameTarget& target) {
    // Advanced before drawing, so whatever is used now carries this frame's number. An entry last
    // used in frame 10 is dropped at the end of frame 131.
    ++frame_;
    begin(target);
    for (engine::Canvas* canvas : engine::canvasesInDrawingOrder())
        for (engine::GameObject* o : engine::elementsInDrawingOrder(*canvas))
            drawElement(*o);
    int calls = end();
    // Texts and fills not drawn for a while are let go, so changing labels do not pile up.
    std::erase_if(texts_, [&](const auto& e) { return frame_ - e.second.lastUsed > 120; });
    std::erase_if(masks_, [&](const auto& e) { return frame_ - e.second.lastUsed > 120; });
    return calls;
}

} // namespace frontend
