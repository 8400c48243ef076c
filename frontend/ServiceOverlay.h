// The sandbox outside services drawn as a person would see real ones, above the game's
// canvases: a full-screen ad (interstitial, rewarded, rewarded interstitial, app-open) covers the
// window with a clearly labelled test advertisement, its countdown and a close button; banners
// are strips of their sizes at their positions; the consent form and the store's rating dialog
// are panels with their buttons.
//
// What is drawn comes from the sandboxes' view of the screen (platform/sandbox/SandboxScreen.h);
// the person's clicks on it become choices (platform/sandbox/PersonChoice.h) made through the
// sandboxes' entry points, never given to the game, which hears of
// them the way it hears of a real service: through the answers the sandbox then delivers on its
// worker. One layout decides both what is drawn and what a click hits.
#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "frontend/FrameTarget.h"
#include "platform/sandbox/SandboxScreen.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Sandboxes;
struct PersonChoice;
} // namespace platform

namespace frontend {

class UiRenderer;

/// What a click on a part of the overlay does.
struct OverlayAction {
    enum class Kind {
        None,        // drawn only
        Block,       // swallows the click (the dimmed screen behind a panel)
        CloseAd,     // the close button of a full-screen ad
        ClickAd,     // anywhere else on a full-screen ad: the advertiser's page
        ClickBanner, //
        GiveConsent, //
        RefuseConsent,
        RateStars,    // a star of the rating dialog (stars: 1 to 5)
        SubmitRating, // the rating dialog's submit, once a star is chosen
        LeaveReview,  // the rating dialog's "not now"
    };
    Kind kind = Kind::None;
    platform::ScreenId id = 0;
    int stars = 0;

    bool operator==(const OverlayAction&) const = default;
};

/// One rectangle of the overlay, in screen pixels (origin bottom left), with its text centred.
struct OverlayPart {
    engine::Rect rect;
    engine::Color fill{0, 0, 0, 0};
    std::string text;
    int textSize = 0; // pixels
    engine::Color textColor{1, 1, 1, 1};
    OverlayAction action;
};

struct OverlayLayout {
    std::vector<OverlayPart> parts; // in drawing order
    /// A full-screen ad or a panel is up: the game gets no clicks or key presses.
    bool modal = false;

    /// The action of the topmost part under `p` that takes clicks; none when nothing does.
    std::optional<OverlayAction> hit(engine::Vector2 p) const;
};

/// Lays out the view on a `width` x `height` pixel screen; `dp` is pixels per
/// density-independent pixel (banner sizes), `stars` the rating chosen in each open rating
/// dialog.
OverlayLayout layoutOverlay(const platform::ScreenView& view, int width, int height, float dp,
                            const std::map<platform::ScreenId, int>& stars = {});

/// Where a banner of `size` (pixels) sits at `position` on the screen.
engine::Rect bannerRect(platform::AdPosition position, engine::Vector2 size, int width, int height);

class ServiceOverlay {
public:
    /// Tells the current runtime's sandboxes a person is at the screen (each frame: a restart
    /// brings fresh ones).
    void attach();
    /// Tells them the person has gone: what waited for them ends as it would without one.
    void detach();
    /// Draws what the sandboxes show now over everything else; returns the draw calls made.
    int draw(UiRenderer& ui, const FrameTarget& target, float dp);
    /// A press and a release of the pointer in screen pixels; true when the overlay took it
    /// (the game must not see it). A click acts when press and release hit the same part.
    bool press(engine::Vector2 p);
    bool release(engine::Vector2 p);
    bool modal() const { return layout_.modal; }
    /// Runs after each choice the sandboxes took from a click (platform/sandbox/PersonChoice.h),
    /// naming what it acted on: a recording writes it down.
    void onAnswer(std::function<void(const platform::PersonChoice&)> handler) {
        onAnswer_ = std::move(handler);
    }
    const OverlayLayout& layout() const { return layout_; }

private:
    void act(const OverlayAction& action);

    OverlayLayout layout_;
    std::optional<OverlayAction> pressed_;
    std::map<platform::ScreenId, int> stars_;
    std::function<void(const platform::PersonChoice&)> onAnswer_;
};

} // namespace frontend
