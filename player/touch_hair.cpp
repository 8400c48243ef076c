/*
 * Turns drag events into progress on one image and, once that image is full, into a set of object
 * switches. Activation takes a separate path: it starts the spoken hint and a routine that later
 * takes the hint hand down. The two paths share only the audio source, so strokes count while the
 * hint is still up.
 */
#include "player/touch_hair.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"

namespace {
constexpr float kFillPerStroke = 0.004f;
constexpr double kHandSeconds = 2.9;
} // namespace

void touch_hair::onEnable() {
    engine::AudioSource* source = Audio_Source.get();
    if (voice_over && source) {
        source->setClip(voice_over);
        source->play();
    }
    if (engine::GameObject* h = hand.get()) h->setActive(true);
    startRoutine(hideHand());
}

// Game time: the hint hand stays up while the game is paused.
engine::Routine touch_hair::hideHand() {
    co_await engine::WaitSeconds{kHandSeconds};
    if (engine::GameObject* h = hand.get()) h->setActive(false);
}

void touch_hair::onDrag(const engine::PointerEventData& /*data*/) {
    engine::Image* progress = filler.empty() ? nullptr : filler.front().get();
    if (!progress) {
        // Drag events come in numbers, so the flag keeps this to one error line per component.
        if (!toldNoFiller_)
            engine::Log::error(describe() +
                               ": filler has no progress image first; strokes fill nothing and "
                               "the hair never completes (set filler[0])");
        toldNoFiller_ = true;
        return;
    }
    // The step is per event, whatever the distance dragged: an image at 0.5 needs about 125 more
    // events.
    progress->setFillAmount(progress->fillAmount() + kFillPerStroke);
    if (progress->fillAmount() >= 1) completed();
}

void touch_hair::completed() {
    if (engine::AudioSource* source = Audio_Source.get()) source->playOneShot(my_clip);
    for (auto& o : enableobjectaftercomplete)
        if (engine::GameObject* on = o.get()) on->setActive(true);
    // Runs after the enabling loop, so an object in both lists ends up inactive.
    for (auto& o : disableobjectaftercomplete)
        if (engine::GameObject* off = o.get()) off->setActive(false);
}

void touch_hair::reflect(engine::ComponentBuilder<touch_hair>& t) {
    CRINDLE_FIELD(t, filler);
    CRINDLE_FIELD(t, hand);
    CRINDLE_FIELD(t, Audio_Source);
    CRINDLE_FIELD(t, my_clip);
    CRINDLE_FIELD(t, voice_over);
    CRINDLE_FIELD(t, enableobjectaftercomplete);
    CRINDLE_FIELD(t, disableobjectaftercomplete);
}
