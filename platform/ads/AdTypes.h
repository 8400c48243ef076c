// Values the advertising network client takes and gives: sizes, positions, requests, errors,
// rewards, paid values and the request configuration.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };

/// Where a banner sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class ScreenOrientation { Portrait, Landscape };

/// A banner size in density-independent pixels.
struct AdSize {
    enum class Kind { Standard, MediumRectangle, AnchoredAdaptive, Custom };

    Kind kind = Kind::Standard;
    int width = 320;
    int height = 50;

    /// The standard banner, 320 by 50.
    static AdSize standard() { return {Kind::Standard, 320, 50}; }
    /// The medium rectangle, 300 by 250.
    static AdSize mediumRectangle() { return {Kind::MediumRectangle, 300, 250}; }
    /// The full-width anchored adaptive banner for a screen `screenWidth` wide (in the current
    /// orientation): that width, and a height of width / 6.4 rounded, kept within 50..90.
    /// A width below 1 is treated as 320.
    static AdSize anchoredAdaptive(int screenWidth);

    bool operator==(const AdSize&) const = default;
};

/// An ad request; the game sends empty ones.
struct AdRequest {
    std::vector<std::string> keywords;
};

enum class AdErrorCode {
    InternalError,
    InvalidRequest,
    NetworkError,
    NoFill,
    NotInitialized,
    AlreadyShown,
    NotReady,
};

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;
};

/// A paid event's value: micros of the currency (1'000'000 micros = one unit).
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

/// What a rewarded format grants when the player watched to the end.
struct Reward {
    std::string type;
    double amount = 0;
};

/// A tag of the request configuration: not set, or set to yes or no.
enum class Tag { Unspecified, Yes, No };

enum class ContentRating { Unspecified, G, PG, T, MA };

struct RequestConfiguration {
    Tag childDirected = Tag::Unspecified;
    Tag underAgeOfConsent = Tag::Unspecified;
    ContentRating maxContentRating = ContentRating::Unspecified;

    bool operator==(const RequestConfiguration&) const = default;
};

enum class InitializationState { NotReady, Ready };

struct InitializationStatus {
    InitializationState state = InitializationState::NotReady;
    std::string description;
};

const char* toString(AdFormat format);
const char* toString(AdPosition position);
const char* toString(ScreenOrientation orientation);
const char* toString(AdSize::Kind kind);
const char* toString(AdErrorCode code);
const char* toString(Tag tag);
const char* toString(ContentRating rating);
const char* toString(InitializationState state);
/// "320x50 Standard"
std::string toString(const AdSize& size);

std::optional<AdFormat> adFormatFromString(std::string_view text);
std::optional<AdPosition> adPositionFromString(std::string_view text);
std::optional<AdErrorCode> adErrorCodeFromString(std::string_view text);

} // namespace platform
