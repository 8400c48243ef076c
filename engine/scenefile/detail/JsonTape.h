// JSON text as a flat list of nodes (a "tape"), for scene files: nlohmann::json reads the
// text through its event interface and the tape keeps the values; scene files are big enough
// that a tree of maps would dominate their load time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::detail {

struct JsonNode {
    enum Kind : std::uint8_t { Null, False, True, Integer, Unsigned, Float, String, Array, Object };
    Kind kind = Null;
    std::uint32_t next = 0;   // index of the node after this value and everything inside it
    std::uint32_t count = 0;  // arrays: items; objects: members, each a key node then a value
    std::uint32_t length = 0; // strings: bytes at `chars`
    const char* chars = nullptr;
    union {
        std::int64_t integer = 0;
        std::uint64_t unsignedInteger;
        double number;
    };

    std::string_view text() const { return {chars, length}; }
    bool isNumber() const { return kind == Integer || kind == Unsigned || kind == Float; }
    double asDouble() const {
        return kind == Integer    ? static_cast<double>(integer)
               : kind == Unsigned ? static_cast<double>(unsignedInteger)
                                  : number;
    }
};

class JsonTape {
public:
    enum class Status { Ok, Malformed, TooDeep, TooLarge };
    /// Arrays and objects nest at most this deep.
    static constexpr std::size_t kMaxDepth = 256;

    /// Reads `text`; strings point into a copy the tape owns.
    Status parse(std::string_view text);
    /// Where reading stopped, for a text that is not Ok.
    std::size_t errorOffset() const { return errorOffset_; }

    const JsonNode& operator[](std::uint32_t index) const { return nodes_[index]; }
    std::size_t size() const { return nodes_.size(); }

    /// The value at `index` (and everything inside it) as a JSON value; on a key given twice
    /// in one object returns false and sets `duplicateKey`.
    bool toJson(std::uint32_t index, nlohmann::json& out, std::string& duplicateKey) const;

private:
    std::string buffer_;
    std::vector<JsonNode> nodes_;
    std::size_t errorOffset_ = 0;
};

/// Line and column (both from 1) of a byte offset in `text`.
struct TextPosition {
    std::size_t line = 1, column = 1;
};
TextPosition positionOf(std::string_view text, std::size_t offset);

/// The one message for malformed JSON: "<file>:<line>:<column>: malformed JSON: <what>".
/// `fallbackOffset` is used should nlohmann::json read the text without complaint.
std::string malformedJsonMessage(std::string_view text, std::string_view fileName,
                                 std::size_t fallbackOffset);

} // namespace engine::detail
