#include "player/Soap_Handler.h"

#include "engine/log/Log.h"
#include "engine/registry/Registry.h"
#include "engine/time/Time.h"
#include "game/LevelModel2.h"
#include "player/DragPlacement.h"

void Soap_Handler::start() {
    if (!Container)
        engine::Log::error(describe() +
                           ": Container is empty; the soap neither follows the finger nor "
                           "scrubs (set the body area it is dragged over)");
}

void Soap_Handler::onEnable() {
    time = 0;
}

void Soap_Handler::DragHandler(const engine::PointerEventData& data) {
    // The body area's own canvas decides how the point is seen (through its camera or not).
    if (engine::BoxCollider2D* body = Container.get())
        placeUnderPointer(gameObject(), body->gameObject(), data.position);
    Drag = true;
}

void Soap_Handler::OnDropHandler() {
    Drag = false;
    if (engine::GameObject* foam = bubble.get()) foam->setActive(false);
}

void Soap_Handler::update() {
    if (Drag && boxesOverlap(m_Collider.get(), Container.get())) {
        // Game time: a paused game scrubs nothing.
        time += engine::Time::deltaTime();
        if (engine::GameObject* foam = bubble.get()) foam->setActive(true);
        if (time >= interpolationPeriod * 0.5f && _mat && _tex) _mat->setMainTexture(_tex);
        if (time >= interpolationPeriod) complete();
    }
    // The tick outlives this frame only when the completion's list switched the soap off.
    if (gameObject().activeSelf())
        if (engine::GameObject* done = tick.get()) done->setActive(false);
}

void Soap_Handler::complete() {
    if (_mat && _tex) {
        _mat->setTexture(engine::Material::kEmissionMap, _tex);
        _mat->setMainTexture(_tex);
    }
    OtherFunctions.invoke();
    engine::GameObject* done = tick.get();
    if (!done) return;
    // Without a task controller (only outside a level) there is no count to read.
    LevelModel2* tasks = LevelModel2::_instance.get().get();
    if (tasks && tasks->task_counter >= tasks->total_tasks) done->setActive(true);
}

void Soap_Handler::onDrag(const engine::PointerEventData& data) {
    DragHandler(data);
}

void Soap_Handler::onEndDrag(const engine::PointerEventData& /*data*/) {
    OnDropHandler();
}

void Soap_Handler::reflect(engine::ComponentBuilder<Soap_Handler>& t) {
    CRINDLE_FIELD(t, canvas);
    CRINDLE_FIELD(t, m_Collider);
    CRINDLE_FIELD(t, Container);
    CRINDLE_FIELD(t, OtherFunctions);
    CRINDLE_FIELD(t, interpolationPeriod);
    CRINDLE_FIELD(t, _mat);
    CRINDLE_FIELD(t, _tex);
    CRINDLE_FIELD(t, bubble);
    CRINDLE_FIELD(t, tick);
    CRINDLE_METHOD(t, OnDropHandler);
}
