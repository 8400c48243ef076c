// Names of the remote-configuration values, for logs.
#include "platform/remoteconfig/RemoteConfig.h"

namespace platform {

// There is no default label, so compilers that check enum switches can point out an enumerator
// added without a name.
const char* toString(ValueSource source) {
    switch (source) {
    case ValueSource::Static:
        return "Static";
    case ValueSource::Default:
        return "Default";
    case ValueSource::Remote:
        return "Remote";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

const char* toString(FetchStatus status) {
    switch (status) {
    case FetchStatus::Success:
        return "Success";
    case FetchStatus::Failure:
        return "Failure";
    case FetchStatus::Cancelled:
        return "Cancelled";
    }
    return "?";
}

} // namespace platform
