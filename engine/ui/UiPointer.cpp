// The press in progress lives in a run-wide static, so a new runtime starts with the pointer up.
#include "engine/ui/UiPointer.h"

#include "engine/input/Clickable.h"
#include "engine/input/Input.h"
#include "engine/input/PressHandler.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/runtime/RunStatic.h"
#include "engine/ui/UiRaycast.h"

#include <vector>

namespace engine {

namespace {

struct PressState {
    bool down = false;
    Ref<GameObject> pressReceiver; // gets the release
    Ref<GameObject> clickReceiver; // the click target at the press
    Vector2 pressPosition;
};

RunStatic<PressState> g_press;

/// The object at or above `hit` with an active, enabled component that is an H.
template <class H> GameObject* receiver(GameObject* hit) {
    for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled()) return &t->gameObject();
    return nullptr;
}

/// Calls `send` on every active, enabled H of `object`; a snapshot, since a handler may add,
/// remove or destroy components.
template <class H, class F> void sendTo(GameObject* object, F send) {
    if (!object) return;
    std::vector<Ref<Component>> handlers;
    for (auto& c : object->components())
        if (dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& ref : handlers) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) send(*dynamic_cast<H*>(c));
    }
}

} // namespace

GameObject* UiPointer::clickTarget(Vector2 screen) {
    return receiver<Clickable>(raycastUi(screen));
}

void UiPointer::press(Vector2 screen) {
    PressState& s = g_press;
    if (s.down) release(s.pressPosition, false); // a lost release: lift the old press first
    GameObject* hit = raycastUi(screen);
    s.down = true;
    s.pressPosition = screen;
    s.pressReceiver = receiver<PressHandler>(hit);
    s.clickReceiver = receiver<Clickable>(hit);
    PointerEventData data{screen, {0, 0}, screen};
    sendTo<PressHandler>(s.pressReceiver.get(), [&](PressHandler& h) { h.onPointerDown(data); });
}

GameObject* UiPointer::release(Vector2 screen, bool click) {
    PressState& s = g_press;
    if (!s.down) return nullptr;
    s.down = false;
    PointerEventData data{screen, screen - s.pressPosition, s.pressPosition};
    Ref<GameObject> pressed = s.pressReceiver, clicked = s.clickReceiver;
    s.pressReceiver = nullptr;
    s.clickReceiver = nullptr;
    sendTo<PressHandler>(pressed.get(), [&](PressHandler& h) { h.onPointerUp(data); });
    GameObject* target = clicked.get();
    if (!click || !target || clickTarget(screen) != target) return nullptr;
    bool ran = false;
    sendTo<Clickable>(target, [&](Clickable& c) { ran = c.click() || ran; });
    return ran ? target : nullptr;
}

GameObject* UiPointer::tap(Vector2 screen) {
    press(screen);
    return release(screen);
}

void UiPointer::beginDrag(Vector2 screen) {
    press(screen);
    Input::beginDrag(raycastUi(screen), screen);
}

} // namespace engine
