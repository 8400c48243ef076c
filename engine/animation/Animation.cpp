/*
 * Plays named clips on one object and moves it through the frame's Animate step. Playing looks the
 * name up among the project's assets, and just a clip found there, on an active and enabled
 * component, registers for stepping. Each step advances game time and lets the clip write the
 * pose; stopping, or reaching the end of a clip that does not loop, unregisters again.
 */
#include "engine/animation/Animation.h"

#include "engine/animation/AnimationClip.h"
#include "engine/assets/Assets.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"

namespace engine {

void Animation::play(std::string_view clip) {
    // An owned copy, so a view into played_ stays good when the list grows.
    std::string name(clip.empty() ? std::string_view(clip_) : clip);
    if (name.empty()) {
        Log::error("Cannot play on " + describe() +
                   ": no clip named and no default clip; set "
                   "the clip field or name one");
        return;
    }
    Log::trace("animation: play " + name + " on " + gameObject().path());
    data_ = AssetDatabase::global().find<AnimationClip>(name);
    played_.push_back(std::move(name));
    playing_ = true;
    elapsed_ = 0;
    // Only clips with keys need the frame's Animate step.
    if (data_ && isActiveAndEnabled())
        detail::startAnimating(*this, *this);
    else
        detail::stopAnimating(*this);
}

void Animation::stop() {
    // played_ has a last entry here because playing_ becomes true only after a name is pushed.
    if (playing_) Log::trace("animation: stop " + played_.back() + " on " + gameObject().path());
    playing_ = false;
    detail::stopAnimating(*this);
}

void Animation::stepAnimation(double gameDelta, double) {
    if (!data_ || !playing_) return;
    elapsed_ += gameDelta;
    // The pose is written before the end test, so a one-second clip stepped to 1.02 s still lands
    // on its pose at 1 s.
    data_->sample(transform(), data_->localTime(elapsed_));
    if (!data_->loop && elapsed_ >= data_->length) {
        playing_ = false;
        detail::stopAnimating(*this);
    }
}

void Animation::onEnable() {
    if (!clip_.empty()) play(clip_);
}

// Switching the component off stops what it plays, as switching it on starts the default clip.
void Animation::onDisable() {
    stop();
}

void Animation::reflect(ComponentBuilder<Animation>& t) {
    t.field("clip", &Animation::clip_);
    t.method("Play", &Animation::play);
    t.method("Stop", &Animation::stop);
}

} // namespace engine
