// The animator: a small state machine over named parameters (booleans, triggers, floats,
// integers). Each Animate step of the frame it fires at most one transition whose conditions
// hold (transitions from any state first, then the current state's, in set-up order), consumes
// the triggers that transition tested, and samples the current state's clip onto the object.
// Play(state) jumps to a state directly. Switched off (or its object switched off) it stands
// still; when it comes back it starts again from the default state with the start values of
// its parameters, unless keepStateOnDisable is set.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/animation/detail/AnimationStepper.h"
#include "engine/object/Component.h"

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class T> class ComponentBuilder;

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component, private detail::Animates {
public:
    Animator() = default;
    Animator(const Animator& o)
        : Component(o), controller_(o.controller_), updateMode_(o.updateMode_), speed_(o.speed_),
          keepStateOnDisable_(o.keepStateOnDisable_) {}

    const AnimatorController& controller() const { return controller_; }
    /// A new set-up: the animator starts over in its default state.
    void setController(AnimatorController c);
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }
    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }

    // Parameters. A name the set-up does not declare (or of another type) logs one warning per
    // name and changes nothing; reads of it give false or 0.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    /// Stays set until a transition that tests it fires, or resetTrigger.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;

    /// A declared parameter's value (booleans and triggers 0 or 1), without the warning for
    /// an undeclared one: false when there is none of that name.
    bool parameterValue(std::string_view name, float& value) const;

    /// Jumps to `state` at its start; the next Animate step samples it. An unknown state logs
    /// an error and changes nothing.
    void play(std::string_view state);
    /// The current state's name ("" while no state is entered: no set-up, or not yet enabled).
    std::string currentStateName() const;
    /// Seconds the current state has played (times its speed).
    double stateTime() const { return stateTime_; }
    /// How many times over the current state's clip has played (0 without a clip).
    double normalizedTime() const;

    void onEnable() override;
    void onDisable() override;

    static void reflect(ComponentBuilder<Animator>& t);

private:
    void stepAnimation(double gameDelta, double realDelta) override;
    void enter(int state);
    void reset();
    bool holds(const AnimatorCondition& c) const;
    void fireTransitions();
    /// The index of a declared parameter of this type, or -1 (after the one warning).
    int parameter(std::string_view name, ParameterType type, const char* what) const;

    AnimatorController controller_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1;
    bool keepStateOnDisable_ = false;
    std::vector<float> values_; // parameter values, parallel to controller_.parameters
    int state_ = -1;
    double stateTime_ = 0;
    mutable std::set<std::string, std::less<>> warned_;
};

} // namespace engine
