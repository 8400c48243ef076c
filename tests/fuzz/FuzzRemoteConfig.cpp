// Fuzz target: any bytes as the remote-settings document. Reading must answer its values or
// refuse with one line that names the document and says why, and never throw or fault; the
// typed reads of every value it answers must answer too.
#include "platform/sandbox/remoteconfig/detail/RemoteDocument.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using platform::detail::StoredValue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string name = "'fuzz.json'";
    std::string reason;
    auto values = platform::detail::parseRemoteDocument(text, name, reason);
    if (!values) {
        if (reason.compare(0, name.size() + 1, name + " ") != 0) std::abort();
        for (unsigned char c : reason)
            if (c == '\n' || c == '\r') std::abort(); // one line
        return 0;
    }
    for (auto& [key, value] : *values) {
        bool number =
            value.kind == StoredValue::Kind::Float || value.kind == StoredValue::Kind::BigInteger;
        if (number && !std::isfinite(value.number)) std::abort();
        (void)platform::detail::readBool(value);
        (void)platform::detail::readLong(value);
        (void)platform::detail::readString(value);
        if (auto d = platform::detail::readDouble(value); d && !std::isfinite(*d)) std::abort();
    }
    return 0;
}
