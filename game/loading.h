// The loader of every loading panel: when the panel opens it starts loading its scene in the
// background with activation held, and runs a progress bar on real time; the bar reaching 0.9
// lets the new scene in. The bar is a minimum display time, not a measure of the load. Closing
// the panel stops the bar and gives the held load up.
#pragma once

#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"

#include <memory>

class loading : public engine::Component {
public:
    int scenIndex = 0; // build index of the scene to load
    engine::Ref<engine::Image> fillbar;
    float fillbaramount = 0;   // fill added per tick of 0.1 s; the scene gives a positive step
    bool isstopbanner = false; // true: the banner is left as it is

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    /// The load started at the last opening (null before, or when the scene is unknown).
    const std::shared_ptr<engine::AsyncOperation>& pendingLoad() const { return operation; }

    static void reflect(engine::ComponentBuilder<loading>& t);

private:
    engine::Routine runBar();
    void setFill(float amount);

    std::shared_ptr<engine::AsyncOperation> operation;
    // The bar's own count, kept beside the image so a panel without one still times its load.
    float fill = 0;
};
