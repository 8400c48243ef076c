/*
 * Turns the text of a settings document into a ValueMap, or refuses it with a one-line reason. A
 * text passes the size limit, then the nlohmann parser, then the test for an object at the top
 * level; the first step that fails writes `reason` and returns nothing. After that each member
 * goes through storedFromJson, so no JSON types leave this code.
 */
#include "platform/sandbox/remoteconfig/detail/RemoteDocument.h"

#include <cstdint>
#include <limits>
#include <new>
#include <nlohmann/json.hpp>

namespace platform::detail {

namespace {

// Null matches no branch and keeps the default kind. Arrays and objects keep their kind alone,
// without their contents.
StoredValue storedFromJson(const nlohmann::json& j) {
    StoredValue out;
    if (j.is_boolean()) {
        out.kind = StoredValue::Kind::Bool;
        out.boolean = j.get<bool>();
    } else if (j.is_number_unsigned() &&
               j.get<std::uint64_t>() >
                   static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        // Must be tested before the integer branch, because is_number_integer is also true for
        // unsigned values. 9223372036854775807 still becomes an Integer, while 9223372036854775808
        // comes here and is kept as the nearest double.
        out.kind = StoredValue::Kind::BigInteger;
        out.number = static_cast<double>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        out.kind = StoredValue::Kind::Integer;
        out.integer = j.get<std::int64_t>();
    } else if (j.is_number_float()) {
        out.kind = StoredValue::Kind::Float;
        out.number = j.get<double>();
    } else if (j.is_string()) {
        out.kind = StoredValue::Kind::String;
        out.text = j.get<std::string>();
    } else if (j.is_array()) {
        out.kind = StoredValue::Kind::Array;
    } else if (j.is_object()) {
        out.kind = StoredValue::Kind::Object;
    }
    return out;
}

/// nlohmann's message without its "[json.exception.parse_error.101] " tag.
std::string withoutTag(const nlohmann::json::exception& e) {
    std::string what = e.what();
    // rfind with position 0 looks at the start alone, so a tag quoted later in the message stays.
    if (what.rfind("[json.exception.", 0) == 0)
        if (auto end = what.find("] "); end != std::string::npos) what.erase(0, end + 2);
    return what;
}

} // namespace

std::optional<ValueMap> parseRemoteDocument(std::string_view text, const std::string& name,
                                            std::string& reason) {
    // Exactly 1048576 bytes still pass.
    if (text.size() > kMaxRemoteDocumentBytes) {
        reason = name + " is larger than 1 MiB; a settings document is small";
        return std::nullopt;
    }
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        reason = name + " is not JSON: " + withoutTag(e);
        return std::nullopt;
    } catch (const nlohmann::json::out_of_range& e) {
        // A number such as 1e400: valid JSON text, but no double holds it.
        reason = name + " holds a number beyond a double: " + withoutTag(e);
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // The base class is caught after the two derived ones; placed first it would take their
        // errors and their more precise reasons would be lost.
        reason = name + " cannot be read as JSON: " + withoutTag(e);
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        reason = name + " needs more memory than there is to read";
        return std::nullopt;
    }
    if (!document.is_object()) {
        std::string kind = document.type_name();
        reason = name + " must hold a JSON object of key -> value, not " +
                 (kind == "array"  ? "an array"
                  : kind == "null" ? "null"
                                   : "a " + kind);
        return std::nullopt;
    }
    ValueMap values;
    for (auto& [key, value] : document.items())
        values[key] = storedFromJson(value);
    return values;
}

} // namespace platform::detail
