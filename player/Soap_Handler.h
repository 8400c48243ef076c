// The soap the finger scrubs over the baby's body: while it is dragged over the body area foam
// shows and scrubbing time adds up; halfway the body's main texture turns clean, at the full
// period its emission map too and OtherFunctions runs (again in every further frame of
// scrubbing). When all of the level's tasks are done by then, the done tick shows.
#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/Material.h"
#include "engine/input/DragHandler.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/registry/EventList.h"
#include "engine/registry/RegistryFwd.h"
#include "engine/ui/BoxCollider2D.h"
#include "engine/ui/Canvas.h"

#include <memory>

class Soap_Handler : public engine::Component, public engine::DragHandler {
public:
    engine::Ref<engine::BoxCollider2D> m_Collider;
    /// The body area; the soap is also placed against its rectangle.
    engine::Ref<engine::BoxCollider2D> Container;
    engine::EventList OtherFunctions;
    float interpolationPeriod = 0.1f; // seconds of scrubbing until clean
    std::shared_ptr<engine::Material> _mat;
    std::shared_ptr<engine::Texture> _tex;
    engine::Ref<engine::GameObject> bubble;
    engine::Ref<engine::GameObject> tick;

    /// One movement of a drag: the soap goes under the pointer.
    void DragHandler(const engine::PointerEventData& data);
    /// The end of a drag: the soap stays where it is let go and the foam goes.
    void OnDropHandler();

    void start() override;
    void onEnable() override;
    void update() override;
    void onDrag(const engine::PointerEventData& data) override;
    void onEndDrag(const engine::PointerEventData& data) override;

    static void reflect(engine::ComponentBuilder<Soap_Handler>& t);

private:
    void complete();

    // Set in the scene. The soap is placed through the body area's own canvas, which is this
    // one in every scene; its camera decides how the finger's point is seen.
    engine::Ref<engine::Canvas> canvas;
    float time = 0; // seconds of scrubbing since the soap became active
    bool Drag = false;
};
