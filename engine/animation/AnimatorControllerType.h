// How scene files read and write an animator's set-up (the registry's reader for the type); for
// sources that reflect an Animator, so headers of components stay free of the JSON library.
#pragma once

#include "engine/animation/AnimatorController.h"
#include "engine/registry/TypeInfo.h"

namespace engine {

namespace detail {
TypeInfo& animatorControllerType();
} // namespace detail

template <> struct TypeOf<AnimatorController> {
    static TypeInfo& info() { return detail::animatorControllerType(); }
};

} // namespace engine
