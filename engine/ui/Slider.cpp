/*
 * Keeps a slider's value legal and moves it with the pointer. Presses and drags both go through
 * followPointer(), which turns the screen point into a fraction of the width and passes it to
 * setNormalizedValue() and so to setValue(), the one place that notifies. Writes and reads both
 * pass through kept(), so a value written before the range changed still reads correctly.
 */
#include "engine/ui/Slider.h"

#include "engine/object/GameObject.h"
#include "engine/registry/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiLayout.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::kept(float v) const {
    // The ends are sorted because std::clamp needs lo <= hi, while a reversed range (min 10, max
    // 0) is accepted.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Halves round to even, as the usual rounding of game values does.
    return wholeNumbers_ ? std::nearbyint(v) : v;
}

float Slider::value() const {
    return kept(value_);
}

void Slider::setValue(float value) {
    // Compares with the value as read, not as stored: a raw 7 in a range of 0..5 reads as 5, so
    // setting 5 invokes nothing.
    float before = this->value();
    value_ = kept(value);
    if (value_ != before) onValueChanged_.invoke();
}

void Slider::setValueWithoutNotify(float value) {
    value_ = kept(value);
}

float Slider::normalizedValue() const {
    float span = maxValue_ - minValue_;
    // A reversed range works too, as both signs cancel: 7.5 in 10..0 is -2.5 / -10 = 0.25.
    return span == 0 ? 0.0f : (value() - minValue_) / span;
}

void Slider::setNormalizedValue(float fraction) {
    setValue(minValue_ + (maxValue_ - minValue_) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::followPointer(Vector2 screen) {
    if (!interactable_ || !CanvasGroup::combinedInteractable(gameObject())) return;
    Vector2 local;
    if (!screenPointToLocalPointInRectangle(gameObject(), screen, local)) return;
    std::optional<Placement> p = placeElement(gameObject());
    if (!p || p->rect.size.x <= 0) return;
    // Local x counts from the pivot, so the left edge is subtracted: with width 200 and left edge
    // -100, x 50 gives 0.75. Points beyond either end are clamped later.
    setNormalizedValue((local.x - p->rect.min.x) / p->rect.size.x);
}

void Slider::onPointerDown(const PointerEventData& data) {
    followPointer(data.position);
}
void Slider::onDrag(const PointerEventData& data) {
    followPointer(data.position);
}

void Slider::reflect(ComponentBuilder<Slider>& t) {
    t.field("minValue", &Slider::minValue_);
    t.field("maxValue", &Slider::maxValue_);
    t.field("wholeNumbers", &Slider::wholeNumbers_);
    t.field("interactable", &Slider::interactable_);
    t.field("value", &Slider::value_);
    t.field("onValueChanged", &Slider::onValueChanged_);
    t.method("SetValueWithoutNotify", &Slider::setValueWithoutNotify);
}

} // namespace engine
