// A slider: a value kept within min..max (and rounded to whole numbers when asked), its event
// list invoked whenever a change actually moves the value. A press or drag on it sets the value
// from where the pointer is along its rectangle, left (min) to right (max), when interactable.
#pragma once

#include "engine/input/DragHandler.h"
#include "engine/input/PressHandler.h"
#include "engine/object/Component.h"
#include "engine/registry/EventList.h"

namespace engine {

template <class T> class ComponentBuilder;

class Slider : public Component, public PressHandler, public DragHandler {
public:
    float minValue() const { return minValue_; }
    void setMinValue(float v) { minValue_ = v; }
    float maxValue() const { return maxValue_; }
    void setMaxValue(float v) { maxValue_ = v; }
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool whole) { wholeNumbers_ = whole; }
    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable) { interactable_ = interactable; }

    /// Always within the range and whole when asked, whatever was written (scene files write
    /// the field directly, and the range may change after).
    float value() const;
    /// Keeps the value in range, then invokes onValueChanged if the value moved.
    void setValue(float value);
    void setValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 for an empty range.
    float normalizedValue() const;
    void setNormalizedValue(float fraction);

    EventList& onValueChanged() { return onValueChanged_; }

    void onPointerDown(const PointerEventData& data) override;
    void onDrag(const PointerEventData& data) override;

    static void reflect(ComponentBuilder<Slider>& t);

private:
    float kept(float v) const;
    void followPointer(Vector2 screen);

    float minValue_ = 0;
    float maxValue_ = 1;
    bool wholeNumbers_ = false;
    bool interactable_ = true;
    float value_ = 0;
    EventList onValueChanged_;
};

} // namespace engine
