// The service layer's registrations, listed explicitly.
#include "services/ServiceTypes.h"

#include "engine/registry/Registry.h"
#include "platform/ads/AdTypes.h"
#include "services/AdCallingSampleScript.h"
#include "services/CSBanners.h"
#include "services/CSGooglePlayReviewManager.h"
#include "services/CSInterestitials.h"
#include "services/CSOpenAds.h"
#include "services/CSRewardedInterestitial.h"
#include "services/CSRewardedVideo.h"
#include "services/CSUtility.h"
#include "services/EmptyStarModel.h"
#include "services/IconAds.h"
#include "services/RateUSManager.h"

// Tells the engine's registry about the service layer's types in one pass. The advertisement
// enumerations and the size record go in first, then the components whose fields may use them. A
// component added to the layer needs its own line here to be registered by this function.
void registerServiceTypes(engine::Registry& r) {
    // Values first: the managers' fields refer to them.
    using platform::AdPosition;
    // The quoted names are written out separately from the enumerators, so renaming an enumerator
    // in C++ leaves its registered name as it was.
    r.enumeration<AdPosition>("AdPosition", {{"Top", AdPosition::Top},
                                             {"Bottom", AdPosition::Bottom},
                                             {"TopLeft", AdPosition::TopLeft},
                                             {"TopRight", AdPosition::TopRight},
                                             {"BottomLeft", AdPosition::BottomLeft},
                                             {"BottomRight", AdPosition::BottomRight},
                                             {"Center", AdPosition::Center}});
    using Kind = platform::AdSize::Kind;
    // Registered ahead of AdSize because that record's kind field has this type.
    r.enumeration<Kind>("AdSizeKind", {{"Standard", Kind::Standard},
                                       {"MediumRectangle", Kind::MediumRectangle},
                                       {"AnchoredAdaptive", Kind::AnchoredAdaptive},
                                       {"Custom", Kind::Custom}});
    // Fields are listed by member pointer, so a new member of AdSize stays unregistered until it
    // gets a line here.
    r.record<platform::AdSize>("AdSize")
        .field("kind", &platform::AdSize::kind)
        .field("width", &platform::AdSize::width)
        .field("height", &platform::AdSize::height);

    CRINDLE_COMPONENT(r, CSUtility);
    CRINDLE_COMPONENT(r, CSBanners);
    CRINDLE_COMPONENT(r, CSInterestitials);
    CRINDLE_COMPONENT(r, CSRewardedVideo);
    CRINDLE_COMPONENT(r, CSRewardedInterestitial);
    CRINDLE_COMPONENT(r, CSOpenAds);
    CRINDLE_COMPONENT(r, CSGooglePlayReviewManager);
    CRINDLE_COMPONENT(r, RateUSManager);
    CRINDLE_COMPONENT(r, EmptyStarModel);
    CRINDLE_COMPONENT(r, AdCallingSampleScript);
    // Its reflect body is empty, so it contributes no fields or methods of its own.
    CRINDLE_COMPONENT(r, IconAds);
}
