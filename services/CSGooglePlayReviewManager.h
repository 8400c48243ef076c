// The store review prompt: prepared once at the advertising client's initialisation, launched
// at most once per preparation after a good in-game rating.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/runtime/RunStatic.h"
#include "platform/review/ReviewPrompt.h"
#include "services/detail/Inbox.h"

#include <memory>
#include <optional>

class CSGooglePlayReviewManager : public engine::Component {
public:
    /// The live manager (its object is then kept across scene loads); null when there is none.
    static CSGooglePlayReviewManager* Instance();

    /// The store review prompt in use, set when the prompt is prepared.
    platform::ReviewPrompt* _reviewManager = nullptr;
    /// Needed to launch the prompt; emptied after every launch.
    std::optional<platform::ReviewInfo> _playReviewInfo;
    bool EnableInAppReview = false;

    /// Prepares the store review prompt.
    void loadData();
    /// Launches the store review prompt.
    void ShowRateUsDialog();

    void awake() override;
    /// Frame step: takes the prompt's answers for the routines that wait for them.
    void update() override;

    static void reflect(engine::ComponentBuilder<CSGooglePlayReviewManager>& t);

private:
    /// One answer of the prompt, as its handler hands it over.
    struct Answer {
        enum class Stage { Prepared, Launched };
        Stage stage = Stage::Prepared;
        std::optional<platform::ReviewInfo> info;
        platform::ReviewErrorCode error = platform::ReviewErrorCode::NoError;
    };

    engine::Routine loadDataRoutine();
    engine::Routine launchRoutine();

    services::detail::Inbox<Answer> inbox_;
    // The latest answer of each stage, waited for by its routine.
    std::optional<Answer> prepared_;
    std::optional<Answer> launched_;

    static inline engine::RunStatic<engine::Ref<CSGooglePlayReviewManager>> instance_;
};
