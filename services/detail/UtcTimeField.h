// How a UTC time field (the hub's lastAdShownTime) reads and writes in scene files and scenario
// commands: as "2026-12-23T08:00:00Z".
#pragma once

#include "engine/registry/TypeInfo.h"
#include "engine/time/WallClock.h"

namespace engine {

template <> struct TypeOf<WallClock::TimePoint> {
    static TypeInfo& info() {
        static TypeInfo t = [] {
            TypeInfo i = detail::makeType(FieldKind::String, "UTC time");
            i.read = [](void* dst, const Json& j, ReadContext&) -> std::string {
                WallClock::TimePoint time;
                if (!j.is_string() || !WallClock::parseUtc(j.get<std::string>(), time))
                    return "expected a UTC time like \"2026-12-23T08:00:00Z\", found " +
                           describeJson(j);
                *static_cast<WallClock::TimePoint*>(dst) = time;
                return "";
            };
            i.write = [](const void* src) -> Json {
                return WallClock::formatUtc(*static_cast<const WallClock::TimePoint*>(src));
            };
            return i;
        }();
        return t;
    }
};

} // namespace engine
