/*
 * Runs a level from its start to its result. onEnable picks the level entry from the stored mode
 * and the level number in Constant, and mode 1 also starts the hunger meter, which ends in
 * FailedCalled. LevelComplete leads to setValue for coins and unlocking, and to the timed bonus
 * offer. The buttons switch panels, banners, the time scale and Constant::stopHangerLevel, which
 * the meter checks on each tick. Fail and complete share the flag `once`, so whichever comes first
 * takes the one-time effects. The wallet lives in the store, not in the controller, so an ad
 * reward can be paid without it.
 */
#include "game/GamePlay.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/runtime/Runtime.h"
#include "engine/time/Time.h"
#include "game/Constant.h"
#include "game/ListEntry.h"
#include "game/Store.h"
#include "platform/ads/AdTypes.h"
#include "presentation/SoundFxManager.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr const char* kModeKey = "ModeNum";
constexpr const char* kWalletKey = "Fider";
constexpr int kCompanionSceneIndex = 3;

void logEvent(const char* name) {
    if (CSFirebase* f = CSFirebase::Instance()) f->logSimpleEvent(name);
}

// The balance is a 32-bit store entry: pay-outs and doubling stop at its largest value instead
// of wrapping round to a negative balance.
int saturate(long long value) {
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}
void addToWallet(int coins) {
    // 1LL widens the sum to 64 bits before the limit is applied: 2147483600 plus 100 gives
    // 2147483700 and is stored as 2147483647.
    gameStore().setInt(kWalletKey, saturate(1LL * gameStore().getInt(kWalletKey) + coins));
}
// Acts on the whole stored balance, not just on the coins of this level: 300 becomes 600.
void doubleWallet() {
    gameStore().setInt(kWalletKey, saturate(2LL * gameStore().getInt(kWalletKey)));
}

void setText(const engine::Ref<engine::Text>& text, std::string value) {
    if (engine::Text* t = text.get()) t->setText(std::move(value));
}
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->setActive(active);
}

} // namespace

// A newer controller replaces the earlier one in `instance`. The companion scene is loaded
// additively, so this scene stays loaded beside it.
void GamePlay::awake() {
    instance = engine::Ref<GamePlay>(this);
    gameObject().runtime().scenes().loadScene(kCompanionSceneIndex,
                                              engine::LoadSceneMode::Additive);
}

// Level start. Constant.stopHangerLevel is left as it was: after Home, Restart or Next it is
// still set, so the meter stands still until a level object or Resume clears it.
void GamePlay::onEnable() {
    // Pause, fail and complete leave the time scale at 0. Without this reset the meter's game-time
    // wait would not elapse in the next level.
    engine::Time::setTimeScale(1);
    if (CSUtility* u = CSUtility::Instance())
        u->ShowBanner(platform::AdSize::standard(), platform::AdPosition::Top, false);
    if (engine::Image* bar = hungerfillbar.get()) bar->setFillAmount(1);
    int mode = gameStore().getInt(kModeKey);
    // Any other stored mode, such as the 0 read when nothing is stored, activates no level, but
    // the rest of the set-up still runs.
    if (mode == 1 || mode == 2) startLevel(mode);
    once = false;
    count = 0;
    logEvent("Crindle_Start");
}

// `skipped` is the consequence the caller wants in the log. A list of 21 entries accepts 1 to 20
// and refuses 0 and 21. The result points into the vector, so it must not be kept across a change
// to the list.
const levelSpown* GamePlay::currentEntry(int mode, const char* skipped) const {
    const std::vector<levelSpown>& list = mode == 1 ? levels : levels2;
    int number = mode == 1 ? Constant::currentLevel.get() : Constant::currentLevelMode2.get();
    // Entry 0 is not a level: level numbers run from 1 to the last entry.
    if (number < 1 || static_cast<std::size_t>(number) >= list.size()) {
        std::string range = list.size() < 2 ? std::string("the list has no levels")
                                            : "levels are 1.." + std::to_string(list.size() - 1);
        engine::Log::error(describe() + ": level number " + std::to_string(number) +
                           " has no entry in " + (mode == 1 ? "levels" : "levels2") + " (" + range +
                           "); " + skipped);
        return nullptr;
    }
    return &list[static_cast<std::size_t>(number)];
}

// Only a missing entry ends the start early. An empty level object or spawn point is logged and
// the remaining steps still run, so the player can be placed even if no level object was
// activated.
void GamePlay::startLevel(int mode) {
    const char* listName = mode == 1 ? "levels" : "levels2";
    int number = mode == 1 ? Constant::currentLevel.get() : Constant::currentLevelMode2.get();
    // A number without an entry has no level to play, so none to fail: no hunger meter either.
    const levelSpown* entry = currentEntry(mode, "no level is activated");
    if (!entry) return;
    if (engine::GameObject* level = entry->Levelobject.get())
        level->setActive(true);
    else
        logEmptyEntry(*this, listName, number, "no level is activated", "Levelobject");
    if (engine::Transform* spawn = entry->levelSpownPosition.get()) {
        // Only the position is set here; the spawn point's yaw is handed out separately by
        // GetSpownPositionY.
        if (engine::Transform* player = PlayerPosition.get())
            player->setPosition(spawn->position());
    } else {
        logEmptyEntry(*this, listName, number, "the player is not moved", "levelSpownPosition");
    }
    if (mode != 1) return; // mode 2 has no hunger meter
    if (!hungerfillbar) {
        engine::Log::error(describe() + ": hungerfillbar is empty; the hunger meter does not "
                                        "run (set it to the meter's image)");
        return;
    }
    startRoutine(hungerMeter());
}

// Ticks on game time, so it freezes with the time scale at 0; while stopHangerLevel is set it
// ticks without draining.
engine::Routine GamePlay::hungerMeter() {
    // With the default step of 0.01, a full bar reaches the icon change at 0.5 after about 50
    // drained ticks and the fail limit of 0.01 after about 99. Held ticks do not count towards
    // this.
    for (;;) {
        co_await engine::WaitSeconds{hangerfillingDelay};
        // Looked up again after each wait, since the image may be gone by the time the routine
        // resumes.
        engine::Image* bar = hungerfillbar.get();
        if (!bar) co_return;
        if (!Constant::stopHangerLevel.get()) {
            bar->setFillAmount(bar->fillAmount() - hangerFillbarValue);
            if (bar->fillAmount() <= 0.5f) {
                if (engine::Image* icon = iconHangerChange.get()) icon->setSprite(hangry);
            }
        }
        if (bar->fillAmount() <= 0.01f) {
            // The routine ends here, so one meter reports failure once at most.
            FailedCalled();
            co_return;
        }
    }
}

float GamePlay::GetSpownPositionY() {
    // Any stored mode other than 1 is read as mode 2 here, whereas onEnable starts a level only
    // for 1 or 2.
    int mode = gameStore().getInt(kModeKey) == 1 ? 1 : 2;
    const levelSpown* entry = currentEntry(mode, "the spawn yaw reads as 0");
    if (!entry) return 0;
    engine::Transform* spawn = entry->levelSpownPosition.get();
    if (!spawn) {
        logEmptyEntry(*this, mode == 1 ? "levels" : "levels2",
                      mode == 1 ? Constant::currentLevel.get() : Constant::currentLevelMode2.get(),
                      "the spawn yaw reads as 0", "levelSpownPosition");
        return 0;
    }
    return spawn->eulerAngles().y;
}

void GamePlay::playClick() {
    if (SoundFxManager* m = SoundFxManager::instance.get().get()) m->PlaySound(SoundName::Click);
}

void GamePlay::PauseBtnPressed() {
    if (CSUtility* u = CSUtility::Instance()) {
        u->hideBanner();
        u->showBigBanner(platform::AdPosition::BottomRight);
        u->ShowInterestitial(nullptr);
    }
    engine::Time::setTimeScale(0);
    setActive(PausePanel, true);
    // Time scale 0 already stalls the meter's wait; the flag is a second hold that outlasts the
    // time scale and stays until something clears it.
    Constant::stopHangerLevel = true;
    playClick();
}

void GamePlay::ResumeBtnPressed() {
    if (CSUtility* u = CSUtility::Instance()) {
        u->hideBigBanner();
        u->ShowBanner(platform::AdSize::standard(), platform::AdPosition::Top, false);
    }
    // Clears the shared flag outright, including a hold that an EnableObjectAfterDelay set before
    // the pause.
    Constant::stopHangerLevel = false;
    engine::Time::setTimeScale(1);
    setActive(PausePanel, false);
    playClick();
}

// Does not touch the time scale: coming from a pause or a result screen it is still 0, and the
// onEnable of the next controller sets it back to 1.
void GamePlay::HomeBtnPressed() {
    if (CSUtility* u = CSUtility::Instance()) {
        u->hideBigBanner();
        u->hideBanner();
    }
    Constant::stopHangerLevel = true;
    setActive(LoadingPanel, true);
    playClick();
}

void GamePlay::RestartBtnPressed() {
    if (CSUtility* u = CSUtility::Instance()) {
        u->hideBigBanner();
        u->hideBanner();
    }
    playClick();
    Constant::stopHangerLevel = true;
    setActive(RestartLoading, true);
}

void GamePlay::NextBtnPressed() {
    logEvent("Crindle_Next");
    Constant::stopHangerLevel = true;
    if (CSUtility* u = CSUtility::Instance()) u->ShowInterestitial(nullptr);
    // setValue caps currentLevelMode2 at the total, so that number cannot tell the last level from
    // the one before; tempLevel1 is uncapped and can. With a total of 5, completing level 4 gives
    // 5 and play goes on, while completing level 5 gives 6 and leads to the menu.
    if (gameStore().getInt(kModeKey) == 2 && tempLevel1 > Constant::totalLevel2.get()) {
        // The last mode-2 level was just completed.
        gameObject().runtime().scenes().loadScene("MainMenu");
        return;
    }
    // setValue has already advanced the level number, so the restart path serves for the next
    // level too. After the last mode-1 level the number stays at the total.
    RestartBtnPressed();
}

void GamePlay::FailedCalled() {
    // Repeated calls still freeze time and show the panel, but log no event and request no ad.
    if (!once) {
        logEvent("Crindle_Failed");
        if (CSUtility* u = CSUtility::Instance()) {
            u->hideBanner();
            u->hideBigBanner();
            u->ShowInterestitial(nullptr);
        }
        // LevelComplete tests the same flag, so a level that has failed no longer pays out.
        once = true;
    }
    engine::Time::setTimeScale(0);
    setActive(FailedPanel, true);
}

void GamePlay::LevelComplete() {
    engine::Time::setTimeScale(0);
    // Activating the panel may call LevelComplete again (the complete panel's own component):
    // that inner call takes the one-time effects and this one then stops at the guard.
    setActive(completePanel, true);
    if (once) return;
    // Guarded before the effects, so no call made from within them can pay out a second time.
    once = true;
    logEvent("Crindle_Complete");
    if (CSUtility* u = CSUtility::Instance()) u->hideBanner();
    // The offer waits 2.5 seconds before it does anything, so setValue has stored its 50 coins
    // before a reward can double the balance.
    startRoutine(rewardedBonusOffer());
    setValue();
}

// Every call pays; the limit of one pay-out per level lies in LevelComplete. In mode 1 with a
// total of 20, completing level 3 with 3 unlocked stores 4 and selects level 4. Replaying level 3
// with 10 unlocked leaves the 10 alone and still selects level 4.
void GamePlay::setValue() {
    setText(winFeederTxt, "50");
    addToWallet(50);
    int mode = gameStore().getInt(kModeKey);
    if (mode == 1) {
        int next = Constant::currentLevel.get() + 1;
        int total = Constant::totalLevel.get();
        if (next >= Constant::GetPlayerPrefs(PlayerPrefsNames::unlock_levels)) {
            // Completing level 19 of 20 gives next = 20 and level 20 gives 21; both store 20 and
            // select level 20.
            if (next >= total) {
                Constant::SavePlayerPrefs(PlayerPrefsNames::unlock_levels, total);
                Constant::currentLevel = total;
                return;
            }
            Constant::SavePlayerPrefs(PlayerPrefsNames::unlock_levels, next);
        }
        // A stored unlock count above the total (an edited store) must not carry the level
        // number past the last level.
        Constant::currentLevel = std::min(next, total);
    } else if (mode == 2) {
        int next = Constant::currentLevelMode2.get() + 1;
        int total = Constant::totalLevel2.get();
        // Set ahead of the early return below, because NextBtnPressed needs it for the last level
        // above all.
        tempLevel1 = next;
        if (next >= Constant::GetPlayerPrefs(PlayerPrefsNames::unlock_levels2)) {
            if (next >= total) {
                Constant::SavePlayerPrefs(PlayerPrefsNames::unlock_levels2, total);
                Constant::currentLevelMode2 = total;
                return;
            }
            Constant::SavePlayerPrefs(PlayerPrefsNames::unlock_levels2, next);
        }
        Constant::currentLevelMode2 = std::min(next, total);
    }
}

// On real time: the result screen has frozen game time.
engine::Routine GamePlay::rewardedBonusOffer() {
    // Counted from completion, the dialog opens at 2.5 s, shows 5 down to 1, and the ad is
    // requested at 7.5 s.
    co_await engine::WaitRealSeconds{2.5};
    setActive(rewarded_interstitial_dialoug, true);
    for (int left = 5; left > 0; --left) {
        setText(timer_text, std::to_string(left));
        co_await engine::WaitRealSeconds{1};
    }
    // A refusal does not cut the countdown short; it is read only here. nothanks has by then
    // closed the dialog and shown the banner, so nothing is left to do.
    if (nothank_bool) co_return;
    if (CSUtility* u = CSUtility::Instance()) {
        // The reward may arrive after this controller is gone (a scene load in between): the
        // coins are the player's all the same.
        engine::Ref<GamePlay> self(this);
        u->showRewardedIntertitial(
            [self] {
                if (GamePlay* g = self.get())
                    g->onRewardGranted();
                else
                    doubleWallet();
            },
            nullptr, nullptr);
    }
    setActive(rewarded_interstitial_dialoug, false);
    co_await engine::WaitRealSeconds{1};
    if (CSUtility* u = CSUtility::Instance()) u->showBigBanner(platform::AdPosition::BottomRight);
}

void GamePlay::nothanks() {
    nothank_bool = true;
    setActive(rewarded_interstitial_dialoug, false);
    if (CSUtility* u = CSUtility::Instance()) u->showBigBanner(platform::AdPosition::BottomRight);
}

void GamePlay::onRewardGranted() {
    setText(winFeederTxt, "50");
    doubleWallet();
}

void GamePlay::DoubleCoinsPressed() {
    playClick();
    CSUtility* u = CSUtility::Instance();
    if (!u) return;
    // The callbacks hold a Ref instead of a raw `this`, since the controller may be gone when they
    // run. The coins are then paid straight into the wallet, while the panel call is dropped.
    engine::Ref<GamePlay> self(this);
    u->showRewardedVideoAds(
        [self] {
            if (GamePlay* g = self.get())
                g->onRewardcomplete();
            else
                addToWallet(100);
        },
        [self] {
            if (GamePlay* g = self.get()) setActive(g->noInternet, true);
        });
}

void GamePlay::onRewardcomplete() {
    count = 100;
    setText(winFeederTxt, "100");
    addToWallet(100);
}

// The count only feeds the on-screen text; the wallet gets a fixed 50 on completion, however many
// were collected.
void GamePlay::FeederCollection() {
    setActive(feeder, true);
    ++count;
    setText(coins, std::to_string(count));
}

void GamePlay::reflect(engine::ComponentBuilder<GamePlay>& t) {
    CRINDLE_FIELD(t, levels);
    CRINDLE_FIELD(t, levels2);
    CRINDLE_FIELD(t, PlayerPosition);
    CRINDLE_FIELD(t, taskmanager);
    CRINDLE_FIELD(t, hungerfillbar);
    CRINDLE_FIELD(t, hangerFillbarValue);
    CRINDLE_FIELD(t, hangerfillingDelay);
    CRINDLE_FIELD(t, iconHangerChange);
    CRINDLE_FIELD(t, hangry);
    CRINDLE_FIELD(t, completePanel);
    CRINDLE_FIELD(t, FailedPanel);
    CRINDLE_FIELD(t, PausePanel);
    CRINDLE_FIELD(t, LoadingPanel);
    CRINDLE_FIELD(t, RestartLoading);
    CRINDLE_FIELD(t, noInternet);
    CRINDLE_FIELD(t, rewarded_interstitial_dialoug);
    CRINDLE_FIELD(t, timer_text);
    CRINDLE_FIELD(t, feeder);
    CRINDLE_FIELD(t, coins);
    CRINDLE_FIELD(t, winFeederTxt);
    CRINDLE_METHOD(t, PauseBtnPressed);
    CRINDLE_METHOD(t, ResumeBtnPressed);
    CRINDLE_METHOD(t, HomeBtnPressed);
    CRINDLE_METHOD(t, RestartBtnPressed);
    CRINDLE_METHOD(t, NextBtnPressed);
    CRINDLE_METHOD(t, DoubleCoinsPressed);
    CRINDLE_METHOD(t, nothanks);
    CRINDLE_METHOD(t, FailedCalled);
    CRINDLE_METHOD(t, LevelComplete);
    CRINDLE_METHOD(t, setValue);
    CRINDLE_METHOD(t, onRewardcomplete);
    CRINDLE_METHOD(t, onRewardGranted);
    CRINDLE_METHOD(t, FeederCollection);
    CRINDLE_METHOD(t, GetSpownPositionY);
}
