// Draws the 3D scene from the engine's rendering data: every active camera by depth, each
// object of a mesh renderer with its materials (colour, main texture with its offset and scale,
// emission, transparency; sub-mesh i with material i, materials past the last sub-mesh layered
// over it in order, the default white where there is none), lit by the first directional light
// (with a shadow map when it casts shadows), up to four point lights nearest the camera and an
// ambient term, with the camera's distance fog towards its background colour.
//
// Under a software rasteriser lighting is most of a frame, so each pixel does as little as it
// can: the sun, its shadow and its highlight are lit per pixel; ambient and point lights at the
// vertices (big boxes are drawn with their faces divided into cells for it); the shader is
// compiled without what a draw does not need (LitProgram.h); the sun's shadow map is drawn
// again only when it would change (ShadowMap.h).
//
// What nearer opaque objects hide from a perspective camera is not drawn at all: the biggest on
// the screen are drawn into a small depth buffer on the CPU first (OcclusionCuller.h), and
// whatever lies wholly behind them is left out of the main pass.
//
// Objects are drawn instanced: one draw call per mesh and texture in each pass (shadow and
// main; the main pass in a few slices of depth), so a level of thousands of props still takes
// only tens of calls. The opaque ones are drawn near to far, so that hidden surfaces mostly fail
// the depth test before they are lit. Round primitives that are small on the screen are drawn
// with fewer segments, in the shadow too. Transparent objects are drawn after the opaque ones,
// farthest first.
#pragma once

#include "frontend/FrameTarget.h"
#include "frontend/Gl.h"
#include "frontend/LitProgram.h"
#include "frontend/Mat4.h"
#include "frontend/OcclusionCuller.h"
#include "frontend/Resources.h"
#include "frontend/ShadowMap.h"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace frontend {

struct DrawFigures {
    int drawCalls = 0;
    std::size_t triangles = 0;
    int objects = 0;     // drawn in the main passes
    int shadowDraws = 0; // times the shadow map has been drawn so far
    int occluded = 0;    // in a camera's view but hidden behind nearer objects, not drawn
};

class SceneRenderer {
public:
    explicit SceneRenderer(Resources& resources)
        : resources_(resources), occlusion_(OcclusionCuller::Settings{}, &helper_) {}
    /// Compiles the shaders and makes the shadow map; false with `error` when the driver
    /// refuses them.
    bool init(std::string& error);
    /// Draws every camera into `target` (bound).
    DrawFigures draw(const FrameTarget& target);

    /// A round mesh whose bounding radius covers more pixels than this is drawn at full
    /// detail, one over the coarse figure at the middle level, a smaller one at the coarsest.
    static constexpr float kFineDetailPixels = 96;
    static constexpr float kCoarseDetailPixels = 32;
    /// Point lights are lit at the vertices: a big box's faces are divided into cells, so that
    /// floors and walls have vertices where a lamp's light changes. Across each axis the box is
    /// cut at lines kCellSize apart (at most kMaxCells of them) where a point light stands
    /// within kLampReach of the line along that axis, and at every kCoarseCells-th line
    /// elsewhere, where the light is smooth (cellLines()).
    static constexpr float kCellSize = 1;
    static constexpr int kMaxCells = 64;
    static constexpr float kLampReach = 2.5f;
    static constexpr int kCoarseCells = 3;
    /// Where a box `size` long along one of its axes is cut across it, from -0.5 to 0.5 in its
    /// own units, given the point lights' places along that axis (in world units from the
    /// box's centre).
    static std::vector<float> cellLines(float size, const std::vector<float>& lamps);
    /// More divided boxes than this are let go (see Resources::trimDividedBoxes).
    static constexpr std::size_t kMaxDividedBoxes = 256;
    /// Opaque objects are drawn in slices of depth from the camera, nearest first, each slice
    /// deeper than the one before by the same ratio (from kFirstSlice to kLastSlice units): the
    /// near ones, whose objects cover the most pixels, are thin, so few pixels are lit twice.
    static constexpr int kSlices = 24;
    static constexpr float kFirstSlice = 0.5f;
    static constexpr float kLastSlice = 30;
    /// Plain spheres seen by a perspective eye farther than this many radii from their centre
    /// are drawn as balls: a fan of one of these many segments over the outline, the fewest
    /// that keep the outline within kBallOutlinePixels of the true circle; each pixel finds
    /// the true surface by its ray. (A sphere mesh spends most of its triangles inside the
    /// outline, half of them facing away, and on a software rasteriser every triangle's edges
    /// cost more than its pixels.)
    static constexpr float kBallNearest = 1.5f;
    static constexpr float kBallOutlinePixels = 1.5f;
    static constexpr std::array<int, 8> kBallSegments = {8, 12, 16, 24, 32, 48, 64, 96};
    /// Plain cylinders (opaque, untextured) that a perspective eye sees from farther than
    /// kBallNearest radii of their axis (in their own space) are drawn as what it sees of them:
    /// the side between the lines where the eye's lines touch it, and the end in view, with
    /// one of these many segments round (half of them on the side), the fewest that keep the
    /// ends' arcs within kBallOutlinePixels of the true circles. A cylinder's mesh sends a
    /// strip for each segment, half facing away and some seen edge on.
    static constexpr std::array<int, 8> kCylinderSegments = {4, 6, 8, 12, 16, 24, 32, 48};

private:
    struct Instance {
        float model[16];
        float color[4];
        float emission[4];
        float uvST[4];
    };
    struct Item {
        const Resources::Levels* levels; // of one sub-mesh; the coarsest casts the shadow:
                                         // its outline needs few segments
        int layer;                   // 0, or how many materials past the last sub-mesh this one is
        engine::PrimitiveType shape; // the primitive it is drawn as, None for other meshes
        int ticket;                  // the occlusion culler's, -1 when not offered
        GpuMesh* mesh;               // at the level of detail the current camera sees it
        GLuint texture;
        bool transparent;
        bool casts;
        float distance;              // along the current camera's view
        int slice;                   // of depth, nearest 0, in the current camera's main pass
        bool sunlit;                 // whether any side the current camera sees faces the sun
        float ballRadius;            // a plain sphere's, which may be drawn as a ball; else 0
        float rimRadius;             // a plain cylinder's widest, which may be drawn from what the
                                     // eye sees; else 0
        LitVariant::Outline outline; // how the current camera draws it from what it sees (mesh
                                     // is then the ball's fan or the cylinder's side), if it does
        bool seen;                   // by the current camera
        float radius;                // bounding sphere around the world box, world units
        engine::Vector3 center;      // of the world box
        Instance instance;
    };
    /// What a pass draws: depth alone (the shadow map) or lit colours.
    enum class Pass { Shadow, Lit };
    void collect();
    /// Draws `items` in runs of one mesh (and, lit, one texture), one instanced call a run.
    void drawBatches(const std::vector<const Item*>& items, GlBuffer& buffer, Pass pass,
                     DrawFigures& figures);
    void bindInstances(GLuint buffer, std::size_t first);
    /// The ball fan for a sphere whose radius covers `radiusPixels` on the screen.
    GpuMesh* ballFan(float radiusPixels);
    /// What the eye sees of a cylinder whose end circles' radius covers `radiusPixels`, with
    /// the disc of an end when one is in view.
    GpuMesh* cylinderInView(float radiusPixels, bool endInView);
    /// The lit variant `v`, compiled on first use; null with `error` when the driver refuses.
    LitProgram* lit(const LitVariant& v, std::string& error);
    /// Switches to variant `v` with the current camera's values.
    void useLit(const LitVariant& v);

    /// What every lit variant takes for one camera.
    struct LitUniforms {
        Mat4 viewProj, lightLookup;
        engine::Vector3 sunDir, sunColor, ambient, eye, fogColor;
        float fogDensity = 0;
        struct Point {
            std::array<float, 4> position; // w: one over the range
            engine::Vector3 color;
        };
        std::vector<Point> points;
    };

    Resources& resources_;
    std::array<std::unique_ptr<LitProgram>, LitVariant::kCount> lit_;
    std::array<bool, LitVariant::kCount> litRefused_{};
    LitVariant litBase_; // the current camera's variant before the texture is known
    LitUniforms litUniforms_;
    unsigned litStamp_ = 0; // counts cameras drawn
    GlProgram depth_;
    GLint depthViewProj_ = -1;
    ShadowMap shadow_;
    // Takes half of the culler's work while the driver's threads wait for the frame (before
    // the culler, which uses it).
    HelperThread helper_;
    OcclusionCuller occlusion_;
    std::vector<int> tickets_;
    std::vector<OcclusionCuller::Sight> sights_;
    GlBuffer mainInstances_, shadowInstances_;
    std::vector<Item> items_;
    Bounds scene_; // around every item
    std::vector<const Item*> casters_;
    std::vector<ShadowMap::Caster> casterKeys_;
    std::vector<Instance> staging_;
    std::array<GpuMesh*, kBallSegments.size()> balls_{}; // made on first use
    std::array<std::array<GpuMesh*, 2>, kCylinderSegments.size()> cylinders_{};
};

} // namespace frontend
