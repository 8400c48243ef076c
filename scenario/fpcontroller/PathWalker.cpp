#include "scenario/fpcontroller/PathWalker.h"

#include "engine/input/Input.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/Runtime.h"
#include "platform/fpcontroller/FirstPersonPlayer.h"
#include "platform/touchinput/TouchStick.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace scenario {

using platform::FirstPersonPlayer;
using platform::TouchStick;

using engine::Input;
using engine::Vector3;

namespace {

// Where the finger goes down on the stick; only the offset from it counts.
constexpr engine::Vector2 kPress{160, 160};
// Corners nearer than this are taken as reached.
constexpr float kCornerReached = 0.05f;

Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}

bool sameName(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

std::string text(Vector3 v) {
    std::ostringstream s;
    s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return s.str();
}

} // namespace

PathWalker::PathWalker(engine::Runtime& runtime, FirstPersonPlayer& player)
    : runtime_(runtime), player_(&player) {
    // A stick that feeds the player's axes, as the finger would use it; else the axes
    // themselves, as a keyboard or a pad feeds them.
    for (TouchStick* s : runtime.findObjectsOfType<TouchStick>()) {
        if (!s->isActiveAndEnabled() || s->radius <= 0) continue;
        if (!sameName(s->horizontalAxis, "Horizontal") || !sameName(s->verticalAxis, "Vertical"))
            continue;
        stick_ = engine::Ref<engine::GameObject>(&s->gameObject());
        stickRadius_ = s->radius;
        break;
    }
}

PathWalker::~PathWalker() {
    release();
}

void PathWalker::feed(float h, float v) {
    engine::GameObject* stick = stick_.get();
    if (!stick) {
        Input::setAxis("Horizontal", h);
        Input::setAxis("Vertical", v);
        return;
    }
    if (!dragging_) {
        Input::beginDrag(*stick, kPress);
        dragging_ = true;
    }
    Input::drag(kPress + engine::Vector2{h, v} * stickRadius_);
}

void PathWalker::release() {
    if (dragging_) Input::endDrag(kPress);
    dragging_ = false;
    // The stick's own release reaches the axes a frame later: the player stops at once.
    Input::setAxis("Horizontal", 0);
    Input::setAxis("Vertical", 0);
}

PathWalker::Step PathWalker::steer(Vector3 goal, float tolerance, double frameStep) {
    FirstPersonPlayer* player = player_.get();
    if (!player) {
        why_ = "the player is gone";
        release();
        return Step::Lost;
    }
    Vector3 feet = player->transform().position();
    distance_ = flat(goal - feet).length();
    if (distance_ <= tolerance) {
        release();
        return Step::Arrived;
    }

    engine::NavMeshPath path;
    if (!engine::NavMesh::calculatePath(runtime_, feet, goal, path)) {
        engine::NavMeshPath here;
        why_ = engine::NavMesh::calculatePath(runtime_, feet, feet, here)
                   ? "it stands at " + text(goal) +
                         ", away from the navigation mesh the player walks on"
                   : "the player at " + text(feet) + " is not on a navigation mesh";
        release();
        return Step::Lost;
    }
    meshGap_ = flat(goal - path.corners.back()).length();

    // The first corner not yet reached; past the mesh's last point, straight at the goal (the
    // mesh keeps a margin from walls and objects that the player's capsule may still cross).
    Vector3 towards = goal;
    for (Vector3 corner : path.corners)
        if (flat(corner - feet).length() > kCornerReached) {
            towards = corner;
            break;
        }
    Vector3 direction = flat(towards - feet).normalized();
    // Ease the stick near the goal so that the last frames do not carry the player past it.
    float perFrame = std::max(player->walkSpeed, player->runSpeed) * static_cast<float>(frameStep);
    float amount = perFrame > 0 ? std::min(1.0f, distance_ / (4 * perFrame)) : 1.0f;
    // The stick is relative to where the body faces.
    Vector3 right = flat(player->transform().right()).normalized();
    Vector3 forward = flat(player->transform().forward()).normalized();
    feed(engine::dot(direction, right) * amount, engine::dot(direction, forward) * amount);
    return Step::Walking;
}

} // namespace scenario
