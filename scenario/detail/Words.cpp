/*
 * Cuts a scenario line into words in one pass from left to right, without changing the line.
 * Stripping a comment and reading a word both honour quotes and backslashes, so they agree on
 * where a text ends. The cursor holds a view of the line and a position that reading moves forward
 * and peeking leaves alone. Since views are kept and returned, the text behind them must outlive
 * both.
 */
#include "scenario/detail/Words.h"

namespace scenario::detail {

namespace {
// The carriage return counts as blank so that lines with Windows endings leave nothing behind on
// their last word.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}
} // namespace

std::string_view stripComment(std::string_view line) {
    bool quoted = false;
    std::size_t end = line.size();
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted && c == '\\') {
            ++i; // whatever is escaped cannot end the quote or start a comment
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == '#' && !quoted) {
            end = i;
            break;
        }
    }
    line = line.substr(0, end);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return line;
}

void WordCursor::skipBlanks() {
    while (pos_ < line_.size() && blank(line_[pos_]))
        ++pos_;
}

bool WordCursor::atEnd() {
    skipBlanks();
    return pos_ >= line_.size();
}

bool WordCursor::next(Word& word, std::string& error) {
    word = Word{};
    // The error is left untouched here, so a caller can tell the end of the line from a malformed
    // word only if it passed in an empty error.
    if (atEnd()) return false;
    std::size_t start = pos_;
    // `@"A b"` becomes the text `@A b`. An '@' without a quote right after it is read as part of a
    // plain word.
    if (line_[pos_] == '@' && pos_ + 1 < line_.size() && line_[pos_ + 1] == '"') {
        word.text = "@";
        word.quotedReference = true;
        ++pos_;
    }
    if (line_[pos_] == '"') {
        ++pos_;
        for (;;) {
            if (pos_ >= line_.size()) {
                error = "a quoted text is not closed (a \" is missing)";
                return false;
            }
            char c = line_[pos_++];
            if (c == '"') break;
            if (c == '\\') {
                if (pos_ >= line_.size()) {
                    error = "a quoted text ends in a lone \\";
                    return false;
                }
                char e = line_[pos_++];
                if (e != '"' && e != '\\') {
                    error = std::string("unknown escape \\") + e +
                            " in a quoted text (only \\\" and \\\\ are escapes)";
                    return false;
                }
                c = e;
            }
            word.text += c;
        }
        if (pos_ < line_.size() && !blank(line_[pos_])) {
            error = "a quoted text must be followed by a space: " +
                    std::string(line_.substr(start, pos_ - start + 1)) + "...";
            return false;
        }
        // The two flags exclude each other: a quoted reference does not count as a quoted text.
        word.quoted = !word.quotedReference;
        return true;
    }
    while (pos_ < line_.size() && !blank(line_[pos_])) {
        if (line_[pos_] == '"') {
            error = "a \" inside the word " + std::string(line_.substr(start, pos_ - start + 1)) +
                    "...: quote the whole word";
            return false;
        }
        word.text += line_[pos_++];
    }
    return true;
}

std::string_view WordCursor::rest() {
    skipBlanks();
    std::string_view r = line_.substr(pos_);
    pos_ = line_.size();
    return r;
}

// Runs of blanks become one space, so "walk", two spaces and "to" match "walk to". With fewer than
// `count` words left the result is empty, not partial.
std::string WordCursor::peekPlain(std::size_t count) {
    std::size_t p = pos_;
    std::string out;
    for (std::size_t k = 0; k < count; ++k) {
        while (p < line_.size() && blank(line_[p]))
            ++p;
        if (p >= line_.size()) return "";
        std::size_t start = p;
        while (p < line_.size() && !blank(line_[p]))
            ++p;
        if (!out.empty()) out += ' ';
        out += line_.substr(start, p - start);
    }
    return out;
}

} // namespace scenario::detail
