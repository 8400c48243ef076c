// Materials: a colour, an emission colour, a transparency switch and named texture properties
// ("_MainTex", "_EmissionMap", ...), each with its own offset and scale. The main texture is
// the property "_MainTex", so code that names it and code that says "main" meet in one slot.
#pragma once

#include "engine/math/Vector.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Texture;

class Material {
public:
    static constexpr const char* kKind = "material";
    static constexpr const char* kMainTexture = "_MainTex";
    static constexpr const char* kEmissionMap = "_EmissionMap";

    std::string name;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    /// Glow added on top of the lit colour; black: none.
    Color emission() const { return emission_; }
    void setEmission(Color c) { emission_ = c; }
    /// Drawn blended with what lies behind, by the colour's alpha.
    bool transparent() const { return transparent_; }
    void setTransparent(bool t) { transparent_ = t; }

    std::shared_ptr<Texture> mainTexture() const { return texture(kMainTexture); }
    void setMainTexture(std::shared_ptr<Texture> t) { setTexture(kMainTexture, std::move(t)); }
    Vector2 mainTextureOffset() const { return textureOffset(kMainTexture); }
    void setMainTextureOffset(Vector2 o) { setTextureOffset(kMainTexture, o); }
    Vector2 mainTextureScale() const { return textureScale(kMainTexture); }
    void setMainTextureScale(Vector2 s) { setTextureScale(kMainTexture, s); }

    /// A named texture property; any name is accepted (the front-end uses those it knows).
    std::shared_ptr<Texture> texture(std::string_view property) const;
    void setTexture(std::string_view property, std::shared_ptr<Texture> t);
    /// Offset (0, 0) and scale (1, 1) until set.
    Vector2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, Vector2 offset);
    Vector2 textureScale(std::string_view property) const;
    void setTextureScale(std::string_view property, Vector2 scale);
    /// Every property that was given a texture, offset or scale, by name.
    std::vector<std::string> propertyNames() const;

    /// A copy of this material named "<name> (Instance)": what a renderer makes on first touch.
    std::shared_ptr<Material> instance() const;

private:
    struct TextureSlot {
        std::shared_ptr<Texture> texture;
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    const TextureSlot* slot(std::string_view property) const;
    TextureSlot& slot(std::string_view property);

    Color color_;
    Color emission_{0, 0, 0, 1};
    bool transparent_ = false;
    std::map<std::string, TextureSlot, std::less<>> slots_;
};

} // namespace engine
