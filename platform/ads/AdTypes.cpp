// Names of the advertising values, for logs and for the scenario runner's steering commands.
#include "platform/ads/AdTypes.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The clamp shapes both ends. 411 wide gives 411 / 6.4 = 64.2, so 64 high; 320 gives exactly 50,
// and narrower screens stay at 50; 576 gives 90, and wider screens stay at 90. A width of 0 or
// less is replaced before the division, so it yields 320 by 50 and the returned width is 320 too.
AdSize AdSize::anchoredAdaptive(int screenWidth) {
    int width = screenWidth < 1 ? 320 : screenWidth;
    int height = static_cast<int>(std::lround(width / 6.4));
    return {Kind::AnchoredAdaptive, width, std::clamp(height, 50, 90)};
}

// These names are also what adFormatFromString() compares with, so changing a spelling here
// changes which text it accepts. The result points at a string literal: it stays valid for the
// whole run and must not be freed.
const char* toString(AdFormat format) {
    switch (format) {
    case AdFormat::Banner:
        return "Banner";
    case AdFormat::Interstitial:
        return "Interstitial";
    case AdFormat::Rewarded:
        return "Rewarded";
    case AdFormat::RewardedInterstitial:
        return "RewardedInterstitial";
    case AdFormat::AppOpen:
        return "AppOpen";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. The switch has no
    // default, so a compiler that checks enum switches can point out a newly added format.
    return "?";
}

// adPositionFromString() parses by these same names, so a new position needs a case here and an
// entry in its list.
const char* toString(AdPosition position) {
    switch (position) {
    case AdPosition::Top:
        return "Top";
    case AdPosition::Bottom:
        return "Bottom";
    case AdPosition::TopLeft:
        return "TopLeft";
    case AdPosition::TopRight:
        return "TopRight";
    case AdPosition::BottomLeft:
        return "BottomLeft";
    case AdPosition::BottomRight:
        return "BottomRight";
    case AdPosition::Center:
        return "Center";
    }
    return "?";
}

const char* toString(ScreenOrientation orientation) {
    // With two orientations there is no "?" fallback: any value other than Portrait reads
    // "Landscape".
    return orientation == ScreenOrientation::Portrait ? "Portrait" : "Landscape";
}

const char* toString(AdSize::Kind kind) {
    switch (kind) {
    case AdSize::Kind::Standard:
        return "Standard";
    case AdSize::Kind::MediumRectangle:
        return "MediumRectangle";
    case AdSize::Kind::AnchoredAdaptive:
        return "AnchoredAdaptive";
    case AdSize::Kind::Custom:
        return "Custom";
    }
    return "?";
}

// adErrorCodeFromString() reads these names back, so the two must change together.
const char* toString(AdErrorCode code) {
    switch (code) {
    case AdErrorCode::InternalError:
        return "InternalError";
    case AdErrorCode::InvalidRequest:
        return "InvalidRequest";
    case AdErrorCode::NetworkError:
        return "NetworkError";
    case AdErrorCode::NoFill:
        return "NoFill";
    case AdErrorCode::NotInitialized:
        return "NotInitialized";
    case AdErrorCode::AlreadyShown:
        return "AlreadyShown";
    case AdErrorCode::NotReady:
        return "NotReady";
    }
    return "?";
}

// Tag and ContentRating both print "Unspecified" for their unset value, so a log line has to say
// which setting it shows.
const char* toString(Tag tag) {
    switch (tag) {
    case Tag::Unspecified:
        return "Unspecified";
    case Tag::Yes:
        return "Yes";
    case Tag::No:
        return "No";
    }
    return "?";
}

const char* toString(ContentRating rating) {
    switch (rating) {
    case ContentRating::Unspecified:
        return "Unspecified";
    case ContentRating::G:
        return "G";
    case ContentRating::PG:
        return "PG";
    case ContentRating::T:
        return "T";
    case ContentRating::MA:
        return "MA";
    }
    return "?";
}

const char* toString(InitializationState state) {
    // Anything other than Ready prints as "NotReady", including a value outside the enum.
    return state == InitializationState::Ready ? "Ready" : "NotReady";
}

// The kind comes last and the numbers are the stored ones: anchoredAdaptive(411) prints "411x64
// AnchoredAdaptive".
std::string toString(const AdSize& size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height) + " " +
           toString(size.kind);
}

namespace {

// Parses by running toString() over the listed values and comparing whole texts, so no second
// table of names has to be kept in step. The match is exact and case-sensitive: "Banner" is found,
// while "banner", an empty text and "?" give nullopt.
template <typename Enum, std::size_t N>
std::optional<Enum> fromName(std::string_view text, const Enum (&values)[N]) {
    for (Enum value : values)
        if (text == toString(value)) return value;
    return std::nullopt;
}

} // namespace

std::optional<AdFormat> adFormatFromString(std::string_view text) {
    // Must list every format: one left out would still print its name but could not be parsed
    // back.
    static constexpr AdFormat all[] = {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                                       AdFormat::RewardedInterstitial, AdFormat::AppOpen};
    return fromName(text, all);
}

std::optional<AdPosition> adPositionFromString(std::string_view text) {
    static constexpr AdPosition all[] = {
        AdPosition::Top,        AdPosition::Bottom,      AdPosition::TopLeft, AdPosition::TopRight,
        AdPosition::BottomLeft, AdPosition::BottomRight, AdPosition::Center};
    return fromName(text, all);
}

std::optional<AdErrorCode> adErrorCodeFromString(std::string_view text) {
    // The order doesn't affect the result, since no two codes share a name; completeness does.
    static constexpr AdErrorCode all[] = {AdErrorCode::InternalError,  AdErrorCode::InvalidRequest,
                                          AdErrorCode::NetworkError,   AdErrorCode::NoFill,
                                          AdErrorCode::NotInitialized, AdErrorCode::AlreadyShown,
                                          AdErrorCode::NotReady};
    return fromName(text, all);
}

} // namespace platform
