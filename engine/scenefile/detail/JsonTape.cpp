#include "engine/scenefile/detail/JsonTape.h"

#include <limits>

namespace engine::detail {

namespace {

// Fills the tape from nlohmann::json's event reader, so the library does the reading and no
// tree of maps is built. Strings are copied into one buffer reserved up front: unescaped text is
// never longer than the file, so the buffer never moves and the nodes may point into it.
class TapeBuilder : public nlohmann::json::json_sax_t {
public:
    TapeBuilder(std::vector<JsonNode>& nodes, std::string& buffer)
        : nodes_(nodes), buffer_(buffer) {}

    bool null() override {
        addValue(JsonNode::Null);
        return true;
    }
    bool boolean(bool v) override {
        addValue(v ? JsonNode::True : JsonNode::False);
        return true;
    }
    bool number_integer(number_integer_t v) override {
        nodes_[addValue(JsonNode::Integer)].integer = v;
        return true;
    }
    bool number_unsigned(number_unsigned_t v) override {
        nodes_[addValue(JsonNode::Unsigned)].unsignedInteger = v;
        return true;
    }
    bool number_float(number_float_t v, const string_t&) override {
        nodes_[addValue(JsonNode::Float)].number = v;
        return true;
    }
    bool string(string_t& v) override {
        std::uint32_t i = addValue(JsonNode::String);
        setText(i, v);
        return true;
    }
    bool binary(binary_t&) override { return false; }
    bool key(string_t& v) override {
        // Keys are string nodes in front of their value.
        std::uint32_t i = push(JsonNode::String);
        setText(i, v);
        nodes_[i].next = i + 1;
        ++open_.back().count;
        return true;
    }
    bool start_object(std::size_t) override { return open(JsonNode::Object); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonNode::Array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        // nlohmann counts the offending byte itself; the message is made again by
        // malformedJsonMessage, which reads the same text with the same library.
        errorOffset = position > 0 ? position - 1 : 0;
        return false;
    }

    bool tooDeep = false;
    std::size_t errorOffset = 0;

private:
    struct Open {
        std::uint32_t index;
        std::uint32_t count;
    };

    std::uint32_t push(JsonNode::Kind kind) {
        nodes_.emplace_back().kind = kind;
        return static_cast<std::uint32_t>(nodes_.size() - 1);
    }
    /// A value: counts as an item of an open array (object members count at their key).
    std::uint32_t addValue(JsonNode::Kind kind) {
        countItem();
        std::uint32_t i = push(kind);
        nodes_[i].next = i + 1;
        return i;
    }
    void countItem() {
        if (!open_.empty() && nodes_[open_.back().index].kind == JsonNode::Array)
            ++open_.back().count;
    }
    bool open(JsonNode::Kind kind) {
        if (open_.size() >= JsonTape::kMaxDepth) {
            tooDeep = true;
            return false;
        }
        countItem();
        open_.push_back({push(kind), 0});
        return true;
    }
    bool close() {
        Open o = open_.back();
        open_.pop_back();
        nodes_[o.index].count = o.count;
        nodes_[o.index].next = static_cast<std::uint32_t>(nodes_.size());
        return true;
    }
    void setText(std::uint32_t i, const string_t& v) {
        nodes_[i].chars = buffer_.data() + buffer_.size();
        nodes_[i].length = static_cast<std::uint32_t>(v.size());
        buffer_.append(v);
    }

    std::vector<JsonNode>& nodes_;
    std::string& buffer_;
    std::vector<Open> open_;
};

// Where the bracket that opens one level too many stands, for the message of a too-deep file.
std::size_t offsetOfTooDeep(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonTape::kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            if (depth > 0) --depth;
        }
    }
    return text.size();
}

} // namespace

JsonTape::Status JsonTape::parse(std::string_view text) {
    nodes_.clear();
    buffer_.clear();
    errorOffset_ = 0;
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) return Status::TooLarge;
    buffer_.reserve(text.size());
    // A guess that avoids most regrowth: scene files average well over 8 bytes a value.
    nodes_.reserve(text.size() / 8 + 4);
    TapeBuilder builder(nodes_, buffer_);
    bool ok = nlohmann::json::sax_parse(text, &builder);
    if (ok) return Status::Ok;
    nodes_.clear();
    if (builder.tooDeep) {
        errorOffset_ = offsetOfTooDeep(text);
        return Status::TooDeep;
    }
    errorOffset_ = builder.errorOffset;
    return Status::Malformed;
}

bool JsonTape::toJson(std::uint32_t index, nlohmann::json& out, std::string& duplicateKey) const {
    const JsonNode& n = nodes_[index];
    switch (n.kind) {
    case JsonNode::Null:
        out = nullptr;
        return true;
    case JsonNode::False:
        out = false;
        return true;
    case JsonNode::True:
        out = true;
        return true;
    case JsonNode::Integer:
        out = n.integer;
        return true;
    case JsonNode::Unsigned:
        out = n.unsignedInteger;
        return true;
    case JsonNode::Float:
        out = n.number;
        return true;
    case JsonNode::String:
        out = std::string(n.text());
        return true;
    case JsonNode::Array: {
        out = nlohmann::json::array();
        auto& items = out.get_ref<nlohmann::json::array_t&>();
        items.resize(n.count);
        std::uint32_t k = index + 1;
        for (std::uint32_t item = 0; item < n.count; ++item) {
            if (!toJson(k, items[item], duplicateKey)) return false;
            k = nodes_[k].next;
        }
        return true;
    }
    case JsonNode::Object: {
        out = nlohmann::json::object();
        auto& members = out.get_ref<nlohmann::json::object_t&>();
        std::uint32_t k = index + 1;
        for (std::uint32_t m = 0; m < n.count; ++m) {
            auto [it, fresh] = members.try_emplace(std::string(nodes_[k].text()));
            if (!fresh) {
                duplicateKey = it->first;
                return false;
            }
            if (!toJson(k + 1, it->second, duplicateKey)) return false;
            k = nodes_[k + 1].next;
        }
        return true;
    }
    }
    return true;
}

TextPosition positionOf(std::string_view text, std::size_t offset) {
    TextPosition p;
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

std::string malformedJsonMessage(std::string_view text, std::string_view fileName,
                                 std::size_t fallbackOffset) {
    std::size_t offset = fallbackOffset;
    std::string what = "unexpected text";
    try {
        nlohmann::json ignored = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts the bytes read, the offending one included.
        offset = e.byte > 0 ? e.byte - 1 : 0;
        what = e.what();
        // Drop nlohmann's own prefix ("[json.exception.parse_error.101] parse error at line
        // 1, column 2: "): the position is given in front, in the usual file:line:column form.
        if (auto p = what.find("parse error"); p != std::string::npos) {
            if (auto colon = what.find(": ", p); colon != std::string::npos)
                what = what.substr(colon + 2);
        }
    } catch (const nlohmann::json::exception& e) {
        // A number too big for a double; nlohmann names no place, we do.
        what = e.what();
        if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    }
    TextPosition pos = positionOf(text, offset);
    return std::string(fileName) + ":" + std::to_string(pos.line) + ":" +
           std::to_string(pos.column) + ": malformed JSON: " + what;
}

} // namespace engine::detail
