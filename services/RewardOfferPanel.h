// What the service hub needs of the game's countdown offer panel, the one it opens before a
// rewarded interstitial: the game's panel takes the offer through this, so the service layer
// hands it over without knowing the game's classes.
#pragma once

#include <functional>
#include <string>

class RewardOfferPanel {
public:
    /// The offer: `reward` runs when the advertisement is watched to its end, `msg` is the
    /// reward's text, and with `noThanksAd` declining shows an interstitial.
    virtual void takeOffer(std::function<void()> reward, const std::string& msg,
                           bool noThanksAd) = 0;

protected:
    ~RewardOfferPanel() = default;
};
