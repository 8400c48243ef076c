// Static fields that live for one run of the game (GamePlay.instance, Constant.currentLevel,
// ...). Each registers its initial value; every new Runtime puts them all back to it.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {
void registerRunStatic(std::function<void()> reset);
} // namespace detail

/// Puts every RunStatic back to its initial value (done by each new Runtime).
void resetRunStatics();

template <class T> class RunStatic {
public:
    RunStatic() : RunStatic(T{}) {}
    explicit RunStatic(T initial) : initial_(initial), value_(initial) {
        detail::registerRunStatic([this] { value_ = initial_; });
    }
    RunStatic(const RunStatic&) = delete;

    RunStatic& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& get() { return value_; }
    const T& get() const { return value_; }
    /// Reaches through to the value's own operator-> (e.g. a Ref's target).
    T& operator->() requires std::is_class_v<T> { return value_; }

private:
    T initial_;
    T value_;
};

} // namespace engine
