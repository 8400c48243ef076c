// Value texts of the service layer's log lines.
#include "services/TextFormat.h"

#include <charconv>
#include <cmath>

namespace services {

std::string boolText(bool value) {
    return value ? "True" : "False";
}

std::string numberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // With no precision given, to_chars writes the shortest digits that read back as the same
    // double, so 30.0 becomes 30; it adds no terminator, so result.ptr marks the end.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string numberText(std::int64_t value) {
    return std::to_string(value);
}

} // namespace services
