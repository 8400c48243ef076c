/*
 * Splits UTF-8 text into typing steps, walking it from the front one sequence at a time. A helper
 * decodes and checks each sequence, and the loop turns the result into one or two strings. Joined
 * together, the strings give back the input byte for byte.
 */
#include "presentation/detail/CodeUnits.h"

namespace presentation::detail {

namespace {

// The length of the well-formed UTF-8 sequence starting at `i`, or 0.
std::size_t sequenceLength(std::string_view s, std::size_t i, bool& beyond16Bits) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t n;
    unsigned minimum;
    unsigned code;
    if (lead < 0x80) return 1;
    // The lead byte's high bits give the length and its low bits start the code: E2 82 AC gives n
    // 3 and code 0x20AC.
    if ((lead & 0xE0) == 0xC0) {
        n = 2, minimum = 0x80, code = lead & 0x1Fu;
    } else if ((lead & 0xF0) == 0xE0) {
        n = 3, minimum = 0x800, code = lead & 0x0Fu;
    } else if ((lead & 0xF8) == 0xF0) {
        n = 4, minimum = 0x10000, code = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected before the loop can read past it.
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and values past the last character are not characters.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    beyond16Bits = code >= 0x10000;
    return n;
}

} // namespace

std::vector<std::string> codeUnits(std::string_view utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        bool beyond = false;
        std::size_t n = sequenceLength(utf8, i, beyond);
        // Advancing one byte keeps the loop moving and lets decoding resume at the very next byte.
        if (n == 0) n = 1;
        if (beyond) out.emplace_back();
        out.emplace_back(utf8.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace presentation::detail
