#include "game/mainMenu.h"

#include "engine/registry/Registry.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"
#include "game/Constant.h"
#include "game/ScreenHelpers.h"
#include "game/Store.h"
#include "platform/ads/AdTypes.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"

#include <string>

namespace {

constexpr const char* kModeKey = "ModeNum";

void logEvent(const std::string& name) {
    if (CSFirebase* f = CSFirebase::Instance()) f->logSimpleEvent(name);
}
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

} // namespace

// Menu start. Runs on every activation, so a return from a level (a fresh load of this scene)
// starts again at the title.
void mainMenu::onEnable() {
    // A level may have been left paused or on its result screen, with game time frozen.
    engine::Time::setTimeScale(1);
    setPlayerprefs();
    offallPanels();
    setActive(mainmenuPanel, true);
    startRoutine(showBannerLater());
}

// Real time, so it would also run while frozen; the short delay lets the scene settle first.
engine::Routine mainMenu::showBannerLater() {
    co_await engine::WaitRealSeconds{0.2};
    if (CSUtility* u = CSUtility::Instance())
        u->ShowBanner(platform::AdSize::standard(), platform::AdPosition::Top, false);
}

void mainMenu::setPlayerprefs() {
    Constant::setPlayerprefs();
}

void mainMenu::offallPanels() {
    setActive(mainmenuPanel, false);
    setActive(charcterPanel, false);
    setActive(loadingPanel, false);
    setActive(LevelSelection, false);
    setActive(LevelSelection2, false);
    setActive(ModeSelection, false);
}

void mainMenu::showOnly(const engine::Ref<engine::GameObject>& panel) {
    playClickSound();
    offallPanels();
    setActive(panel, true);
}

void mainMenu::PlaybtnPressed() {
    playClickSound();
    logEvent("Crindle_Play");
    offallPanels();
    setActive(charcterPanel, true);
}

void mainMenu::characterPlaybtnpressed() {
    showOnly(ModeSelection);
}

void mainMenu::Mode_SelectionBtn(int num) {
    // Stored before the panel opens: the panel reads the mode's unlock key when it activates.
    gameStore().setInt(kModeKey, num);
    if (num == 2)
        setActive(LevelSelection2, true);
    else if (num == 1)
        setActive(LevelSelection, true);
}

void mainMenu::pickLevel(int levelno, bool mode2) {
    logEvent("Crindle_Level" + std::to_string(levelno));
    // Only asked for: the loading panel opens at once, whether or not the ad shows.
    if (CSUtility* u = CSUtility::Instance()) u->ShowInterestitial(nullptr);
    playClickSound();
    if (mode2)
        Constant::currentLevelMode2 = levelno;
    else
        Constant::currentLevel = levelno;
    offallPanels();
    setActive(loadingPanel, true);
}

void mainMenu::LevelSelectionBtnPressed(int levelno) {
    pickLevel(levelno, false);
}

void mainMenu::LevelSelection2BtnPressed(int levelno) {
    pickLevel(levelno, true);
}

void mainMenu::backLevelSelecion() {
    showOnly(ModeSelection);
}

void mainMenu::backModeSel() {
    showOnly(charcterPanel);
}

void mainMenu::backcharSelection() {
    showOnly(mainmenuPanel);
}

// openURL opens nothing for an empty address and refuses anything but http and https.
void mainMenu::RateusbtnPressed() {
    playClickSound();
    engine::Application::openURL(storePageURL);
}

void mainMenu::MoregamebtnPressed() {
    playClickSound();
    engine::Application::openURL(moreGamesURL);
}

void mainMenu::PrivacybtnPressed() {
    playClickSound();
    engine::Application::openURL(privacyPolicyURL);
}

void mainMenu::reflect(engine::ComponentBuilder<mainMenu>& t) {
    CRINDLE_FIELD(t, mainmenuPanel);
    CRINDLE_FIELD(t, charcterPanel);
    CRINDLE_FIELD(t, ModeSelection);
    CRINDLE_FIELD(t, LevelSelection);
    CRINDLE_FIELD(t, LevelSelection2);
    CRINDLE_FIELD(t, loadingPanel);
    CRINDLE_FIELD(t, storePageURL);
    CRINDLE_FIELD(t, moreGamesURL);
    CRINDLE_FIELD(t, privacyPolicyURL);
    CRINDLE_METHOD(t, PlaybtnPressed);
    CRINDLE_METHOD(t, characterPlaybtnpressed);
    CRINDLE_METHOD(t, Mode_SelectionBtn);
    CRINDLE_METHOD(t, LevelSelectionBtnPressed);
    CRINDLE_METHOD(t, LevelSelection2BtnPressed);
    CRINDLE_METHOD(t, backLevelSelecion);
    CRINDLE_METHOD(t, backModeSel);
    CRINDLE_METHOD(t, backcharSelection);
    CRINDLE_METHOD(t, RateusbtnPressed);
    CRINDLE_METHOD(t, MoregamebtnPressed);
    CRINDLE_METHOD(t, PrivacybtnPressed);
    CRINDLE_METHOD(t, offallPanels);
    CRINDLE_METHOD(t, setPlayerprefs);
}
