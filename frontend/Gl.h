// Small helpers over OpenGL 3.3 core (through epoxy): shader programs that report what is
// wrong with them, and buffers and textures that delete themselves.
#pragma once

#include <epoxy/gl.h>
#include <string>
#include <utility>

namespace frontend {

/// A linked program, or 0 with `error` holding the compiler's or linker's words.
GLuint linkProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

/// Owns one GL name; `Delete` frees it.
template <void (*Delete)(GLuint)> class GlName {
public:
    GlName() = default;
    explicit GlName(GLuint name) : name_(name) {}
    GlName(GlName&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
    GlName& operator=(GlName&& o) noexcept {
        if (this != &o) {
            reset();
            name_ = std::exchange(o.name_, 0);
        }
        return *this;
    }
    ~GlName() { reset(); }
    void reset() {
        if (name_) Delete(name_);
        name_ = 0;
    }
    GLuint get() const { return name_; }
    explicit operator bool() const { return name_ != 0; }

private:
    GLuint name_ = 0;
};

void deleteBuffer(GLuint n);
void deleteVertexArray(GLuint n);
void deleteTexture(GLuint n);
void deleteProgram(GLuint n);
void deleteFramebuffer(GLuint n);

using GlBuffer = GlName<deleteBuffer>;
using GlVertexArray = GlName<deleteVertexArray>;
using GlTexture = GlName<deleteTexture>;
using GlProgram = GlName<deleteProgram>;
using GlFramebuffer = GlName<deleteFramebuffer>;

GlBuffer makeBuffer();
GlVertexArray makeVertexArray();
GlTexture makeTexture();
GlFramebuffer makeFramebuffer();

/// An RGBA8 texture with mipmaps, linear filtering and repeat, from `rgba` (width*height*4).
GlTexture uploadTexture(const unsigned char* rgba, int width, int height, bool repeat = true,
                        bool mipmaps = true);

} // namespace frontend
