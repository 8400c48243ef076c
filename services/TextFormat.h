// How the service layer's log lines write values: booleans as True or False, numbers in their
// shortest decimal text (30, 30.1, 7.5).
#pragma once

#include <cstdint>
#include <string>

namespace services {

std::string boolText(bool value);
std::string numberText(double value);
std::string numberText(std::int64_t value);
inline std::string numberText(int value) {
    return numberText(static_cast<std::int64_t>(value));
}
inline std::string numberText(float value) {
    return numberText(static_cast<double>(value));
}

} // namespace services
