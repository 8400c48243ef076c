// Splitting a scenario line into words: '#' starts a comment outside quotes, words are separated
// by spaces or tabs, and a word in double quotes may hold spaces (with \" and \\ escapes).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace scenario::detail {

/// The line without its comment and trailing blanks. Quotes (and backslash escapes inside them)
/// are followed as words and JSON values both write them, so a '#' inside a text stays.
std::string_view stripComment(std::string_view line);

/// Reads words from one line, left to right.
class WordCursor {
public:
    struct Word {
        std::string text;
        bool quoted = false;
        /// "@"Canvas/A b"": an object reference whose path is quoted; `text` keeps the '@'.
        bool quotedReference = false;
    };

    explicit WordCursor(std::string_view line) : line_(line) {}

    bool atEnd();
    /// The next word; false at the end of the line, or with `error` set on a malformed word.
    bool next(Word& word, std::string& error);
    /// Everything from the next word to the end of the line, consumed.
    std::string_view rest();
    /// The next `count` words as typed, without consuming them (command names are plain words).
    std::string peekPlain(std::size_t count);

private:
    void skipBlanks();
    std::string_view line_;
    std::size_t pos_ = 0;
};

} // namespace scenario::detail
