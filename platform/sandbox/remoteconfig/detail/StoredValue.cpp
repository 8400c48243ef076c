// Typed reads of stored remote values; the table of answers is in the header.
#include "platform/sandbox/remoteconfig/detail/StoredValue.h"

namespace platform::detail {

// For a log line such as "an integer"; the strings are literals, so the pointer stays valid for
// the whole run.
const char* describeKind(StoredValue::Kind kind) {
    switch (kind) {
    case StoredValue::Kind::Null:
        return "null";
    case StoredValue::Kind::Bool:
        return "a boolean";
    case StoredValue::Kind::Integer:
        return "an integer";
    case StoredValue::Kind::BigInteger:
        return "an integer beyond 64 bits";
    case StoredValue::Kind::Float:
        return "a number with a fraction";
    case StoredValue::Kind::String:
        return "a string";
    case StoredValue::Kind::Array:
        return "an array";
    case StoredValue::Kind::Object:
        return "an object";
    }
    // Reached only when `kind` holds a number outside the enumerators.
    return "?";
}

// Yields four of the kinds: Bool, Integer, Float and String. A double stays a Float even when
// whole, so a default of 7.0 is refused by readLong.
StoredValue storedFrom(const ConfigValue& value) {
    StoredValue out;
    if (auto* b = std::get_if<bool>(&value)) {
        out.kind = StoredValue::Kind::Bool;
        out.boolean = *b;
    } else if (auto* i = std::get_if<std::int64_t>(&value)) {
        out.kind = StoredValue::Kind::Integer;
        out.integer = *i;
    } else if (auto* d = std::get_if<double>(&value)) {
        out.kind = StoredValue::Kind::Float;
        out.number = *d;
    } else {
        out.kind = StoredValue::Kind::String;
        out.text = std::get<std::string>(value);
    }
    return out;
}

// No conversion takes place: an Integer 1 is a mismatch, not true.
std::optional<bool> readBool(const StoredValue& value) {
    if (value.kind == StoredValue::Kind::Bool) return value.boolean;
    return std::nullopt;
}

std::optional<std::int64_t> readLong(const StoredValue& value) {
    if (value.kind == StoredValue::Kind::Integer) return value.integer;
    return std::nullopt;
}

std::optional<double> readDouble(const StoredValue& value) {
    switch (value.kind) {
    case StoredValue::Kind::Integer:
        // Above 2^53 a double can't hold every integer: 9007199254740993 reads as
        // 9007199254740992.
        return static_cast<double>(value.integer);
    // Both kinds already keep their value in `number`, so it needs no conversion here.
    case StoredValue::Kind::BigInteger:
    case StoredValue::Kind::Float:
        return value.number;
    default:
        return std::nullopt;
    }
}

// An empty stored string comes back as a present, empty value; only a mismatch gives nullopt.
std::optional<std::string> readString(const StoredValue& value) {
    if (value.kind == StoredValue::Kind::String) return value.text;
    return std::nullopt;
}

} // namespace platform::detail
