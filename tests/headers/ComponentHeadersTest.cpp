// Component headers declare their registry table with engine/registry/RegistryFwd.h, so that
// including one does not pull the registry's JSON conversions (nlohmann/json) into every
// compile. Each header of a component is included here, and the build fails if any pulled it.
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/registry/EventList.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Auto_hide.h"
#include "game/AutomaticDoorOpen.h"
#include "game/DestroyMe.h"
#include "game/Disable_Obj.h"
#include "game/EnableObjectAfterDelay.h"
#include "game/EventsCall.h"
#include "game/FeederCollection.h"
#include "game/GamePlay.h"
#include "game/HintUpdate.h"
#include "game/LevelModel2.h"
#include "game/LevelObject.h"
#include "game/OnEnableDisable.h"
#include "game/Random_Props.h"
#include "game/TaskManager.h"
#include "game/TaskMata.h"
#include "game/disable_an_object.h"
#include "game/onDisableObject.h"
#include "game/ondisable_objects_to_off.h"
#include "player/NPC_enabling.h"
#include "player/Patrol.h"
#include "player/Player_Escapr.h"
#include "presentation/AutoTyping.h"
#include "presentation/InstallButtonAnimation.h"
#include "presentation/RectTweener.h"
#include "presentation/SoundFxManager.h"
#include "presentation/SoundHandling.h"
#include "presentation/TweenManager.h"
#include "presentation/TweenManager3D.h"
#include "presentation/continous_rotation.h"
#include "presentation/string_type.h"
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
#include "services/RewardPanelAdapter.h"
#include "services/ServiceStartStandIn.h"

#include <gtest/gtest.h>

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error                                                                                             \
    "a component header includes nlohmann/json; include engine/registry/RegistryFwd.h (not Registry.h) in the header and Registry.h in the source"
#endif

// The real check happens while compiling. All the listed headers share one translation unit, and
// the include guard macro of nlohmann/json is tested after them, so if it is defined the #error
// stops the build before a test binary exists. A failure therefore says that some header pulled
// the library in, but not which one. A component header is covered only while it is in the include
// list above, so a new one has to be added there, and the list has to stay above the guard test.
TEST(ComponentHeaders, CompileWithoutTheRegistrysJson) {
    // Nothing is left to check at run time: this line can only be reached in a build where the
    // guard macro was undefined, so running it already means the headers passed.
    SUCCEED();
}
