// One remote or default value as the sandbox keeps it, and the typed reads of it.
//
// What a typed read of each JSON kind answers (anything marked "mismatch" answers the type's
// static default -- false, 0, 0.0, "" -- with source Static, and the caller logs it):
//
//   JSON kind                    getBool    getLong        getDouble        getString
//   true / false                 the value  mismatch       mismatch         mismatch
//   integer (fits 64-bit signed) mismatch   the value      the value (*)    mismatch
//   integer beyond 64-bit signed mismatch   mismatch       the value (*)    mismatch
//   number with a fraction/exp.  mismatch   mismatch (**)  the value        mismatch
//   string                       mismatch   mismatch       mismatch         the value
//   null, array, object          mismatch   mismatch       mismatch         mismatch
//
//   (*) converted to the nearest double. (**) also 7.0: no silent truncation of numbers.
// Defaults given as ConfigValue read the same way (bool, int64 = integer, double = number
// with a fraction, string).
#pragma once

#include "platform/remoteconfig/RemoteConfig.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::detail {

struct StoredValue {
    enum class Kind { Null, Bool, Integer, BigInteger, Float, String, Array, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    std::int64_t integer = 0;
    double number = 0; // Float and BigInteger
    std::string text;
};

/// "a boolean", "an integer", ...: for log lines.
const char* describeKind(StoredValue::Kind kind);

StoredValue storedFrom(const ConfigValue& value);

std::optional<bool> readBool(const StoredValue& value);
std::optional<std::int64_t> readLong(const StoredValue& value);
std::optional<double> readDouble(const StoredValue& value);
std::optional<std::string> readString(const StoredValue& value);

} // namespace platform::detail
