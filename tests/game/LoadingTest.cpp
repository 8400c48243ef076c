// Start-up and scene loading: the loader's bar on real time and its held scene, the timed
// pre-loader, the keeper's frame rate and low-memory unloading, links and dialog variants.
#include "game/loading.h"

#include "engine/assets/UnusedAssets.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "game/RateUsOrientationManager.h"
#include "game/link.h"
#include "game/optimazation.h"
#include "game/prelaoding.h"
#include "tests/game/MenusWorld.h"

#include <gtest/gtest.h>

namespace {

using engine::Application;
using engine::ScreenOrientation;

// Holds plain pointers into the world that made the panel, so it must not be used after that world
// is gone. bar stays null when the panel is made without one.
struct LoadingPanel {
    engine::GameObject* panel = nullptr;
    loading* loader = nullptr;
    engine::Image* bar = nullptr;
};

/// An inactive panel whose loader loads build index 2 with a bar (unless `withBar` is false).
LoadingPanel makePanel(menutest::MenusWorld& w, float step, bool withBar = true) {
    LoadingPanel p;
    p.panel = &w.make("Loading", nullptr, false);
    p.loader = &p.panel->addComponent<loading>();
    // Build index 2 is the scene the tests below expect as "Gameplay".
    p.loader->scenIndex = 2;
    p.loader->fillbaramount = step;
    if (withBar) {
        p.bar = &w.part<engine::Image>("Bar", p.panel);
        p.loader->fillbar = p.bar;
    }
    return p;
}

TEST(Loader, NineTicksOfATenthLetTheSceneInAfterPointNineSecondsAtTimeScaleZero) {
    menutest::MenusWorld w;
    LoadingPanel p = makePanel(w, 0.1f);
    // Game time stands still from before the panel opens, so a bar that waited on scaled time
    // would never move.
    engine::Time::setTimeScale(0);
    p.panel->setActive(true);
    // Opening the panel has to start the load in the same call. The load exists but is not yet
    // allowed to bring its scene in.
    ASSERT_TRUE(p.loader->pendingLoad());
    EXPECT_FALSE(p.loader->pendingLoad()->allowSceneActivation());
    EXPECT_FLOAT_EQ(p.bar->fillAmount(), 0);
    // Each tick of 0.1 s of real time adds a step; the load itself is ready long before the bar
    // ends and waits at 0.9. Ticks start from the frame they resume in, so each may land up to
    // a frame late.
    std::vector<std::pair<double, float>> changes;
    float last = 0;
    double t = 0;
    // The limit leaves room for the latest ninth tick the checks below accept, 0.9 + 9 * 0.006 =
    // 0.954 s, and keeps the loop finite if the scene never comes.
    while (t < 0.97 && w.scene() == "Splash") {
        w.frames(1);
        t += w.fine.step();
        // Checked right after the frame, before the bar is read, because the bar belongs to the
        // scene that has just been left.
        if (w.scene() != "Splash") break;
        // Notes the time and the new value, and updates last within the same expression. An exact
        // comparison is enough here, as it only asks whether the value changed.
        if (p.bar->fillAmount() != last) changes.emplace_back(t, last = p.bar->fillAmount());
        if (t > 0.05) {
            EXPECT_FLOAT_EQ(p.loader->pendingLoad()->progress(), 0.9f);
        }
    }
    // Nine entries also show that the ninth step was seen while "Splash" was still current, so the
    // scene changes on a later frame than the last step.
    ASSERT_EQ(changes.size(), 9u);
    for (int k = 1; k <= 9; ++k) {
        EXPECT_NEAR(changes[k - 1].second, 0.1f * static_cast<float>(k), 1e-5f) << k;
        // Tick k may not come early, and may be late by at most 6 ms for each tick so far: the
        // fifth must fall between 0.5 and 0.53 s. The 1e-9 absorbs rounding from adding up the
        // frame steps.
        EXPECT_GE(changes[k - 1].first, 0.1 * k - 1e-9) << k;
        EXPECT_LE(changes[k - 1].first, 0.1 * k + 0.006 * k) << k;
    }
    // The ninth step reaches 0.9 in single precision (in double it would take a tenth, 1 s).
    EXPECT_GE(changes[8].second, 0.9f);
    EXPECT_EQ(w.scene(), "Gameplay");
    EXPECT_EQ(w.errorCount(), 0);
}

TEST(Loader, ClosingThePanelStopsTheBarAndTheHeldSceneNeverComes) {
    menutest::MenusWorld w;
    LoadingPanel p = makePanel(w, 0.1f);
    p.panel->setActive(true);
    w.seconds(0.52);
    // The bar's value is taken as found, not assumed, since ticks can be late; what matters is
    // that it is the same after the panel closes.
    float shown = p.bar->fillAmount();
    // Kept so the abandoned load can still be asked about its state, and compared with the new
    // one, after the panel is opened again.
    auto first = p.loader->pendingLoad();
    p.panel->setActive(false);
    // Much longer than the 0.9 s a full bar needs, so a load that was merely delayed would have
    // shown up.
    w.seconds(3);
    EXPECT_EQ(w.scene(), "Splash");
    EXPECT_FLOAT_EQ(p.bar->fillAmount(), shown);
    // A load given up this way ends as failed and never counts as done, even after the second load
    // brings the same scene in.
    EXPECT_TRUE(first->failed());
    EXPECT_FALSE(first->isDone());

    // Opened again, the panel starts from an empty bar and a new load, and this one comes in.
    p.panel->setActive(true);
    EXPECT_FLOAT_EQ(p.bar->fillAmount(), 0);
    EXPECT_NE(p.loader->pendingLoad(), first);
    w.seconds(1);
    EXPECT_EQ(w.scene(), "Gameplay");
    EXPECT_FALSE(first->isDone());
}

TEST(Loader, AStepOfZeroOrLessIsOneErrorAndTheSceneStillComes) {
    // Neither step could ever bring the bar to 0.9: zero leaves it where it is and -0.1 moves it
    // away.
    for (float step : {0.0f, -0.1f}) {
        SCOPED_TRACE(step);
        menutest::MenusWorld w;
        LoadingPanel p = makePanel(w, step);
        p.panel->setActive(true);
        // Three frames are far less than one tick of 0.1 s, so the scene is let in without waiting
        // on the bar at all.
        w.frames(3);
        EXPECT_EQ(w.scene(), "Gameplay");
        EXPECT_EQ(w.errorCount(), 1);
        EXPECT_TRUE(w.log.contains("fillbaramount"));
    }
}

// The wait comes from the steps and not from the image. The error is logged on opening, and the
// second count at the end shows that it is not repeated on each tick.
TEST(Loader, APanelWithoutAFillBarIsOneErrorAndStillTakesItsTime) {
    menutest::MenusWorld w;
    LoadingPanel p = makePanel(w, 0.1f, false);
    p.panel->setActive(true);
    EXPECT_EQ(w.errorCount(), 1);
    EXPECT_TRUE(w.log.contains("fillbar is not set"));
    // 0.85 s is short of the ninth tick at 0.9 s; the further 0.1 s takes the clock past it.
    w.seconds(0.85);
    EXPECT_EQ(w.scene(), "Splash");
    w.seconds(0.1);
    EXPECT_EQ(w.scene(), "Gameplay");
    EXPECT_EQ(w.errorCount(), 1);
}

TEST(Loader, AnUnknownSceneLeavesThePanelShowingWithTheManagersError) {
    menutest::MenusWorld w;
    LoadingPanel p = makePanel(w, 0.1f);
    // No scene has build index 9, so there is nothing to load.
    p.loader->scenIndex = 9;
    p.panel->setActive(true);
    w.seconds(2);
    EXPECT_EQ(w.scene(), "Splash");
    // The one error is the scene manager's; the loader adds none of its own. The bar stays at 0
    // although two seconds would have been enough to fill it.
    EXPECT_EQ(w.errorCount(), 1);
    EXPECT_FLOAT_EQ(p.bar->fillAmount(), 0);
}

TEST(Preloader, ShowsItsPanelAndLoadsBuildIndexOneAfterTwoSecondsOfRealTime) {
    menutest::MenusWorld w;
    auto& panel = w.make("Panel", nullptr, false);
    auto& holder = w.make("Preloader", nullptr, false);
    auto& pre = holder.addComponent<prelaoding>();
    pre.loadingpanel = &panel;
    // Pins the default wait, which the rest of the test relies on: 1.95 s is just before it and
    // 2.05 s just after.
    EXPECT_FLOAT_EQ(pre.LoadingTime, 2);
    engine::Time::setTimeScale(0);
    holder.setActive(true);
    EXPECT_TRUE(panel.activeSelf());
    w.seconds(1.95);
    EXPECT_EQ(w.scene(), "Splash");
    w.seconds(0.1);
    EXPECT_EQ(w.scene(), "MainMenu");
}

TEST(Keeper, AsksForSixtyFramesSurvivesLoadsAndUnloadsOncePerLowMemoryNotice) {
    menutest::MenusWorld w;
    // Read before the keeper exists, so the 60 below is known to come from switching it on.
    EXPECT_EQ(Application::targetFrameRate(), -1);
    auto& holder = w.make("Keeper", nullptr, false);
    holder.addComponent<optimazation>();
    holder.setActive(true);
    EXPECT_EQ(Application::targetFrameRate(), 60);

    w.rt.scenes().loadScene(1);
    w.frames(2);
    EXPECT_EQ(w.scene(), "MainMenu");
    // The test goes on using holder, a reference into the runtime, so it must stop here if the
    // keeper did not survive the scene change.
    ASSERT_NE(w.rt.find("Keeper"), nullptr);

    // Switched off and on again, it still unloads once per notice.
    holder.setActive(false);
    holder.setActive(true);
    w.rt.sendLowMemory();
    w.frames(1);
    int unloads = 0;
    for (auto& r : w.log.records())
        unloads += r.text.find("unused assets") != std::string::npos;
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(w.scene(), "MainMenu");

    // The log is not cleared in between, so a total that is still 1 means the switched-off keeper
    // ignored the second notice.
    holder.setActive(false);
    w.rt.sendLowMemory();
    w.frames(1);
    unloads = 0;
    for (auto& r : w.log.records())
        unloads += r.text.find("unused assets") != std::string::npos;
    EXPECT_EQ(unloads, 1);
}

TEST(Link, OpensOnlyWebAddressesAndNothingWhenEmpty) {
    struct Case {
        const char* address;
        bool opened;
        int errors;
    };
    // An empty address is passed over silently, while a refused one costs one error. The last two
    // cases start with https and are still refused for the characters in them, so the scheme is
    // not the only thing checked.
    for (Case c : {Case{"https://crindle.example/store", true, 0},
                   Case{"http://crindle.example/privacy", true, 0}, Case{"", false, 0},
                   Case{"file:///etc/passwd", false, 1}, Case{"javascript:alert(1)", false, 1},
                   Case{"https://crindle.example/a b", false, 1},
                   Case{"https://x.example/\"; rm -rf ~", false, 1}}) {
        SCOPED_TRACE(c.address);
        // A new world for each case keeps the list of opened addresses and the error count from
        // adding up.
        menutest::MenusWorld w;
        // The word class is needed because the POSIX function link(), where a system header
        // declares it, hides a class of the same name.
        auto& button = w.part<class link>("Button");
        button.links = c.address;
        button.buttonpressed();
        auto& opened = w.rt.application().openedUrls;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
        if (c.opened) {
            EXPECT_TRUE(w.log.hasLine(std::string("Opening ") + c.address));
        }
        EXPECT_EQ(w.errorCount(), c.errors);
    }
}

TEST(DialogVariant, PicksByOrientationAndLeavesTheOtherAlone) {
    struct Case {
        ScreenOrientation orientation;
        bool portrait;
    };
    for (Case c : {Case{ScreenOrientation::Portrait, true},
                   Case{ScreenOrientation::PortraitUpsideDown, true},
                   Case{ScreenOrientation::LandscapeLeft, false},
                   Case{ScreenOrientation::LandscapeRight, false}}) {
        SCOPED_TRACE(static_cast<int>(c.orientation));
        // Running each orientation with the other dialog first off and then on shows that it is
        // really left alone: switching it either way would fail one of the two runs.
        for (bool otherWasOn : {false, true}) {
            menutest::MenusWorld w;
            // Set before the dialog is activated, because that is when the choice is made. The
            // setting is static, so each run sets it afresh.
            Application::setOrientation(c.orientation);
            auto& dialog = w.make("Dialog", nullptr, false);
            auto& m = dialog.addComponent<RateUsOrientationManager>();
            // The dialog that should be picked always starts off, so finding it on proves that it
            // was switched. The other one starts as otherWasOn says.
            auto& portrait = w.make("Portrait", &dialog, c.portrait ? false : otherWasOn);
            auto& landscape = w.make("Landscape", &dialog, c.portrait ? otherWasOn : false);
            m.PortraitDialog = &portrait;
            m.LandscapeDialog = &landscape;
            dialog.setActive(true);
            EXPECT_TRUE((c.portrait ? portrait : landscape).activeSelf());
            EXPECT_EQ((c.portrait ? landscape : portrait).activeSelf(), otherWasOn);
            EXPECT_EQ(w.errorCount(), 0);
        }
    }
}

TEST(DialogVariant, AnOrientationTheGameDoesNotKnowIsOneErrorAndTheLandscapeDialog) {
    menutest::MenusWorld w;
    // A value outside the four orientations in the test above, made by a cast to reach the
    // fallback.
    Application::setOrientation(static_cast<ScreenOrientation>(42));
    auto& dialog = w.make("Dialog", nullptr, false);
    auto& m = dialog.addComponent<RateUsOrientationManager>();
    auto& portrait = w.make("Portrait", &dialog, false);
    auto& landscape = w.make("Landscape", &dialog, false);
    m.PortraitDialog = &portrait;
    m.LandscapeDialog = &landscape;
    dialog.setActive(true);
    EXPECT_EQ(w.errorCount(), 1);
    EXPECT_TRUE(w.log.contains("orientation 42"));
    EXPECT_TRUE(landscape.activeSelf());
    EXPECT_FALSE(portrait.activeSelf());
}

} // namespace
