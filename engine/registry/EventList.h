// Scene-configured event lists: an ordered list of calls (target object, component type,
// method, optional argument) invoked in order, skipping targets that are gone. Code and tests
// can add plain callables too.
#pragma once

#include "engine/registry/RegistryFwd.h"
#include "engine/registry/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct EventCall {
    Ref<GameObject> target;
    std::string component; // registered type name, or "GameObject" for the object itself
    std::string method;
    Argument argument;
};

class EventList {
public:
    std::vector<EventCall> calls;

    /// Calls every target in order; absent targets, and targets without the component, are
    /// skipped. Plain callables run after the configured calls.
    void invoke() const;
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }
    std::size_t size() const { return calls.size() + listeners_.size(); }

private:
    std::vector<std::function<void()>> listeners_;
};

namespace detail {
TypeInfo& eventListType();
/// Checks a call against the registry: the type, the method and the argument's kind.
std::string checkEventCall(const std::string& component, const std::string& method, ArgKind given);
} // namespace detail

template <> struct TypeOf<EventList> {
    static TypeInfo& info() { return detail::eventListType(); }
};

} // namespace engine
