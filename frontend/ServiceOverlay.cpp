/*
 * Draws the sandbox services' ads, banners, consent forms and review dialogs over the frame, and
 * turns a press and release on them into answers. draw() takes a snapshot of the sandbox's screen,
 * lays it out as a flat list of parts in paint order and paints it. press() and release() test the
 * pointer against that stored list, so they work on what was last laid out, and an answer is sent
 * only when both meet equal actions. Stars picked in a review dialog are kept here by its id until
 * a draw() finds the dialog gone. Coordinates start at the bottom left, with y growing upwards.
 */
#include "frontend/ServiceOverlay.h"

#include "frontend/UiRenderer.h"
#include "platform/sandbox/PersonChoice.h"
#include "platform/sandbox/SandboxServices.h"
#include "platform/sandbox/Sandboxes.h"

#include <algorithm>
#include <cmath>

namespace frontend {

namespace {

using engine::Color;
using engine::Rect;
using Kind = OverlayAction::Kind;

const Color kAdBackdrop{0.09f, 0.10f, 0.14f, 1};
const Color kCreative{0.20f, 0.45f, 0.80f, 1};
const Color kBadge{0.98f, 0.72f, 0.16f, 1};
const Color kInk{0.10f, 0.10f, 0.12f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kCloseButton{0.96f, 0.96f, 0.96f, 1};
const Color kDim{0, 0, 0, 0.6f};
const Color kPanel{0.97f, 0.97f, 0.98f, 1};
const Color kPanelNote{0.45f, 0.46f, 0.50f, 1};
const Color kPrimary{0.16f, 0.42f, 0.85f, 1};
const Color kSecondary{0.85f, 0.86f, 0.88f, 1};
const Color kStarOn{0.98f, 0.75f, 0.15f, 1};
const Color kStarOff{0.78f, 0.78f, 0.80f, 1};
const Color kBannerEdge{0.55f, 0.50f, 0.35f, 1};
const Color kBanner{0.98f, 0.96f, 0.88f, 1};

const char* formatName(platform::AdFormat format) {
    switch (format) {
    case platform::AdFormat::Banner:
        return "Banner";
    case platform::AdFormat::Interstitial:
        return "Interstitial";
    case platform::AdFormat::Rewarded:
        return "Rewarded video";
    case platform::AdFormat::RewardedInterstitial:
        return "Rewarded interstitial";
    case platform::AdFormat::AppOpen:
        return "App-open ad";
    }
    return "Ad";
}

// Whole values print without a decimal point and others lose their trailing zeros: 10.0 gives
// "10", while 2.5 goes through "2.500000" to "2.5". std::to_string keeps six decimals, so finer
// digits are rounded away.
std::string amount(double value) {
    double whole = std::round(value);
    if (std::fabs(value - whole) < 1e-9) return std::to_string(static_cast<long long>(whole));
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Appends parts in call order. That is the paint order and, read backwards, the order in which
// hit() searches, so whatever must lie on top has to be added later.
class Builder {
public:
    explicit Builder(OverlayLayout& out) : out_(out) {}
    void part(Rect r, Color fill, OverlayAction action = {}, std::string text = {},
              int textSize = 0, Color textColor = kWhite) {
        out_.parts.push_back({r, fill, std::move(text), textSize, textColor, action});
    }
    // The fill has zero alpha, which makes draw() skip the rectangle and paint the label alone.
    void text(Rect r, std::string text, int size, Color color, OverlayAction action = {}) {
        part(r, {0, 0, 0, 0}, action, std::move(text), size, color);
    }

private:
    OverlayLayout& out_;
};

// Text is never set below 8 pixels, however small the scale: size 14 at a scale of 0.4 would round
// to 6 and gives 8.
int px(float k, float size) {
    return std::max(8, static_cast<int>(std::lround(size * k)));
}

Rect centred(float cx, float cy, float w, float h) {
    return {{cx - w / 2, cy - h / 2}, {w, h}};
}

void fullScreenAd(Builder& b, const platform::ScreenAd& ad, double now, float w, float h, float k) {
    // Without byPerson the action becomes Block: the ad still stops a press from reaching what
    // lies beneath it, but act() does nothing with it. The backdrop shares the card's action, so a
    // press beside the card counts as a click on the ad too.
    OverlayAction click{ad.byPerson ? Kind::ClickAd : Kind::Block, ad.id};
    b.part({{0, 0}, {w, h}}, kAdBackdrop, click);
    // The creative: a plain card that says what it is.
    Rect card = centred(w / 2, h / 2 - 10 * k, std::min(w - 40 * k, 680 * k), 380 * k);
    b.part(card, kCreative, click);
    float top = card.max().y;
    b.text({{card.min.x, top - 150 * k}, {card.size.x, 110 * k}}, "Test advertisement", px(k, 46),
           kWhite);
    b.text({{card.min.x, top - 210 * k}, {card.size.x, 50 * k}},
           std::string(formatName(ad.format)) + " \xc2\xb7 " + ad.unitId, px(k, 22), kWhite);
    b.text({{card.min.x + 20 * k, card.min.y + 30 * k}, {card.size.x - 40 * k, 90 * k}},
           "Shown by the sandbox ad network: no advertiser, nothing to buy.", px(k, 18),
           {0.85f, 0.90f, 1, 1});

    // The badge, the countdown and the close button along the top.
    float bar = h - 60 * k;
    b.part({{16 * k, bar}, {130 * k, 44 * k}}, kBadge, click, "Test Ad", px(k, 22), kInk);
    double left = std::max(0.0, ad.endsAt - now);
    // Rounded up, so that 0.2 s left still reads 1. The small subtraction keeps a remainder such
    // as 3.0000000001 from reading 4.
    int seconds = static_cast<int>(std::ceil(left - 1e-6));
    std::string countdown;
    if (ad.rewarded)
        countdown = ad.rewardEarned
                        ? "Reward earned: " + amount(ad.reward.amount) + " " + ad.reward.type
                        : "Reward in " + std::to_string(seconds) + " s";
    else
        countdown = seconds > 0 ? "Ad ends in " + std::to_string(seconds) + " s" : "Ad finished";
    b.text({{w / 2 - 260 * k, bar}, {520 * k, 44 * k}}, countdown, px(k, 24), kWhite);
    // The close button's action does not wait for the countdown, so a rewarded ad that has not
    // paid yet says here what closing costs.
    if (ad.rewarded && !ad.rewardEarned)
        b.text({{w / 2 - 260 * k, bar - 40 * k}, {520 * k, 36 * k}}, "Closing now gives no reward",
               px(k, 16), {0.80f, 0.82f, 0.88f, 1});
    OverlayAction close{ad.byPerson ? Kind::CloseAd : Kind::Block, ad.id};
    b.part({{w - 166 * k, bar}, {150 * k, 44 * k}}, kCloseButton, close, "\xe2\x9c\x95 Close",
           px(k, 22), kInk);
}

void banner(Builder& b, const platform::ScreenBanner& banner, int width, int height, float dp,
            bool person) {
    // Banner sizes are in dp and capped at the screen: a 320 x 50 banner at dp 2 takes 640 x 100
    // pixels, or 600 x 100 on a screen 600 wide.
    float bw = std::min(static_cast<float>(width), static_cast<float>(banner.size.width) * dp);
    float bh = std::min(static_cast<float>(height), static_cast<float>(banner.size.height) * dp);
    Rect r = bannerRect(banner.position, {bw, bh}, width, height);
    OverlayAction click{person ? Kind::ClickBanner : Kind::Block, banner.id};
    b.part(r, kBannerEdge, click);
    // At least one pixel, so that the rim does not vanish at a small dp; it is the strip of the
    // outer rectangle that the inner one leaves uncovered.
    float edge = std::max(1.0f, dp);
    Rect inner{{r.min.x + edge, r.min.y + edge}, {r.size.x - 2 * edge, r.size.y - 2 * edge}};
    b.part(inner, kBanner, click);
    // In a low banner the badge shrinks to leave 4 dp above and below it; from an inner height of
    // 32 dp on it stays at 24 dp.
    float badgeH = std::min(inner.size.y - 8 * dp, 24 * dp);
    // About a third of the banner's height, at most 18 dp, then held between 8 and 40 pixels: a
    // strip 50 high at dp 1 gives 16, and its badge text 12.
    int size = std::clamp(static_cast<int>(std::lround(std::min(bh * 0.32f, 18 * dp))), 8, 40);
    // The badge covers 6 to 62 dp from the inner left edge, which is why a strip's caption starts
    // at 64 dp; its width ends it 6 dp short of the right edge.
    b.part({{inner.min.x + 6 * dp, inner.max().y - 4 * dp - badgeH}, {56 * dp, badgeH}}, kBadge,
           click, "Test Ad", std::max(8, size * 3 / 4), kInk);
    // A strip's caption sits beside the badge; a tall banner's in its middle.
    Rect caption = bh > 80 * dp ? inner
                                : Rect{{inner.min.x + 64 * dp, inner.min.y},
                                       {inner.size.x - 70 * dp, inner.size.y}};
    b.text(caption,
           "Test banner \xc2\xb7 " + std::to_string(banner.size.width) + "x" +
               std::to_string(banner.size.height),
           size, kInk, click);
}

/// The dimmed screen and a centred panel; returns the panel.
Rect panel(Builder& b, float w, float h, float k, float pw, float ph, const char* note) {
    // Both the dimming and the panel are Block parts, so a press outside the buttons is swallowed
    // and never reaches an ad or banner beneath. The buttons must therefore be added after this
    // call.
    b.part({{0, 0}, {w, h}}, kDim, {Kind::Block});
    Rect p = centred(w / 2, h / 2, std::min(w - 20 * k, pw * k), ph * k);
    b.part(p, kPanel, {Kind::Block});
    b.text({{p.min.x, p.max().y - 34 * k}, {p.size.x, 28 * k}}, note, px(k, 14), kPanelNote);
    return p;
}

void consentForm(Builder& b, const platform::ScreenConsentForm& form, float w, float h, float k) {
    Rect p = panel(b, w, h, k, 620, 340, "Test consent form \xc2\xb7 sandbox");
    float top = p.max().y;
    b.text({{p.min.x, top - 90 * k}, {p.size.x, 50 * k}}, "Crindle asks for your consent",
           px(k, 28), kInk);
    b.text({{p.min.x + 40 * k, top - 200 * k}, {p.size.x - 80 * k, 100 * k}},
           "Crindle and its partners would like to use data from this device to show "
           "personalised ads and to measure them. You can change your choice later.",
           px(k, 18), {0.25f, 0.26f, 0.30f, 1});
    // Two buttons of 250 with a gap of 24 between them take 524 of the panel's 620 units.
    float by = p.min.y + 28 * k, bw = 250 * k, bh = 58 * k;
    Kind refuse = form.byPerson ? Kind::RefuseConsent : Kind::Block;
    Kind give = form.byPerson ? Kind::GiveConsent : Kind::Block;
    b.part({{p.center().x - bw - 12 * k, by}, {bw, bh}}, kSecondary, {refuse, form.id},
           "Do not consent", px(k, 22), kInk);
    b.part({{p.center().x + 12 * k, by}, {bw, bh}}, kPrimary, {give, form.id}, "Consent", px(k, 22),
           kWhite);
}

// `chosen` is the number of stars picked so far, 0 for none. Tapping a star only records its
// number; the next draw() passes it back here, which colours the stars up to it and gives it to
// the Submit button.
void reviewFlow(Builder& b, const platform::ScreenReviewFlow& flow, int chosen, float w, float h,
                float k) {
    Rect p = panel(b, w, h, k, 540, 330, "Test review dialog \xc2\xb7 sandbox");
    float top = p.max().y;
    b.text({{p.min.x, top - 90 * k}, {p.size.x, 50 * k}}, "Enjoying Crindle?", px(k, 30), kInk);
    b.text({{p.min.x, top - 135 * k}, {p.size.x, 40 * k}}, "Tap a star to rate it on the store.",
           px(k, 18), {0.25f, 0.26f, 0.30f, 1});
    // Five stars and four gaps make 346 units, so the row starts 173 left of the panel's middle
    // and each star stands 72 after the last.
    float star = 58 * k, gap = 14 * k;
    float x0 = p.center().x - (5 * star + 4 * gap) / 2;
    for (int n = 1; n <= 5; ++n)
        b.part({{x0 + static_cast<float>(n - 1) * (star + gap), top - 215 * k}, {star, star}},
               {0, 0, 0, 0}, {flow.byPerson ? Kind::RateStars : Kind::Block, flow.id, n},
               "\xe2\x98\x85", px(k, 50), n <= chosen ? kStarOn : kStarOff);
    float by = p.min.y + 26 * k, bw = 200 * k, bh = 56 * k;
    Kind later = flow.byPerson ? Kind::LeaveReview : Kind::Block;
    // Until a star is chosen Submit only swallows the press, and its fill is faded below to show
    // it.
    Kind submit = flow.byPerson && chosen > 0 ? Kind::SubmitRating : Kind::Block;
    b.part({{p.center().x - bw - 12 * k, by}, {bw, bh}}, kSecondary, {later, flow.id}, "Not now",
           px(k, 22), kInk);
    Color submitFill = kPrimary;
    if (chosen == 0) submitFill.a = 0.4f;
    b.part({{p.center().x + 12 * k, by}, {bw, bh}}, submitFill, {submit, flow.id, chosen}, "Submit",
           px(k, 22), kWhite);
}

// Each caller checks the result for null: without services draw() lays out a default view, act()
// drops the answer, and attach() and detach() tell nobody.
platform::Sandboxes* sandboxes() {
    return platform::installedSandboxServices();
}

} // namespace

// Places a banner against an edge, in a corner or in the middle. A 640 x 100 banner at Top on a
// 1280 x 720 screen gets its lower left corner at (320, 620).
engine::Rect bannerRect(platform::AdPosition position, engine::Vector2 size, int width,
                        int height) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    // Centred places are rounded to whole pixels: a 640 wide banner on a 1281 wide screen starts
    // at 321, not 320.5.
    float left = 0, centre = std::round((w - size.x) / 2), right = w - size.x;
    float top = h - size.y, middle = std::round((h - size.y) / 2), bottom = 0;
    using P = platform::AdPosition;
    switch (position) {
    case P::Top:
        return {{centre, top}, size};
    case P::Bottom:
        return {{centre, bottom}, size};
    case P::TopLeft:
        return {{left, top}, size};
    case P::TopRight:
        return {{right, top}, size};
    case P::BottomLeft:
        return {{left, bottom}, size};
    case P::BottomRight:
        return {{right, bottom}, size};
    case P::Center:
        return {{centre, middle}, size};
    }
    return {{centre, top}, size};
}

// Searches from the last part to the first, so the topmost one wins. Parts whose action is None
// are passed over and let the one beneath answer, while a Block part counts as a hit and shields
// what it covers.
std::optional<OverlayAction> OverlayLayout::hit(engine::Vector2 p) const {
    for (auto it = parts.rbegin(); it != parts.rend(); ++it)
        if (it->action.kind != Kind::None && it->rect.contains(p)) return it->action;
    return std::nullopt;
}

// Works from its arguments alone and paints nothing. A dialog whose id is not in `stars` is laid
// out with no star chosen.
OverlayLayout layoutOverlay(const platform::ScreenView& view, int width, int height, float dp,
                            const std::map<platform::ScreenId, int>& stars) {
    OverlayLayout out;
    Builder b(out);
    // The smaller of the two ratios sets the scale below, so both directions fit: 1920 x 1080
    // gives 1.5, and an upright 720 x 1280 gives 0.5625 from its width.
    float w = static_cast<float>(std::max(1, width)), h = static_cast<float>(std::max(1, height));
    // Panels are laid out for a 1280 x 720 screen and scaled to this one.
    float k = std::clamp(std::min(w / 1280, h / 720), 0.4f, 4.0f);
    // Banners under the full-screen ads, the panels on top of everything.
    for (auto& strip : view.banners)
        banner(b, strip, width, height, dp, view.personAtScreen);
    for (auto& ad : view.ads)
        fullScreenAd(b, ad, view.now, w, h, k);
    for (auto& form : view.consentForms)
        consentForm(b, form, w, h, k);
    for (auto& flow : view.reviewFlows) {
        auto it = stars.find(flow.id);
        reviewFlow(b, flow, it == stars.end() ? 0 : it->second, w, h, k);
    }
    // Banners alone do not make the overlay modal; the other three kinds each begin with a part
    // that covers the whole screen.
    out.modal = !view.ads.empty() || !view.consentForms.empty() || !view.reviewFlows.empty();
    return out;
}

void ServiceOverlay::attach() {
    if (auto* sb = sandboxes()) sb->setPersonAtScreen(true);
}

// Dropping the layout and the pending press means a later release() returns false and sends
// nothing.
void ServiceOverlay::detach() {
    if (auto* sb = sandboxes()) sb->setPersonAtScreen(false);
    layout_ = {};
    pressed_.reset();
}

// Replaces layout_ on each call, so the pointer is tested against this frame's parts until the
// next one. With nothing to show it returns 0 without starting the renderer; otherwise it returns
// what end() gives.
int ServiceOverlay::draw(UiRenderer& ui, const FrameTarget& target, float dp) {
    const int width = target.width, height = target.height;
    platform::ScreenView view;
    if (auto* sb = sandboxes()) view = sb->screen();
    // Ratings chosen in dialogs that have gone are forgotten.
    std::erase_if(stars_, [&](const auto& e) {
        return std::none_of(view.reviewFlows.begin(), view.reviewFlows.end(),
                            [&](auto& f) { return f.id == e.first; });
    });
    layout_ = layoutOverlay(view, width, height, dp, stars_);
    if (layout_.parts.empty()) return 0;
    ui.begin(target);
    for (const OverlayPart& part : layout_.parts) {
        Color fill = part.fill;
        // Each part that carries the held action darkens by a fifth, so an ad's card, backdrop and
        // badge dim together. Alpha is kept, so parts with a clear fill stay clear.
        if (pressed_ && *pressed_ == part.action && part.action.kind != Kind::Block)
            fill = {fill.r * 0.8f, fill.g * 0.8f, fill.b * 0.8f, fill.a};
        const Rect& r = part.rect;
        if (fill.a > 0) ui.fillRect(r.min.x, r.min.y, r.size.x, r.size.y, fill);
        if (!part.text.empty() && !ui.drawLabel(part.text, r.min.x, r.min.y, r.size.x, r.size.y,
                                                part.textSize, part.textColor)) {
            // No font: a bar where the text would be, so the panel still reads as one.
            float th = std::min(static_cast<float>(part.textSize), r.size.y);
            Color bar = part.textColor;
            bar.a *= 0.5f;
            ui.fillRect(r.min.x + r.size.x * 0.15f, r.min.y + (r.size.y - th) / 2, r.size.x * 0.7f,
                        th, bar);
        }
    }
    return ui.end();
}

// Only remembers the action; nothing is sent before release(). The result is true for Block parts
// as well, telling the caller that the overlay took the press.
bool ServiceOverlay::press(engine::Vector2 p) {
    pressed_ = layout_.hit(p);
    return pressed_.has_value();
}

// Returns true for each press the overlay took, even if the pointer has since slid off and no
// action follows.
bool ServiceOverlay::release(engine::Vector2 p) {
    if (!pressed_) return false;
    OverlayAction pressed = *pressed_;
    // Cleared before act() runs, so that a listener called from there finds no press pending.
    pressed_.reset();
    // The pointer is tested again on the current layout, which draw() may have rebuilt since the
    // press. If the dialog has gone or another part stands there now, the actions differ and
    // nothing is sent.
    if (layout_.hit(p) == pressed) act(pressed);
    return true;
}

// Translates an action into a choice for the sandbox, carrying the id of the ad, banner or dialog
// it belongs to. None, Block and star taps return before anything is sent.
void ServiceOverlay::act(const OverlayAction& a) {
    auto* sb = sandboxes();
    if (!sb) return;
    using C = platform::PersonChoice::Kind;
    platform::PersonChoice choice;
    choice.id = a.id;
    switch (a.kind) {
    case Kind::None:
    case Kind::Block:
        return;
    case Kind::RateStars:
        // Only the dialog's own state: the rating is made by its submit.
        stars_[a.id] = a.stars;
        return;
    case Kind::CloseAd:
        choice.kind = C::CloseAd;
        break;
    case Kind::ClickAd:
        choice.kind = C::ClickAd;
        break;
    case Kind::ClickBanner:
        choice.kind = C::ClickBanner;
        break;
    case Kind::GiveConsent:
        choice.kind = C::GiveConsent;
        break;
    case Kind::RefuseConsent:
        choice.kind = C::RefuseConsent;
        break;
    case Kind::SubmitRating:
        if (a.stars <= 0) return;
        choice.kind = C::Rate;
        choice.stars = a.stars;
        break;
    case Kind::LeaveReview:
        choice.kind = C::LeaveReview;
        break;
    }
    // The listener hears only of choices for which answerOnScreen() returned true, and an unset
    // listener is skipped.
    if (platform::answerOnScreen(*sb, choice) && onAnswer_) onAnswer_(choice);
}

} // namespace frontend
