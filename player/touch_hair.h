// The hair the finger strokes: each movement of a drag on it fills the progress image a little
// (250 movements from empty to full); a full fill plays the done sound and switches the listed
// objects, again on every further stroke. On becoming active it speaks its hint and shows the
// hint hand for 2.9 seconds.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/DragHandler.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

class touch_hair : public engine::Component, public engine::DragHandler {
public:
    /// Only the first is used: the progress image.
    std::vector<engine::Ref<engine::Image>> filler;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::AudioSource> Audio_Source;
    std::shared_ptr<engine::AudioClip> my_clip;
    std::shared_ptr<engine::AudioClip> voice_over;
    std::vector<engine::Ref<engine::GameObject>> enableobjectaftercomplete;
    std::vector<engine::Ref<engine::GameObject>> disableobjectaftercomplete;

    void onEnable() override;
    void onDrag(const engine::PointerEventData& data) override;

    static void reflect(engine::ComponentBuilder<touch_hair>& t);

private:
    engine::Routine hideHand();
    void completed();

    bool toldNoFiller_ = false;
};
