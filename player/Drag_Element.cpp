/*
 * Turns drag events into movement and a per-frame overlap test. start() caches the components and
 * the resting anchored position; the drag callbacks move the item and flip `drop`, which update()
 * reads to decide whether to invoke OtherFunctions. `inTrigger`, latched in update(), tells a
 * release whether to put the item back.
 */
#include "player/Drag_Element.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "player/DragPlacement.h"

void Drag_Element::start() {
    rectTransform =
        engine::Ref<engine::RectTransform>(gameObject().getComponent<engine::RectTransform>());
    m_Item = engine::Ref<engine::Image>(gameObject().getComponent<engine::Image>());
    if (engine::RectTransform* r = rectTransform.get()) {
        engine::Vector2 at = r->anchoredPosition();
        pos = {at.x, at.y, 0};
    }
    // Said once here rather than on every movement of every drag.
    if (!canvas)
        engine::Log::error(describe() +
                           ": canvas is empty; the item does not follow the finger (set the "
                           "canvas it is dragged over)");
}

void Drag_Element::DragHandler(const engine::PointerEventData& data) {
    // Re-arms the invoke in update() after an earlier release.
    drop = false;
    if (engine::Canvas* c = canvas.get())
        placeUnderPointer(gameObject(), c->gameObject(), data.position);
}

void Drag_Element::OnDropHandler() {
    drop = true;
    // With dress_trig false one overlapping frame is enough: an item dragged off the target again
    // still stays where it is released.
    if (inTrigger) return;
    if (engine::RectTransform* r = rectTransform.get()) r->setAnchoredPosition({pos.x, pos.y});
}

// Also before the first drag: an item laid out over its target reports at once.
void Drag_Element::update() {
    if (!boxesOverlap(m_Collider.get(), Container.get())) return;
    if (!dress_trig) {
        inTrigger = true;
        // Hides the image alone; the boxes can still overlap, so the invoke below repeats each
        // frame until a release sets `drop`.
        if (engine::Image* item = m_Item.get()) item->setEnabled(false);
    }
    if (!drop) OtherFunctions.invoke();
}

void Drag_Element::onDrag(const engine::PointerEventData& data) {
    DragHandler(data);
}

void Drag_Element::onEndDrag(const engine::PointerEventData& /*data*/) {
    OnDropHandler();
}

void Drag_Element::reflect(engine::ComponentBuilder<Drag_Element>& t) {
    CRINDLE_FIELD(t, canvas);
    CRINDLE_FIELD(t, inTrigger);
    CRINDLE_FIELD(t, dress_trig);
    CRINDLE_FIELD(t, m_Collider);
    CRINDLE_FIELD(t, Container);
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_METHOD(t, OnDropHandler);
}
