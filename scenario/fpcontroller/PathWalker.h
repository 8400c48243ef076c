// A bot that walks the first-person player to a point along the navigation mesh through the
// inputs a person gives: the on-screen stick when the scene has one (dragged as a finger would),
// else the movement axes "Horizontal" and "Vertical" the stick feeds. It plans the path again
// every frame from where the player stands, so a push or a slide off the line is made good.
//
// What it leaves out: looking (the walk is steered relative to the way the player faces, which
// it leaves alone), running, jumping and crouching.
#pragma once

#include "engine/math/Vector.h"
#include "engine/object/Ref.h"

#include <string>

namespace engine {
class GameObject;
class Runtime;
} // namespace engine

namespace platform {
class FirstPersonPlayer;
}

namespace scenario {

class PathWalker {
public:
    enum class Step {
        Walking, // input for the next frame is fed
        Arrived, // within the tolerance; the input is released
        Lost,    // no path (see why()); the input is released
    };

    PathWalker(engine::Runtime& runtime, platform::FirstPersonPlayer& player);
    ~PathWalker();
    PathWalker(const PathWalker&) = delete;
    PathWalker& operator=(const PathWalker&) = delete;

    /// Looks where the player stands and feeds the next frame's input towards `goal`, until the
    /// player's feet are within `tolerance` of it across the floor (heights are not compared, so
    /// a goal on a table counts from the floor below it). `frameStep` is the frames' length.
    Step steer(engine::Vector3 goal, float tolerance, double frameStep);
    /// Lets go of the stick and puts both axes back to 0 for the next frame.
    void release();

    /// The player's distance from the goal across the floor, at the last steer.
    float distance() const { return distance_; }
    /// How near the navigation mesh comes to the goal, at the last steer.
    float meshGap() const { return meshGap_; }
    /// Why the walk is lost.
    const std::string& why() const { return why_; }

private:
    void feed(float h, float v);

    engine::Runtime& runtime_;
    engine::Ref<platform::FirstPersonPlayer> player_;
    engine::Ref<engine::GameObject> stick_; // the stick being dragged, if any
    float stickRadius_ = 0;
    bool dragging_ = false;
    float distance_ = 0;
    float meshGap_ = 0;
    std::string why_;
};

} // namespace scenario
