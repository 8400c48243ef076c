// An animator's set-up as scene data: its parameters (booleans, triggers, floats, integers)
// with their start values, its states (each with an optional clip), the state it starts in,
// and the transitions between states on conditions over the parameters. The scene-file form
// is in docs/scene-files.md; a set-up that names an undeclared parameter or state, or a clip
// the project does not list, refuses the file.
#pragma once

#include "engine/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ParameterType { Bool, Trigger, Float, Int };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float value = 0; // start value: booleans and triggers 0 or 1, integers whole
};

struct AnimatorCondition {
    enum class Test { IsTrue, IsFalse, Triggered, Above, Below, Equals, NotEquals };
    int parameter = 0; // index into the parameters
    Test test = Test::IsTrue;
    float threshold = 0;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be empty: a state that moves nothing
    float speed = 1;
};

struct AnimatorTransition {
    int from = -1; // -1: from any state (tried before the current state's own transitions)
    int to = 0;
    std::vector<AnimatorCondition> conditions; // all must hold
    /// When set, the transition waits until the state has played this share of its clip
    /// (1: to its end); without conditions it then fires by itself.
    float exitTime = -1;
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0; // index into the states; nothing plays when there are none

    int parameterIndex(std::string_view name) const;
    int stateIndex(std::string_view name) const;
};

} // namespace engine
