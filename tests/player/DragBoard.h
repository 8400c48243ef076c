// A 1280 x 720 overlay canvas for the drag care actions' tests: elements laid out by the screen
// pixels of their centre, finger drags one movement a frame, and the error lines logged.
#pragma once

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/runtime/HeadlessDriver.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace test {

struct Board {
    engine::Runtime rt;
    engine::HeadlessDriver driver{rt};
    engine::LogCapture log;
    engine::GameObject& canvasObject = rt.createObject("Canvas");
    engine::Canvas& canvas = canvasObject.addComponent<engine::Canvas>();

    engine::GameObject& make(const std::string& name, engine::GameObject* parent = nullptr,
                             bool active = true) {
        auto& o = rt.createObject(name, parent ? &parent->transform() : nullptr);
        o.setActive(active);
        return o;
    }
    /// A square element of `side` units centred at (cx, cy) on `parent`'s canvas, with an image
    /// and a box of its size.
    engine::GameObject& element(const std::string& name, float cx, float cy, float side,
                                engine::GameObject* parent = nullptr, bool active = true) {
        auto& o = make(name, parent ? parent : &canvasObject, active);
        auto& r = o.addComponent<engine::RectTransform>();
        r.setAnchoredPosition({cx - 640, cy - 360});
        r.setSizeDelta({side, side});
        o.addComponent<engine::Image>();
        o.addComponent<engine::BoxCollider2D>().setSize({side, side});
        return o;
    }
    static engine::Vector2 anchored(engine::GameObject& o) {
        return o.getComponent<engine::RectTransform>()->anchoredPosition();
    }

    /// A drag like a finger's: begins at `from`, one movement a frame to `to`, released in the
    /// frame after the last movement.
    void drag(engine::GameObject& on, engine::Vector2 from, engine::Vector2 to, int moves) {
        engine::Input::beginDrag(on, from);
        for (int k = 1; k <= moves; ++k) {
            engine::Input::drag(from +
                                (to - from) * (static_cast<float>(k) / static_cast<float>(moves)));
            driver.runFrames(1);
        }
        engine::Input::endDrag(to);
        driver.runFrames(1);
    }
    int errors() const {
        int n = 0;
        for (auto& r : log.records())
            n += r.level == engine::LogLevel::Error;
        return n;
    }
};

} // namespace test
