// Fuzz target: any bytes as a scenario file. Checking must accept it or refuse it with one
// message "<file>:<line>: ..." naming a line of the text (or, for a text with no command,
// "<file>: no command ..."), and never fault.
#include "engine/log/Log.h"
#include "scenario/Parser.h"
#include "tests/scenario/Lab.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Real component types, so call, set and expect field reach their registry checks.
    static bool ready = [] {
        test::registerLabTypes();
        return true;
    }();
    (void)ready;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = scenario::parseScript(text, "fuzz.scenario", error);
    if (script) {
        for (auto& step : script->steps)
            if (!step.action || step.line < 1) std::abort();
        return 0;
    }
    // A text with no command at all is refused as a whole: there is no line to name.
    if (error == "fuzz.scenario: no command in the file (only blank lines and comments)") return 0;
    const std::string prefix = "fuzz.scenario:";
    if (error.compare(0, prefix.size(), prefix) != 0) std::abort();
    std::size_t colon = error.find(": ", prefix.size());
    if (colon == std::string::npos || colon == prefix.size()) std::abort();
    long line = std::strtol(error.c_str() + prefix.size(), nullptr, 10);
    long lines = 1;
    for (char c : text)
        lines += c == '\n';
    if (line < 1 || line > lines) std::abort();
    return 0;
}
