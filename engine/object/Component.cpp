/*
 * Carries a component's requests to its object and to the runtime. Switching one on or off records
 * the flag first and runs hooks only while the owner is live and active; otherwise the owner's own
 * activation picks the flag up later. Routines go to the runtime's scheduler under both the owner
 * and the component, so they can be stopped by either.
 */
#include "engine/object/Component.h"

#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"

#include <cstdlib>
#include <cxxabi.h>

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

const std::string& Component::name() const {
    return owner_->name();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->live_ || !owner_->activeInHierarchy_) return;
    if (enabled) {
        if (!awoken_) {
            // Set before the call so that a switch made inside awake cannot run awake a second
            // time.
            awoken_ = true;
            awake();
        }
        // Tested again because awake may have disabled this component or switched its object off.
        if (enabled_ && owner_->activeInHierarchy_) owner_->runtime().enableComponent(*this);
    } else {
        owner_->runtime().disableComponent(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->live_ && owner_->activeInHierarchy_;
}

std::string Component::describe() const {
    return (owner_ ? owner_->path() : std::string("?")) + " (" + typeName() + ")";
}

RoutineHandle Component::startRoutine(Routine routine) {
    // An object on its way out (destroyed, or its scene unloading) has no frames left to run a
    // routine in: its components' last calls, onDisable's among them, start nothing, quietly.
    if (owner_ && owner_->destroyPending_) {
        Log::trace("routine not started on " + describe() + ": its object is being destroyed");
        return {};
    }
    if (!owner_ || !owner_->live_ || !owner_->activeInHierarchy_) {
        Log::error("Cannot start a routine on " + describe() +
                   ": its object is inactive; activate the object first");
        return {};
    }
    return owner_->runtime().routines().start(std::move(routine), owner_, this);
}

void Component::stopRoutine(RoutineHandle handle) {
    if (owner_) owner_->runtime().routines().stop(handle);
}

void Component::stopAllRoutines() {
    if (owner_) owner_->runtime().routines().stopAllStartedBy(this);
}

std::string detail::demangle(const char* name) {
    int status = 0;
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string result = (status == 0 && out) ? out : name;
    // __cxa_demangle allocates its result with malloc, so it is freed here after the copy; on
    // failure the pointer is null and free does nothing.
    std::free(out);
    return result;
}

} // namespace engine
