// What a typewriter types one at a time: the text's 16-bit code units, as the game counts
// characters, each given as the UTF-8 bytes it adds to the text shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace presentation::detail {

/// One entry per 16-bit code unit of `utf8`. A character beyond the 16-bit range takes two
/// units; the first adds nothing and the second adds the whole character, so the pauses are
/// counted per unit while the text shown never holds half a character. A byte that is not valid
/// UTF-8 is one unit of its own, kept as it is.
std::vector<std::string> codeUnits(std::string_view utf8);

} // namespace presentation::detail
