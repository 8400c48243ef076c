/*
 * Runs a state machine over named parameters and plays the current state's clip on the object. The
 * setters write into values_; once a frame stepAnimation advances stateTime_, lets fireTransitions
 * test those values, and samples whichever state is current afterwards. enter takes up a state,
 * while reset restores the start values and leaves no state entered. values_ runs parallel to
 * controller_.parameters, so the sizes are compared before it is indexed, and the setters, play
 * and the stepping call reset when they differ.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimatorControllerType.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

#include <cmath>

namespace engine {

namespace {
const char* typeWord(ParameterType t) {
    switch (t) {
    case ParameterType::Bool:
        return "boolean";
    case ParameterType::Trigger:
        return "trigger";
    case ParameterType::Float:
        return "float";
    case ParameterType::Int:
        return "integer";
    }
    return "";
}
} // namespace

void Animator::setController(AnimatorController c) {
    controller_ = std::move(c);
    reset();
    // reset has left state_ at -1. A switched-off animator stays there until onEnable enters the
    // default state. Without states -1 is passed, because defaultState would index nothing.
    if (isActiveAndEnabled()) enter(controller_.states.empty() ? -1 : controller_.defaultState);
}

void Animator::reset() {
    values_.clear();
    for (auto& p : controller_.parameters)
        values_.push_back(p.value);
    state_ = -1;
    stateTime_ = 0;
}

// Name and type must both match: asking for a float parameter through getInteger gives -1, with no
// conversion. The getters are const and come through here too, hence the const_cast and the
// mutable warned_.
int Animator::parameter(std::string_view name, ParameterType type, const char* what) const {
    // Values are made on first use: scene files fill the set-up after construction.
    if (values_.size() != controller_.parameters.size()) const_cast<Animator*>(this)->reset();
    int i = controller_.parameterIndex(name);
    if (i >= 0 && controller_.parameters[static_cast<std::size_t>(i)].type == type) return i;
    if (warned_.insert(std::string(name)).second)
        Log::warning(describe() + ": cannot " + what + " '" + std::string(name) +
                     "': the animator's set-up has no " + typeWord(type) +
                     " parameter of that name (declare it in \"controller\".\"parameters\")");
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameter(name, ParameterType::Bool, "set"); i >= 0)
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
bool Animator::getBool(std::string_view name) const {
    int i = parameter(name, ParameterType::Bool, "read");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}
void Animator::setTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger, "set"); i >= 0)
        values_[static_cast<std::size_t>(i)] = 1;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameter(name, ParameterType::Trigger, "reset"); i >= 0)
        values_[static_cast<std::size_t>(i)] = 0;
}
void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameter(name, ParameterType::Float, "set"); i >= 0)
        values_[static_cast<std::size_t>(i)] = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = parameter(name, ParameterType::Float, "read");
    return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.0f;
}
// Integers share the float storage; whole numbers up to 16777216 in size come back exactly.
void Animator::setInteger(std::string_view name, int value) {
    if (int i = parameter(name, ParameterType::Int, "set"); i >= 0)
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
int Animator::getInteger(std::string_view name) const {
    int i = parameter(name, ParameterType::Int, "read");
    return i >= 0 ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}

// Does not create values_: until they exist it answers with the set-up's start value. `value` is
// left untouched when the result is false.
bool Animator::parameterValue(std::string_view name, float& value) const {
    int i = controller_.parameterIndex(name);
    if (i < 0) return false;
    auto k = static_cast<std::size_t>(i);
    value = values_.size() == controller_.parameters.size() ? values_[k]
                                                            : controller_.parameters[k].value;
    return true;
}

void Animator::play(std::string_view state) {
    int i = controller_.stateIndex(state);
    if (i < 0) {
        Log::error(describe() + ": cannot play the state '" + std::string(state) +
                   "': the animator's set-up has no state of that name");
        return;
    }
    // Must come before enter, since reset sets state_ to -1 and would undo the jump. With the
    // sizes matching from here on, the next step keeps the state too.
    if (values_.size() != controller_.parameters.size()) reset();
    enter(i);
}

std::string Animator::currentStateName() const {
    return state_ >= 0 ? controller_.states[static_cast<std::size_t>(state_)].name : std::string();
}

// Not wrapped for loops: a clip of length 2 at stateTime_ 5 gives 2.5. The length check avoids
// dividing by zero.
double Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    const auto& clip = controller_.states[static_cast<std::size_t>(state_)].clip;
    return clip && clip->length > 0 ? stateTime_ / clip->length : 0.0;
}

void Animator::enter(int state) {
    state_ = state;
    stateTime_ = 0;
    if (state >= 0)
        Log::trace("animator: " + gameObject().path() + " enters " +
                   controller_.states[static_cast<std::size_t>(state)].name);
}

// Needs values_ filled, which stepAnimation sees to before transitions are tested. Equality is
// exact, which suits integers kept as whole floats.
bool Animator::holds(const AnimatorCondition& c) const {
    float v = values_[static_cast<std::size_t>(c.parameter)];
    switch (c.test) {
    case AnimatorCondition::Test::IsTrue:
        return v != 0;
    case AnimatorCondition::Test::IsFalse:
        return v == 0;
    case AnimatorCondition::Test::Triggered:
        return v != 0;
    case AnimatorCondition::Test::Above:
        return v > c.threshold;
    case AnimatorCondition::Test::Below:
        return v < c.threshold;
    case AnimatorCondition::Test::Equals:
        return v == c.threshold;
    case AnimatorCondition::Test::NotEquals:
        return v != c.threshold;
    }
    return false;
}

void Animator::fireTransitions() {
    // Two passes, "any" first, so an interruption (a hit, a death) wins over the routine way out.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : controller_.transitions) {
            // Pass 0 keeps the transitions with from -1, pass 1 those whose from is the current
            // state.
            if (pass == 0 ? t.from >= 0 : t.from != state_) continue;
            // From any state into the state it is in would restart it every frame.
            if (t.from < 0 && t.to == state_) continue;
            // The small margin absorbs rounding: with exitTime 1, a clip played to 0.9999995
            // already counts as ended. A negative exitTime means there is no wait.
            if (t.exitTime >= 0 && normalizedTime() + 1e-6 < t.exitTime) continue;
            bool all = true;
            for (const AnimatorCondition& c : t.conditions)
                all = all && holds(c);
            if (!all) continue;
            // Only the firing transition clears its triggers. One that failed on another condition
            // leaves them set for a later frame.
            for (const AnimatorCondition& c : t.conditions)
                if (c.test == AnimatorCondition::Test::Triggered)
                    values_[static_cast<std::size_t>(c.parameter)] = 0;
            enter(t.to);
            return;
        }
    }
}

void Animator::stepAnimation(double gameDelta, double realDelta) {
    if (controller_.states.empty()) return;
    if (values_.size() != controller_.parameters.size()) reset();
    if (state_ < 0) enter(controller_.defaultState);
    double delta = (updateMode_ == AnimatorUpdateMode::UnscaledTime ? realDelta : gameDelta);
    const AnimatorState* s = &controller_.states[static_cast<std::size_t>(state_)];
    // The speeds multiply: a delta of 0.02 with speed_ 1.5 and state speed 2 adds 0.06.
    stateTime_ += delta * speed_ * s->speed;
    fireTransitions();
    // Looked up again because a transition may have changed state_; the new state is then sampled
    // at time 0 in this same frame.
    s = &controller_.states[static_cast<std::size_t>(state_)];
    if (s->clip) s->clip->sample(transform(), s->clip->localTime(stateTime_));
}

void Animator::onEnable() {
    if (values_.size() != controller_.parameters.size()) reset();
    // A state kept over a disable, or chosen by play beforehand, is not replaced by the default.
    if (state_ < 0 && !controller_.states.empty()) enter(controller_.defaultState);
    detail::startAnimating(*this, *this);
}

void Animator::onDisable() {
    detail::stopAnimating(*this);
    if (!keepStateOnDisable_) reset();
}

void Animator::reflect(ComponentBuilder<Animator>& t) {
    // Bound as a plain field, so filling it bypasses setController; the size checks elsewhere make
    // the values afterwards.
    t.field("controller", &Animator::controller_);
    t.field("updateMode", &Animator::updateMode_);
    t.field("speed", &Animator::speed_);
    t.field("keepStateOnDisable", &Animator::keepStateOnDisable_);
    t.method("SetTrigger", &Animator::setTrigger);
    t.method("ResetTrigger", &Animator::resetTrigger);
    t.method("Play", &Animator::play);
}

} // namespace engine
