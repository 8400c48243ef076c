/*
 * Turns the words of one command line into typed values for the command's parser. Every reader
 * except json() takes its word through next(), so a missing or broken word is refused in one
 * place; json() takes the rest of the line instead. Refusals all end in fail(), which throws, so a
 * reader that returns has a value that passed its checks. Reading moves the shared cursor on, so
 * arguments must be asked for in the order they are written.
 */
#include "scenario/Commands.h"

#include <charconv>
#include <cmath>

namespace scenario {

namespace {

// Puts the quotes back, so a refused "5" reads differently in the message from a plain 5.
std::string shown(const ArgReader::Word& w) {
    if (w.quoted) return "\"" + w.text + "\"";
    return w.text;
}

} // namespace

// Must never return: next(), boolean() and choice() end in a call to it with no return value after
// it.
void ArgReader::fail(std::string_view message) const {
    throw ArgError{command_ + ": " + std::string(message) + " (usage: " + usage_ + ")"};
}

ArgReader::Word ArgReader::next(std::string_view what) {
    Word w;
    std::string error;
    if (cursor_.next(w, error)) return w;
    // A false result with error text means a malformed word; without text the line has simply
    // ended.
    if (!error.empty()) fail(std::string(what) + ": " + error);
    fail("missing " + std::string(what));
}

std::string ArgReader::word(std::string_view what) {
    return next(what).text;
}

std::string ArgReader::path(std::string_view what) {
    Word w = next(what);
    // Ordinary quotes are accepted here, unlike in the number readers; an empty word or a quoted
    // reference is not.
    if (w.text.empty() || w.quotedReference) fail(std::string(what) + " must be an object path");
    return w.text;
}

long long ArgReader::integer(std::string_view what, long long min, long long max) {
    Word w = next(what);
    long long v = 0;
    // from_chars stops at the first character it cannot use, so "12x" gives 12 with end at the x,
    // and the end check refuses it. A value too large for long long sets ec and gets the same
    // message.
    auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), v);
    if (w.quoted || ec != std::errc() || end != w.text.data() + w.text.size())
        fail(std::string(what) + " must be a whole number, found " + shown(w));
    if (v < min || v > max)
        fail(std::string(what) + " must be between " + std::to_string(min) + " and " +
             std::to_string(max) + ", found " + w.text);
    return v;
}

double ArgReader::number(std::string_view what, double min, double max) {
    Word w = next(what);
    double v = 0;
    auto [end, ec] = std::from_chars(w.text.data(), w.text.data() + w.text.size(), v);
    // from_chars accepts "inf" and "nan". NaN would also slip through the range check below, since
    // both comparisons are false for it.
    if (w.quoted || ec != std::errc() || end != w.text.data() + w.text.size() || !std::isfinite(v))
        fail(std::string(what) + " must be a number, found " + shown(w));
    if (v < min || v > max) {
        char buf[96];
        std::snprintf(buf, sizeof buf, " must be between %g and %g, found ", min, max);
        fail(std::string(what) + buf + w.text);
    }
    return v;
}

bool ArgReader::boolean(std::string_view what) {
    Word w = next(what);
    if (!w.quoted && w.text == "true") return true;
    if (!w.quoted && w.text == "false") return false;
    fail(std::string(what) + " must be true or false, found " + shown(w));
}

std::string ArgReader::choice(std::string_view what,
                              std::initializer_list<std::string_view> options) {
    Word w = next(what);
    std::string list;
    for (auto o : options) {
        // A match returns at once; otherwise the list grows as the loop goes, so options a and b
        // end up as "a or b" in the message.
        if (!w.quoted && w.text == o) return w.text;
        list += (list.empty() ? "" : " or ") + std::string(o);
    }
    fail(std::string(what) + " must be " + list + ", found " + shown(w));
}

Member ArgReader::member(std::string_view what) {
    Word w = next(what);
    // Exactly one dot with text on both sides: "Door.open" splits into Door and open, while
    // ".open", "Door." and "A.b.c" are refused.
    std::size_t dot = w.text.find('.');
    if (w.quoted || w.quotedReference || dot == std::string::npos || dot == 0 ||
        dot + 1 == w.text.size() || w.text.find('.', dot + 1) != std::string::npos)
        fail(std::string(what) + " must be written <Component>.<name>, found " + shown(w));
    return {w.text.substr(0, dot), w.text.substr(dot + 1)};
}

nlohmann::json ArgReader::json(std::string_view what) {
    std::string_view text = cursor_.rest();
    if (text.empty()) fail("missing " + std::string(what));
    // With exceptions off, a fault gives a discarded value and no reason. The text is parsed again
    // with exceptions on just to obtain the message.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded()) {
        // The position of the fault, from the parser's own message.
        std::string detail;
        try {
            nlohmann::json again = nlohmann::json::parse(text);
        } catch (const nlohmann::json::parse_error& e) {
            detail = e.what();
            if (auto p = detail.find("parse error"); p != std::string::npos)
                detail = detail.substr(p);
        }
        fail(std::string(what) + " is not valid JSON: " + std::string(text) +
             (detail.empty() ? "" : " (" + detail + ")"));
    }
    return value;
}

} // namespace scenario
