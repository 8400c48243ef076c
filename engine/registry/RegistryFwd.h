// The registry's names, declared only: what a component's header needs to declare its
// `static void reflect(engine::ComponentBuilder<T>&)` and its event-list fields without pulling
// the registry's JSON conversions into every compile. Sources that define reflect include
// engine/registry/Registry.h.
#pragma once

namespace engine {

class Registry;
struct ComponentInfo;
struct TypeInfo;
template <class T> class ComponentBuilder;
template <class T> class RecordBuilder;
template <class T> struct TypeOf;

} // namespace engine
