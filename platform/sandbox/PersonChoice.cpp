/*
 * Turns a person's choice into one call on the ad, consent or review sandbox, and writes a choice
 * back as scenario words. answerOnScreen takes a single screen() copy, finds the thing in it,
 * stores that thing's id in the choice and then calls the sandbox by id. The screen can change
 * after the copy, so the sandbox's own bool has the last word. Failed choices leave through
 * missing, which fills in the reason.
 */
#include "platform/sandbox/PersonChoice.h"

#include "platform/sandbox/Sandboxes.h"

#include <algorithm>

namespace platform {

namespace {

using Kind = PersonChoice::Kind;

/// The one of `shown` the choice is for: by id, else the last (drawn on top); null if none.
template <class View> const View* target(const std::vector<View>& shown, ScreenId id) {
    // back() on an empty vector is undefined, so this check has to come first.
    if (shown.empty()) return nullptr;
    if (id == 0) return &shown.back();
    auto it = std::find_if(shown.begin(), shown.end(), [id](const View& v) { return v.id == id; });
    // An id no longer shown gives null, not the top item, so a late click cannot hit something
    // else. The pointer reaches into the caller's vector and lives only as long as it.
    return it == shown.end() ? nullptr : &*it;
}

// Returning false lets callers write "took || missing(...)": the reason is set only on refusal,
// and why stays untouched on success.
bool missing(std::string* why, const std::string& text) {
    if (why) *why = text;
    return false;
}

/// A word as a scenario line reads it back: quoted (with \" and \\) when it must be.
std::string word(const std::string& text) {
    // unit-1 stays bare, my unit gains quotes, a"b becomes "a\"b", and an empty text becomes "" so
    // the word does not vanish from the line.
    if (!text.empty() && text.find_first_of(" \t\"#\\") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool answerOnScreen(Sandboxes& sb, PersonChoice& c, std::string* why) {
    ScreenView view = sb.screen();
    if (!view.personAtScreen)
        return missing(why, "no person at the screen (the sandboxes decide by themselves)");
    switch (c.kind) {
    case Kind::CloseAd:
    case Kind::ClickAd: {
        const ScreenAd* ad = target(view.ads, c.id);
        if (!ad) return missing(why, "no full-screen ad on screen");
        if (!ad->byPerson) return missing(why, "the ad on screen was shown before the person came");
        // Stored before the call, so a refused choice keeps the id too, and trying it again aims
        // at this ad.
        c.id = ad->id;
        bool took = c.kind == Kind::CloseAd ? sb.ads().closeAd(ad->id) : sb.ads().clickAd(ad->id);
        return took ||
               missing(why, c.kind == Kind::CloseAd ? "the ad on screen is closing"
                                                    : "the ad on screen was clicked before");
    }
    case Kind::ClickBanner: {
        std::vector<ScreenBanner> ofUnit;
        for (auto& b : view.banners)
            if (c.id != 0 ? b.id == c.id : b.unitId == c.unitId) ofUnit.push_back(b);
        if (ofUnit.empty())
            return missing(why, c.id != 0
                                    ? "the banner clicked is gone"
                                    : "no banner of the unit " + word(c.unitId) + " on screen");
        // With banners 3 and 7 of one unit and no id given, 7 is taken as the last drawn. Storing
        // the unit as well lets toString name a banner that was chosen by id alone.
        c.id = ofUnit.back().id;
        c.unitId = ofUnit.back().unitId;
        return sb.ads().clickBanner(c.id) || missing(why, "the banner took no click");
    }
    case Kind::GiveConsent:
    case Kind::RefuseConsent: {
        const ScreenConsentForm* form = target(view.consentForms, c.id);
        if (!form) return missing(why, "no consent form on screen");
        c.id = form->id;
        return sb.consent().answerForm(form->id, c.kind == Kind::GiveConsent) ||
               missing(why, "the consent form on screen was shown before the person came");
    }
    case Kind::Rate:
    case Kind::LeaveReview: {
        if (c.kind == Kind::Rate && (c.stars < 1 || c.stars > 5))
            return missing(why, "a rating is 1 to 5 stars, not " + std::to_string(c.stars));
        const ScreenReviewFlow* flow = target(view.reviewFlows, c.id);
        if (!flow) return missing(why, "no rating dialog on screen");
        c.id = flow->id;
        // An empty optional means leaving without a rating; stars is ignored for LeaveReview.
        auto stars = c.kind == Kind::Rate ? std::optional<int>(c.stars) : std::nullopt;
        return sb.review().leaveFlow(flow->id, stars) ||
               missing(why, "the rating dialog on screen was shown before the person came");
    }
    }
    // Reached only when kind holds a value outside the enum, since each case returns.
    return missing(why, "an unknown choice");
}

// The id is not written, so a choice read back from this text aims at the top item again.
std::string toString(const PersonChoice& c) {
    switch (c.kind) {
    case Kind::CloseAd:
        return "ad close";
    case Kind::ClickAd:
        return "ad click";
    case Kind::ClickBanner:
        return "banner click " + word(c.unitId);
    case Kind::GiveConsent:
        return "consent give";
    case Kind::RefuseConsent:
        return "consent refuse";
    case Kind::Rate:
        return "review " + std::to_string(c.stars);
    case Kind::LeaveReview:
        return "review later";
    }
    return "?";
}

} // namespace platform
