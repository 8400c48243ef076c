// Reading the remote-settings document: a JSON object of key -> value. The text comes from a
// file a player or an attacker can edit, so every text ends either in its values or in a
// refusal that says why in one line; reading never throws.
#pragma once

#include "platform/sandbox/remoteconfig/detail/StoredValue.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::detail {

using ValueMap = std::map<std::string, StoredValue, std::less<>>;

/// A settings document is small; anything larger is refused unread.
inline constexpr std::size_t kMaxRemoteDocumentBytes = std::size_t{1} << 20;

/// The document's values, or nothing with the reason in `reason`. `name` names the document at
/// the start of the reason ("'content/remote-config.json'", "the inline remote document").
std::optional<ValueMap> parseRemoteDocument(std::string_view text, const std::string& name,
                                            std::string& reason);

} // namespace platform::detail
