// The input layer's state lives in a run-wide static, so each new runtime starts with no keys
// held; two frame hooks on the runtime that was fed apply what arrived between frames.
#include "engine/input/Input.h"

#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/runtime/RunStatic.h"
#include "engine/runtime/Runtime.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {

namespace {

// One fed input waiting for its frame. Keys and axes use the name, axes also the value, pointer
// moves the position, and drags the whole pointer data plus the receiver.
struct Event {
    enum Kind { KeyDown, KeyUp, Axis, Pointer, DragBegin, DragMove, DragEnd } kind = KeyDown;
    std::string name;
    float value = 0;
    PointerEventData pointer;
    Ref<GameObject> receiver;
};

struct State {
    // Which feeding attached the hooks: hooks of an older attachment do nothing.
    int attachment = 0;
    Runtime* runtime = nullptr;
    std::vector<Event> queued;   // fed since the current frame began
    std::vector<Event> dragsNow; // this frame's drag events, for the input step
    // held lasts from press to release; down and up describe the current frame alone and are
    // emptied when the next begins.
    std::set<std::string> held, down, up;
    std::map<std::string, float> axes;
    Vector2 pointer;
    bool pointerHeld = false;
    // The drag being fed: its receiver and the last position fed.
    bool feeding = false;
    Ref<GameObject> receiver;
    Vector2 press, last;
};

RunStatic<State> g_state;
// Kept outside the run-wide state so that numbers go on rising when that state starts afresh; a
// hook left from an earlier attachment can then not match a new one.
int g_attachments = 0;

// Names are compared in lower case, so "Space" and "space" are one key. The unsigned char
// parameter matters because std::tolower is undefined for negative values.
std::string key(std::string_view name) {
    std::string s(name);
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Applies the queued events in the order they were fed, so queries during a frame see one settled
// state. Drags are set aside here and reach their handlers later, in the input step.
void beginFrame() {
    State& s = g_state;
    s.down.clear();
    s.up.clear();
    s.dragsNow.clear();
    std::vector<Event> events;
    events.swap(s.queued);
    for (Event& e : events) {
        switch (e.kind) {
        case Event::KeyDown:
            // Just a change counts: pressing a key already held gives no new down, and releasing
            // one not held gives no up. A press and release fed between the same two frames give
            // both down and up, with the key no longer held.
            if (s.held.insert(e.name).second) s.down.insert(e.name);
            break;
        case Event::KeyUp:
            if (s.held.erase(e.name)) s.up.insert(e.name);
            break;
        case Event::Axis:
            s.axes[e.name] = e.value;
            break;
        case Event::Pointer:
            s.pointer = e.pointer.position;
            break;
        case Event::DragBegin:
        case Event::DragMove:
        case Event::DragEnd:
            s.pointer = e.pointer.position;
            s.pointerHeld = e.kind != Event::DragEnd;
            // Moved last, since the lines above still read the event.
            s.dragsNow.push_back(std::move(e));
            break;
        }
    }
}

void deliverDrags() {
    std::vector<Event> events;
    // The list is emptied before handlers run, so nothing they do can change the one being walked.
    events.swap(g_state.get().dragsNow);
    for (const Event& e : events) {
        GameObject* receiver = e.receiver.get();
        // A receiver that is gone or inactive by now loses the event; it does not pass to a
        // parent.
        if (!receiver || !receiver->activeInHierarchy()) continue;
        // Snapshot: a handler may add, remove or destroy components.
        std::vector<Ref<Component>> handlers;
        for (auto& c : receiver->components())
            if (dynamic_cast<DragHandler*>(c.get())) handlers.emplace_back(c.get());
        for (auto& ref : handlers) {
            Component* c = ref.get();
            // Checked again for each handler, because one called before it may have destroyed or
            // disabled it.
            if (!c || !c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<DragHandler*>(c);
            if (e.kind == Event::DragBegin)
                h->onBeginDrag(e.pointer);
            else if (e.kind == Event::DragMove)
                h->onDrag(e.pointer);
            else
                h->onEndDrag(e.pointer);
        }
    }
}

/// Hooks the current runtime's frames the first time it is fed; false when there is none.
bool attach(const char* what) {
    Runtime* rt = Runtime::currentOrNull();
    if (!rt) {
        Log::error(std::string("Input.") + what +
                   ": no runtime exists; create the engine::Runtime before feeding input");
        return false;
    }
    State& s = g_state;
    // Hooks are added once per runtime; an attachment of 0 means none were added yet in this
    // state.
    if (s.runtime == rt && s.attachment != 0) return true;
    s.runtime = rt;
    s.attachment = ++g_attachments;
    // The hooks capture this number by value and compare it with the current one on each call, so
    // a superseded hook falls through.
    int id = s.attachment;
    rt->addFrameHook(FramePhase::Begin, [id] {
        if (g_state.get().attachment == id) beginFrame();
    });
    rt->addFrameHook(FramePhase::Input, [id] {
        if (g_state.get().attachment == id) deliverDrags();
    });
    return true;
}

void queue(Event::Kind kind, std::string name = {}, float value = 0) {
    Event e;
    e.kind = kind;
    e.name = std::move(name);
    e.value = value;
    g_state.get().queued.push_back(std::move(e));
}

// The delta is measured from the last position fed, not from the last frame: after (10, 10),
// feeding (14, 9) gives (4, -1). The receiver is stored with the event, so a later change of
// s.receiver leaves queued events as they were.
void queuePointer(Event::Kind kind, Vector2 position) {
    State& s = g_state;
    Event e;
    e.kind = kind;
    e.pointer = {position, position - s.last, s.press};
    e.receiver = s.receiver;
    s.last = position;
    s.queued.push_back(std::move(e));
}

} // namespace

bool Input::getKey(std::string_view name) {
    return g_state.get().held.count(key(name)) > 0;
}
bool Input::getKeyDown(std::string_view name) {
    return g_state.get().down.count(key(name)) > 0;
}
bool Input::getKeyUp(std::string_view name) {
    return g_state.get().up.count(key(name)) > 0;
}

float Input::getAxis(std::string_view name) {
    auto& axes = g_state.get().axes;
    // An axis keeps its value across frames until it is set again, and reads 0 before that.
    auto it = axes.find(key(name));
    return it == axes.end() ? 0.0f : it->second;
}

Vector2 Input::pointerPosition() {
    return g_state.get().pointer;
}
bool Input::pointerHeld() {
    return g_state.get().pointerHeld;
}

void Input::pressKey(std::string_view name) {
    if (attach("pressKey")) queue(Event::KeyDown, key(name));
}

void Input::releaseKey(std::string_view name) {
    if (attach("releaseKey")) queue(Event::KeyUp, key(name));
}

void Input::setAxis(std::string_view name, float value) {
    if (attach("setAxis")) queue(Event::Axis, key(name), value);
}

// Bypasses queuePointer(), so a plain move leaves the drag's last position alone and does not
// alter its next delta.
void Input::movePointer(Vector2 position) {
    if (!attach("movePointer")) return;
    Event e;
    e.kind = Event::Pointer;
    e.pointer.position = position;
    g_state.get().queued.push_back(std::move(e));
}

void Input::beginDrag(GameObject& target, Vector2 position) {
    beginDrag(&target, position);
}

void Input::beginDrag(GameObject* target, Vector2 position) {
    if (!attach("beginDrag")) return;
    State& s = g_state;
    // A drag still in progress is ended first, where it last was, so its receiver gets an end
    // before the new drag begins.
    if (s.feeding) endDrag(s.last);
    s.feeding = true;
    // Chosen once, for the whole drag. With no receiver the drag still runs and moves the pointer,
    // but no handler hears of it.
    s.receiver = target ? dragReceiver(*target) : nullptr;
    // Set before queuing, which reads both; the first event therefore has a zero delta.
    s.press = s.last = position;
    queuePointer(Event::DragBegin, position);
}

void Input::drag(Vector2 position) {
    if (!attach("drag")) return;
    if (!g_state.get().feeding) {
        Log::error("Input.drag: no drag is in progress; call Input::beginDrag first");
        return;
    }
    queuePointer(Event::DragMove, position);
}

void Input::endDrag(Vector2 position) {
    if (!attach("endDrag")) return;
    State& s = g_state;
    if (!s.feeding) {
        Log::error("Input.endDrag: no drag is in progress; call Input::beginDrag first");
        return;
    }
    // Queued before the receiver is cleared, or the end event would carry none.
    queuePointer(Event::DragEnd, position);
    s.feeding = false;
    s.receiver = nullptr;
}

// Climbs from the target to the nearest object with an enabled handler. A disabled handler does
// not stop the climb, so a parent can take the drag instead.
GameObject* Input::dragReceiver(GameObject& target) {
    for (Transform* t = &target.transform(); t; t = t->parent()) {
        GameObject& o = t->gameObject();
        for (auto& c : o.components())
            if (dynamic_cast<DragHandler*>(c.get()) && c->isActiveAndEnabled()) return &o;
    }
    return nullptr;
}

} // namespace engine
