// Draws the 3D scene from the engine's rendering data: every active camera by depth, each
// object of a mesh renderer with its first material (colour, main texture with its offset and
// scale, emission, transparency), lit by the first directional light (with a shadow map when
// it casts shadows), up to four point lights nearest the camera and an ambient term, with the
// camera's distance fog towards its background colour.
//
// Objects are drawn instanced: one draw call per mesh and texture in each pass (shadow and
// main; the main pass in a few slices of depth), so a level of thousands of props still takes
// only tens of calls. The opaque ones are drawn near to far, so that hidden surfaces mostly fail
// the depth test before they are lit (under a software rasteriser lighting is most of a frame).
// Round primitives that are small on the screen are drawn with fewer segments, in the shadow too.
// Transparent objects are drawn after the opaque ones, farthest first.
#pragma once

#include "frontend/Gl.h"
#include "frontend/Mat4.h"

#include <cstddef>

namespace engine {
struct Mesh;
}
#include <string>
#include <vector>

namespace frontend {

class Resources;
struct GpuMesh;

struct DrawFigures {
    int drawCalls = 0;
    std::size_t triangles = 0;
    int objects = 0; // drawn in the main passes
};

class SceneRenderer {
public:
    explicit SceneRenderer(Resources& resources) : resources_(resources) {}
    /// Compiles the shaders and makes the shadow map; false with `error` when the driver
    /// refuses them.
    bool init(std::string& error);
    /// Draws every camera into the current framebuffer of `width` x `height` pixels.
    DrawFigures draw(int width, int height);

    /// The shadow map's side in texels.
    static constexpr int kShadowSize = 2048;
    /// How far from the camera shadows reach.
    static constexpr float kShadowDistance = 30;
    /// A round mesh whose bounding radius covers more pixels than this is drawn at full
    /// detail, one over the coarse figure at the middle level, a smaller one at the coarsest.
    static constexpr float kFineDetailPixels = 64;
    static constexpr float kCoarseDetailPixels = 24;
    /// Opaque objects are drawn in slices of this depth from the camera, nearest first.
    static constexpr float kSliceDepth = 3;
    static constexpr int kSlices = 8;

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];
        float uvST[4];
    };
    struct Item {
        const engine::Mesh* source;
        GpuMesh* mesh;       // at the level of detail the current camera sees it
        GpuMesh* shadowMesh; // the coarsest: a shadow's outline needs few segments
        GLuint texture;
        bool transparent;
        bool casts;
        float distance; // along the current camera's view
        bool seen;      // by the current camera
        float radius;   // bounding sphere, world units
        engine::Vector3 center;
        Instance instance;
    };
    /// What a pass draws: depth alone (the shadow map) or lit colours.
    enum class Pass { Shadow, Lit };
    void collect();
    /// Draws `items` in runs of one mesh (and, lit, one texture), one instanced call a run.
    void drawBatches(const std::vector<const Item*>& items, GlBuffer& buffer, Pass pass,
                     DrawFigures& figures);
    void bindInstances(GLuint buffer, std::size_t first);

    Resources& resources_;
    GlProgram lit_, depth_;
    GlFramebuffer shadowFbo_;
    GlTexture shadowMap_;
    GlBuffer mainInstances_, shadowInstances_;
    std::vector<Item> items_;
    std::vector<Instance> staging_;
};

} // namespace frontend
