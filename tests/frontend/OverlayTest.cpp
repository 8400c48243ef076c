// The sandbox outside services in the window: a full-screen test advertisement over the room,
// closed by a click that the game's closed action hears of; a rewarded ad's countdown and its
// reward when watched to the end but not when skipped; banner strips at their positions; the
// consent and rating panels and their buttons. Clicks go through xdotool under Xvfb, else
// through the window's own event queue.
#include "WindowWorld.h"
#include "frontend/ServiceOverlay.h"
#include "platform/sandbox/SandboxServices.h"
#include "platform/sandbox/Sandboxes.h"
#include "services/CSInterestitials.h"
#include "services/CSUtility.h"
#include "services/ServiceTypes.h"
#include "tests/platform/TestSupport.h"

#include <atomic>
#include <cmath>
#include <gtest/gtest.h>

namespace test {

namespace {

using Kind = frontend::OverlayAction::Kind;

/// The window world with the sandbox services installed and quick to answer.
class OverlayWorld : public WindowWorld {
public:
    OverlayWorld() : WindowWorld("Room") {
        sb = &platform::installSandboxServices(runtime, folder.path() / "no-remote.json",
                                               folder.path());
        sb->ads().setInitLatency(0);
        sb->ads().updateAllSettings([](platform::AdFormatSettings& s) {
            s.loadLatency = 0;
            s.showLatency = 0;
            s.watchSeconds = 1;
            s.paid = false;
        });
    }

    /// The part drawn last with this action kind (and a text that starts so), as the last
    /// frame laid it out.
    std::optional<frontend::OverlayPart> part(Kind kind, const std::string& text = {},
                                              int stars = 0) {
        const auto& parts = window->overlay().layout().parts;
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            if (it->action.kind == kind && it->action.stars == stars &&
                (text.empty() || it->text.rfind(text, 0) == 0))
                return *it;
        return std::nullopt;
    }
    /// Clicks the middle of a part, in window coordinates (the drawable is the window here).
    void click(const frontend::OverlayPart& p) {
        engine::Vector2 c = p.rect.center();
        clickAt(*this, static_cast<int>(c.x),
                window->window().drawableHeight() - static_cast<int>(c.y));
    }

    platform::test::ScratchFolder folder;
    platform::Sandboxes* sb = nullptr;
};

/// Pixels in the rectangle of a part (screen pixels, origin bottom left) close to `c`.
int countNear(const frontend::Pixels& p, const engine::Rect& r, Rgb c, int tolerance = 24) {
    int n = 0;
    int x0 = static_cast<int>(r.min.x), x1 = static_cast<int>(r.max().x);
    int y0 = p.height - static_cast<int>(r.max().y), y1 = p.height - static_cast<int>(r.min.y);
    for (int y = std::max(0, y0); y < std::min(p.height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(p.width, x1); ++x) {
            Rgb q = pixel(p, x, y);
            n += std::abs(q.r - c.r) <= tolerance && std::abs(q.g - c.g) <= tolerance &&
                 std::abs(q.b - c.b) <= tolerance;
        }
    return n;
}

int area(const engine::Rect& r) {
    return static_cast<int>(r.size.x * r.size.y);
}

const Rgb kWhite{255, 255, 255}, kCard{51, 115, 204}, kBackdrop{23, 26, 36},
    kCloseButton{245, 245, 245}, kInk{26, 26, 31}, kBanner{250, 245, 224}, kPrimary{41, 107, 217},
    kSecondary{217, 219, 224}, kStarOn{250, 191, 38};

TEST(Overlay, AnInterstitialCoversTheGameAndItsCloseButtonRunsTheGamesClosedAction) {
    OverlayWorld world;
    CRINDLE_NEED_WINDOW(world);
    ::registerServiceTypes(engine::Registry::global());
    auto& o = world.runtime.createObject("Services");
    auto& hub = o.addComponent<::CSUtility>();
    hub.Interestitial_Id = "inter-unit";
    auto& inter = o.addComponent<::CSInterestitials>();
    world.frames(2);
    hub.initCSUtility(platform::AdSize::standard(), platform::AdPosition::Top, true);
    for (int i = 0; i < 60 && !inter.interstitial; ++i)
        world.frames(1);
    ASSERT_TRUE(inter.interstitial) << "the interstitial did not load";
    hub.lastAdShownTime = world.runtime.clock().utcNow() - std::chrono::minutes(10);

    int closedRuns = 0;
    ASSERT_TRUE(inter.ShowInterestitial([&] { ++closedRuns; }));
    world.frames(3);
    const frontend::Pixels& p = world.shot();
    ASSERT_EQ(world.sb->screen().ads.size(), 1u);
    EXPECT_TRUE(world.window->overlay().modal());

    // The room is gone behind the backdrop; the card in the middle says what it is, in white;
    // the close button sits at the top right, light with its dark caption.
    EXPECT_GT(countNear(p, {{0, 0}, {200, 100}}, kBackdrop, 6), 200 * 100 * 9 / 10);
    auto label = world.part(Kind::None, "Test advertisement");
    auto badge = world.part(Kind::ClickAd, "Test Ad");
    auto close = world.part(Kind::CloseAd);
    ASSERT_TRUE(label && badge && close);
    int white = countNear(p, label->rect, kWhite, 40);
    EXPECT_GT(white, 800) << "the label's letters";
    EXPECT_LT(white, area(label->rect) / 3);
    EXPECT_GT(countNear(p, label->rect, kCard, 10), area(label->rect) / 2);
    EXPECT_GT(countNear(p, badge->rect, kInk, 60), 100);
    EXPECT_GT(close->rect.min.x, 1280 * 0.8f);
    EXPECT_GT(close->rect.min.y, 720 * 0.85f);
    EXPECT_GT(countNear(p, close->rect, kCloseButton, 8), area(close->rect) / 2);
    EXPECT_GT(countNear(p, close->rect, kInk, 60), 100) << "the caption";

    // A click on the close button: the sandbox reports the close, the game's action runs.
    world.click(*close);
    world.frames(3);
    EXPECT_TRUE(world.sb->screen().ads.empty());
    EXPECT_EQ(closedRuns, 1);
    EXPECT_FALSE(world.window->overlay().modal());
    const frontend::Pixels& after = world.shot();
    EXPECT_LT(countNear(after, {{0, 0}, {200, 100}}, kBackdrop, 6), 200 * 100 / 10)
        << "the room shows again";
}

// Loads and shows a rewarded ad straight from the sandbox, recording its reward and close.
struct RewardedShow {
    std::shared_ptr<platform::RewardedAd> ad;
    std::atomic<int> rewards{0}, closes{0}, clicks{0};

    RewardedShow(OverlayWorld& world, double watchSeconds) {
        world.sb->ads().updateSettings(
            platform::AdFormat::Rewarded,
            [watchSeconds](platform::AdFormatSettings& s) { s.watchSeconds = watchSeconds; });
        world.sb->ads().initialize({});
        world.frames(1);
        world.sb->ads().loadRewarded("rewarded-unit", {},
                                     [this](auto loaded, auto) { ad = loaded; });
        world.frames(1);
        if (!ad) return;
        platform::FullScreenAdEvents e;
        e.onClosed = [this] { ++closes; };
        e.onClicked = [this] { ++clicks; };
        ad->setEvents(e);
        ad->show([this](const platform::Reward&) { ++rewards; });
        world.frames(2);
    }
};

TEST(Overlay, ARewardedAdCountsDownAndRewardsOnlyAWatchToTheEnd) {
    for (bool watch : {true, false}) {
        SCOPED_TRACE(watch ? "watched to the end" : "skipped");
        OverlayWorld world;
        CRINDLE_NEED_WINDOW(world);
        // Frames go on while xdotool clicks, as many as the machine draws meanwhile: the ad
        // that is skipped runs long enough that its clicks always come before its end.
        RewardedShow show(world, watch ? 0.5 : 5);
        ASSERT_TRUE(show.ad);
        const frontend::Pixels& p = world.shot();
        auto countdown = world.part(Kind::None, "Reward in ");
        ASSERT_TRUE(countdown) << "a countdown to the reward";
        EXPECT_EQ(countdown->text, watch ? "Reward in 1 s" : "Reward in 5 s");
        EXPECT_GT(countNear(p, countdown->rect, kWhite, 40), 150);
        EXPECT_TRUE(world.part(Kind::None, "Closing now gives no reward"));

        // A click on the creative is the advertiser's click; the ad stays.
        world.click(*world.part(Kind::ClickAd, "Test Ad"));
        world.frames(2);
        EXPECT_EQ(show.clicks, 1);
        EXPECT_EQ(show.closes, 0);

        if (watch) {
            world.frames(40);
            ASSERT_TRUE(world.part(Kind::None, "Reward earned: 1 coins"));
            EXPECT_EQ(show.rewards, 1) << "the reward comes at the end of the countdown";
        }
        world.click(*world.part(Kind::CloseAd));
        world.frames(40);
        EXPECT_EQ(show.closes, 1);
        EXPECT_EQ(show.rewards, watch ? 1 : 0);
        EXPECT_TRUE(world.sb->screen().ads.empty());
    }
}

TEST(Overlay, BannersAreStripsOfTheirSizeAtTheirPositionAndTakeClicks) {
    OverlayWorld world;
    CRINDLE_NEED_WINDOW(world);
    world.sb->ads().initialize({});
    world.frames(1);
    auto standard = world.sb->ads().createBanner("bottom-unit", platform::AdSize::standard(),
                                                 platform::AdPosition::Bottom);
    auto rectangle = world.sb->ads().createBanner(
        "corner-unit", platform::AdSize::mediumRectangle(), platform::AdPosition::TopRight);
    std::atomic<int> opened{0}, closed{0};
    platform::BannerEvents e;
    e.onOpened = [&] { ++opened; };
    e.onClosed = [&] { ++closed; };
    standard->setEvents(e);
    standard->load({});
    rectangle->load({});
    world.frames(2);
    const frontend::Pixels& p = world.shot();
    EXPECT_FALSE(world.window->overlay().modal()) << "banners leave the game playable";

    // 320 x 50 at the bottom in the middle, 300 x 250 at the top right: the strip's colour
    // fills each (but for the border, badge and caption) and stops at its edge.
    struct Strip {
        engine::Rect rect;
    } strips[] = {{{{480, 0}, {320, 50}}}, {{{980, 470}, {300, 250}}}};
    for (const Strip& s : strips) {
        SCOPED_TRACE(std::to_string(s.rect.min.x) + "," + std::to_string(s.rect.min.y));
        EXPECT_GT(countNear(p, s.rect, kBanner, 10), area(s.rect) / 2);
        EXPECT_GT(countNear(p, s.rect, kInk, 60), 40) << "its caption";
        engine::Rect outside{{s.rect.min.x - 12, s.rect.min.y}, {10, s.rect.size.y}};
        EXPECT_LT(countNear(p, outside, kBanner, 10), area(outside) / 10);
    }
    auto bottom = world.part(Kind::ClickBanner, "Test banner \xc2\xb7 320x50");
    ASSERT_TRUE(bottom);
    world.click(*bottom);
    world.frames(2);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(closed, 1);
    standard->hide();
    world.frames(1);
    EXPECT_EQ(world.window->overlay().layout().parts.size(), 4u) << "one banner left";
}

TEST(Overlay, TheConsentAndRatingPanelsAnswerWithTheButtonsClicked) {
    OverlayWorld world;
    CRINDLE_NEED_WINDOW(world);
    auto& consent = world.sb->consent();
    platform::ConsentSettings cs;
    cs.statusAfterUpdate = platform::ConsentStatus::Required;
    cs.formAvailable = true;
    cs.updateLatency = cs.loadLatency = 0;
    consent.setSettings(cs);
    consent.requestInfoUpdate({}, {});
    world.frames(1);
    std::shared_ptr<platform::ConsentForm> form;
    consent.loadForm([&](auto f, auto) { form = f; });
    world.frames(1);
    ASSERT_TRUE(form);
    std::atomic<int> dismissed{0};
    form->show([&](auto error) { dismissed += error ? 100 : 1; });
    world.frames(2);

    const frontend::Pixels& p = world.shot();
    auto give = world.part(Kind::GiveConsent);
    auto refuse = world.part(Kind::RefuseConsent);
    ASSERT_TRUE(give && refuse);
    EXPECT_GT(countNear(p, give->rect, kPrimary, 10), area(give->rect) / 2);
    EXPECT_GT(countNear(p, give->rect, kWhite, 40), 100) << "\"Consent\"";
    EXPECT_GT(countNear(p, refuse->rect, kSecondary, 10), area(refuse->rect) / 2);
    EXPECT_GT(countNear(p, refuse->rect, kInk, 60), 100) << "\"Do not consent\"";
    EXPECT_LT(refuse->rect.min.x, give->rect.min.x);
    world.click(*refuse);
    world.frames(2);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(consent.consentGiven(), false);
    EXPECT_EQ(consent.status(), platform::ConsentStatus::Obtained);
    EXPECT_FALSE(world.window->overlay().modal());

    // The rating dialog: submit does nothing until a star is chosen, then rates.
    auto& review = world.sb->review();
    std::optional<platform::ReviewInfo> info;
    review.requestReviewFlow([&](auto i, auto) { info = i; });
    world.frames(40);
    ASSERT_TRUE(info);
    std::atomic<int> done{0};
    review.launchReviewFlow(*info, [&](platform::ReviewErrorCode) { ++done; });
    world.frames(2);
    ASSERT_TRUE(world.part(Kind::Block, "Submit")) << "no star chosen yet";
    auto fourth = world.part(Kind::RateStars, {}, 4);
    ASSERT_TRUE(fourth);
    world.click(*fourth);
    const frontend::Pixels& stars = world.shot();
    EXPECT_GT(countNear(stars, fourth->rect, kStarOn, 30), 100);
    auto submit = world.part(Kind::SubmitRating, {}, 4);
    ASSERT_TRUE(submit);
    world.click(*submit);
    world.frames(2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(review.lastRating(), 4);
    EXPECT_FALSE(world.window->overlay().modal());
}

} // namespace

} // namespace test
