// The shared life of a full-screen advertisement manager (interstitial, rewarded video, rewarded
// interstitial, app-open): the singleton access, loads and their answers, the opened, closed,
// failed, paid and reward events, and the frame step's first part that takes them from the inbox.
// The format's table gives the texts and rules; the manager adds its own reactions through the
// hooks below and keeps its public operations and the caller's actions.
#pragma once

#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/runtime/MainThread.h"
#include "engine/runtime/RunStatic.h"
#include "platform/ads/AdNetwork.h"
#include "services/CSFirebase.h"
#include "services/CSUtility.h"
#include "services/ServiceClock.h"
#include "services/Singleton.h"
#include "services/detail/AdHandlers.h"
#include "services/detail/AdInbox.h"
#include "services/detail/AdSupport.h"
#include "services/detail/FullScreenAdFormat.h"
#include "services/detail/FullScreenBook.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace services::detail {

template <class Derived, class Ad> class FullScreenAdManager : public engine::Component {
public:
    /// The live manager, found in the loaded scenes on first use; null when there is none.
    static Derived* Instance() { return services::findInstance(instance_, false); }

    /// Forwards to the hub's log function.
    void log(const std::string& msg) { hubLog(msg); }

    void awake() override {
        if (!instance_.get()) Instance();
    }
    void onDestroy() override {
        if (book_.mayDestroy(heldAd())) heldAd()->destroy();
    }

protected:
    explicit FullScreenAdManager(const FullScreenAdFormat& format) : format_(format) {}

    /// The manager's field that holds the loaded ad.
    virtual std::shared_ptr<Ad>& heldAd() = 0;
    /// Begins loading the next ad (the manager's public load operation).
    virtual void loadNext() = 0;

    // The manager's own reactions; by default none.
    virtual void afterOpened() {}
    /// `shown` is the ad that was on screen.
    virtual void afterClosed(const std::shared_ptr<Ad>& /*shown*/) {}
    virtual void afterFailedToShow(const std::shared_ptr<Ad>& /*shown*/) {}
    /// A reward for the ad on screen (or the one whose close waits for the frame step).
    virtual void rewardEarned() {}
    /// A close was taken and its action waits for the frame step.
    virtual bool closeWaiting() const { return false; }
    /// The answer of the latest load; by default the table's handling.
    virtual void takeLoadAnswer(std::shared_ptr<Ad> ad,
                                const std::optional<platform::AdError>& error) {
        takeLoadAnswerByTable(std::move(ad), error);
    }

    /// Starts a load: `start(network, hub, handler)` asks the client, with the handler that
    /// brings the answer to this manager's inbox.
    template <class Start> void beginLoad(Start&& start) {
        if (format_.destroyHeldBeforeLoad && book_.mayDestroy(heldAd())) heldAd()->destroy();
        platform::AdNetwork* network = adNetwork();
        CSUtility* hub = CSUtility::Instance();
        if (!network || !hub) {
            log(std::string(format_.name) +
                " not loaded: the advertising client or the hub is absent.");
            return;
        }
        std::forward<Start>(start)(*network, *hub,
                                   inboxLoadAnswer<Ad>(inbox_.address(), book_.beginLoad()));
    }

    /// The held ad can be shown.
    bool heldAdCanShow() { return heldAd() && heldAd()->canShow(); }

    /// Puts the held ad on screen (with a reward handler for the rewarded formats).
    void showHeldAd() {
        book_.putOnScreen(heldAd());
        if constexpr (std::is_invocable_v<decltype(&Ad::show), Ad&, platform::RewardHandler>)
            heldAd()->show(inboxReward(inbox_.address(), book_.heldAd));
        else
            heldAd()->show();
    }

    /// Attaches the events to the held ad, first removing any, so each is attached once.
    void attachEvents() {
        heldAd()->clearEvents();
        heldAd()->setEvents(inboxEvents(inbox_.address(), book_.heldAd));
    }

    /// The frame step's first part: every answer that arrived, in arrival order.
    void takeAnswers() {
        for (AdEvent& e : inbox_.drain())
            takeAnswer(e);
    }

    /// The answer handling every format shares: hold the ad, or log the failure by the table.
    void takeLoadAnswerByTable(std::shared_ptr<Ad> ad,
                               const std::optional<platform::AdError>& error) {
        if (error) {
            log(format_.loadFailed + error->message);
            if (format_.loadFailedEvent)
                CSFirebase::Instance()->logSimpleEvent(format_.loadFailedEvent);
            if (!format_.keepHeldOnLoadError) release();
            return;
        }
        if (!ad) {
            for (const char* line : format_.loadEmpty)
                if (line) log(line);
            if (format_.loadEmptyEvent)
                CSFirebase::Instance()->logSimpleEvent(format_.loadEmptyEvent);
            release();
            return;
        }
        hold(std::move(ad));
        if (format_.loaded) log(format_.loaded);
        if (format_.attachEventsOnLoad) attachEvents();
    }

    /// Takes `ad` into hold, destroying the one held before unless it is on screen.
    void hold(std::shared_ptr<Ad> ad) {
        if (book_.mayDestroy(heldAd())) heldAd()->destroy();
        heldAd() = std::move(ad);
        book_.hold();
    }
    /// Nothing is held from now on.
    void release() {
        heldAd() = nullptr;
        book_.release();
    }

    FullScreenBook<Ad> book_;

private:
    std::string note(const std::string& what) const {
        return std::string(format_.name) + " " + what;
    }
    std::string notShownNote(const char* event) const {
        return note(std::string(event) + " event ignored: the " + format_.noun +
                    " is not being shown.");
    }

    void takeAnswer(AdEvent& e) {
        if (e.kind == AdEventKind::LoadAnswered) {
            auto ad = std::static_pointer_cast<Ad>(e.ad);
            if (!book_.acceptLoadAnswer(e.serial)) {
                log(note("load answer ignored: a later load has answered already."));
                if (ad && ad != heldAd() && ad != book_.onScreen) ad->destroy();
                return;
            }
            takeLoadAnswer(std::move(ad), e.error);
            return;
        }
        bool onScreen = book_.isOnScreen(e.serial);
        if (e.kind == AdEventKind::Reward) {
            // Only the reward of the ad on screen counts, or of the one whose close the frame
            // step has not judged yet; a later one would pay for an ad already judged.
            bool closing = e.serial == book_.closedAd && closeWaiting();
            if (!onScreen && !closing) {
                log(note(std::string("reward ignored: it came after the ") + format_.noun +
                         " was " + format_.closedWord + "."));
                return;
            }
            if (e.reward && !isEmptyReward(*e.reward)) rewardEarned();
            return;
        }
        if (format_.onlyOnScreenAnswers ? !onScreen
                                        : !book_.wasShown(e.serial) && !book_.isHeld(e.serial)) {
            log(note(format_.onlyOnScreenAnswers
                         ? "event ignored: its advertisement is not being shown."
                         : "event ignored: its advertisement is no longer held."));
            return;
        }
        CSUtility* hub = CSUtility::Instance();
        switch (e.kind) {
        case AdEventKind::Opened:
            if (!onScreen || book_.opened) {
                log(notShownNote(format_.openedWord));
                return;
            }
            book_.opened = true;
            if (format_.opened) log(format_.opened);
            if (hub && format_.marksAdShowing) {
                hub->lastAdShownTime = utcNow();
                hub->AdShowingAtTheMoment = true;
            }
            if (format_.openedEvent) CSFirebase::Instance()->logSimpleEvent(format_.openedEvent);
            afterOpened();
            return;
        case AdEventKind::Closed: {
            if (!onScreen) {
                log(notShownNote(format_.closedWord));
                return;
            }
            if (format_.closed) log(format_.closed);
            if (hub) hub->lastAdShownTime = utcNow();
            // Off the screen first, so that the load below destroys the spent ad.
            std::shared_ptr<Ad> shown = book_.onScreen;
            book_.offScreen();
            book_.closedAd = e.serial;
            if (format_.loadNextOnClose) loadNext();
            if (hub && format_.marksAdShowing) hub->AdShowingAtTheMoment = false;
            afterClosed(shown);
            return;
        }
        case AdEventKind::Impression:
            if (format_.impression) log(format_.impression);
            return;
        case AdEventKind::Clicked:
            if (format_.clicked) log(format_.clicked);
            if (format_.clickedEvent) CSFirebase::Instance()->logSimpleEvent(format_.clickedEvent);
            return;
        case AdEventKind::FailedToShow: {
            log(format_.failedToShow + (e.error ? e.error->message : std::string()));
            std::shared_ptr<Ad> shown = onScreen ? book_.onScreen : nullptr;
            // It never reached the screen: no closed event will follow.
            if (onScreen && !book_.opened) book_.offScreen();
            afterFailedToShow(shown);
            return;
        }
        case AdEventKind::Paid:
            if (onScreen && book_.paid) {
                log(note("paid event ignored: this impression was already paid."));
                return;
            }
            if (onScreen) book_.paid = true;
            if (format_.paidLine) log(format_.paidLine(e.value));
            if (hub && hub->isDay0 && format_.day0Event) hub->logSimpleEvent(format_.day0Event);
            return;
        default:
            return;
        }
    }

    const FullScreenAdFormat& format_;
    // Outside answers wait here until the frame step takes them on the main thread.
    AdInbox inbox_;
    static inline engine::RunStatic<engine::Ref<Derived>> instance_;
};

} // namespace services::detail
