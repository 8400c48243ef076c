// The main menu's controller: switches between the title, character, mode, level-selection and
// loading panels, stores the chosen mode and level, runs the first-run defaults, logs the menu's
// analytics events, shows the top banner and asks for an interstitial when a level is picked.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"

#include <string>

class mainMenu : public engine::Component {
public:
    engine::Ref<engine::GameObject> mainmenuPanel;   // title panel
    engine::Ref<engine::GameObject> charcterPanel;   // character panel
    engine::Ref<engine::GameObject> ModeSelection;   // mode choice
    engine::Ref<engine::GameObject> LevelSelection;  // mode-1 level choice
    engine::Ref<engine::GameObject> LevelSelection2; // mode-2 level choice
    engine::Ref<engine::GameObject> loadingPanel;    // holds the loader of the gameplay scene

    /// Web addresses of the rate, more-games and privacy buttons; an empty one opens nothing.
    std::string storePageURL = "https://crindle.app/store";
    std::string moreGamesURL;
    std::string privacyPolicyURL;

    void PlaybtnPressed();
    void characterPlaybtnpressed();
    /// Stores the mode and opens its level panel over the mode panel.
    void Mode_SelectionBtn(int num);
    void LevelSelectionBtnPressed(int levelno);
    void LevelSelection2BtnPressed(int levelno);
    void backLevelSelecion();
    void backModeSel();
    void backcharSelection();
    void RateusbtnPressed();
    void MoregamebtnPressed();
    void PrivacybtnPressed();

    /// Deactivates every panel of the menu.
    void offallPanels();
    /// The saved state's first-run defaults (writes only absent keys).
    void setPlayerprefs();

    void onEnable() override;

    static void reflect(engine::ComponentBuilder<mainMenu>& t);

private:
    void pickLevel(int levelno, bool mode2);
    /// Opens `panel` alone, after the click.
    void showOnly(const engine::Ref<engine::GameObject>& panel);
    engine::Routine showBannerLater();
};
